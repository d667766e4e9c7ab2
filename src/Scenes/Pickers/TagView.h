#pragma once

#include "Models/Tag.h"
#include "Scenes/Pickers/CreateForm.h"

#include <QPointer>

namespace hv {

class DataProvider;

// The form that creates a tag of the current workspace: on the service, or offline in the store for the next
// synchronisation. A name that a stored tag of the workspace already bears is refused. The created tag goes to
// onSave, then onDismiss closes the form; "Cancel" calls onDismiss alone.
class TagView : public CreateForm {
    Q_OBJECT
public:
    TagView(DataProvider *provider, const QString &name, std::function<void(const Tag &)> onSave,
            std::function<void()> onDismiss, QWidget *parent = nullptr);

    // The name as typed; a name of blanks may be added (the service trims it).
    bool isNameEmpty() const;

protected:
    bool isAddDisabled() const override { return isNameEmpty(); }
    void add() override { createTag(); }

private:
    void createTag();

    QPointer<DataProvider> m_provider;
    std::function<void(const Tag &)> m_onSave;
};

} // namespace hv
