#pragma once

#include "Models/Client.h"
#include "Scenes/Pickers/CreateForm.h"

#include <QPointer>

namespace hv {

class DataProvider;

// The form that creates a client of the current workspace: on the service, or offline in the store for the
// next synchronisation. The created client goes to onSave, then onDismiss closes the form; "Cancel" calls
// onDismiss alone.
class ClientView : public CreateForm {
    Q_OBJECT
public:
    ClientView(DataProvider *provider, const QString &name, std::function<void(const Client &)> onSave,
               std::function<void()> onDismiss, QWidget *parent = nullptr);

    // The name as typed; a name of blanks may be added (the service trims it).
    bool isNameEmpty() const;

protected:
    bool isAddDisabled() const override { return isNameEmpty(); }
    void add() override { createClient(); }

private:
    void createClient();

    QPointer<DataProvider> m_provider;
    std::function<void(const Client &)> m_onSave;
};

// The workspace's word with every word begun by a capital letter and the other letters small.
QString capitalizedWords(const QString &text);

} // namespace hv
