#pragma once

#include "Models/Project.h"
#include "Scenes/Pickers/ClientView.h"
#include "Scenes/Pickers/CreateForm.h"
#include "Scenes/_Components/HourvaneDropdown.h"

#include <QPointer>

class QAbstractButton;

namespace hv {

class ClientDropdownView;
class ColorSwatch;
class DataProvider;
class FormOverlay;
class PopoverFrame;
class ProjectColorPickerView;

// The form that creates a project of the current workspace with a colour, a client and, where projects may be
// private, a public switch. A stored project of the same trimmed name and client is refused; the client
// picker's create row opens the create-client form over this form. The created project goes to onSave, then
// onDismiss closes the form.
class ProjectView : public CreateForm {
    Q_OBJECT
public:
    struct Item {
        QString name;
        std::optional<Client> client;
        bool billable = false;
        bool isPublic = true;
        QString color;

        // The workspace's defaults and a random primary colour.
        static Item make(const DataProvider &provider, QString name);
    };

    ProjectView(DataProvider *provider, const QString &name, std::function<void(const Project &)> onSave,
                std::function<void()> onDismiss, QWidget *parent = nullptr);
    ~ProjectView() override;

    // The form's values; the name is the field's text.
    Item item() const;
    void setColor(QString hex);

    ColorSwatch *colorButton() const { return m_colorButton; }
    PopoverFrame *colorPopover() const { return m_colorPopover; }
    ProjectColorPickerView *colorPicker() const { return m_colorPicker; }
    ClientDropdownView *clientPicker() const { return m_clientPicker; }
    QAbstractButton *publicSwitch() const { return m_publicSwitch; }
    // The create-client form while it covers this form.
    ClientView *clientForm() const { return m_clientForm; }

protected:
    bool isAddDisabled() const override;
    void add() override { createProject(); }
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showColorPicker();
    void proposeClient(const HourvaneDropdown::AddProposal &proposal);
    void createProject();

    QPointer<DataProvider> m_provider;
    Item m_item;
    std::function<void(const Project &)> m_onSave;
    ColorSwatch *m_colorButton = nullptr;
    ProjectColorPickerView *m_colorPicker = nullptr;
    PopoverFrame *m_colorPopover = nullptr;
    ClientDropdownView *m_clientPicker = nullptr;
    QAbstractButton *m_publicSwitch = nullptr;
    FormOverlay *m_overlay = nullptr;
    QPointer<ClientView> m_clientForm;
};

} // namespace hv
