/*
 * Gathers a new project's name, colour, client and visibility, and has the store create it. The
 * name lives in the form's text field and the other values in m_item, which the controls write to
 * as they change; item() brings the two together. The palette opens in a popover that is made with
 * the form, while the create-client form is made on demand and shown in an overlay.
 * createProject() looks for a duplicate before it builds the project, and a refusal leaves without
 * creating anything.
 */
#include "Scenes/Pickers/ProjectView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/ColorHex.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/ClientDropdownView.h"
#include "Scenes/Pickers/ClientView.h"
#include "Scenes/Pickers/ProjectColorPickerView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/FormOverlay.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/PopoverInfoButton.h"
#include "Scenes/_Components/TogglePreferenceStyle.h"
#include "Scenes/_Components/VersionedTextField.h"
#include "Scenes/_Components/ViewConstruction.h"

#include <QHBoxLayout>
#include <QPainter>

namespace hv {

ProjectView::Item ProjectView::Item::make(const DataProvider &provider, QString name) {
    Item item;
    item.name = std::move(name);
    item.billable = provider.workspace().settings.defaultBillableProjects;
    // Where private projects are not enabled the form has no switch to change this, so the project
    // is public whatever the workspace's default says.
    item.isPublic =
        provider.isPrivateProjectAccessEnabled() ? provider.workspace().settings.isProjectPublicByDefault : true;
    item.color = colorHex::randomPrimaryHex();
    return item;
}

ProjectView::ProjectView(DataProvider *provider, const QString &name, std::function<void(const Project &)> onSave,
                         std::function<void()> onDismiss, QWidget *parent)
    : CreateForm(*provider, stringWithFormat(localized("{project} name"), {capitalizedWords(provider->projectLabel())}),
                 name, stringWithFormat(localized("Add {project}"), {provider->projectLabel()}), std::move(onDismiss),
                 parent),
      m_provider(provider), m_item(Item::make(*provider, name)), m_onSave(std::move(onSave)) {
    m_colorButton = new ColorSwatch(m_item.color, this);
    nameRow()->insertWidget(0, m_colorButton, 0, Qt::AlignVCenter);
    // Lets eventFilter() repaint the form when the dot gains or loses the focus.
    m_colorButton->installEventFilter(this);
    m_colorPicker = new ProjectColorPickerView(m_item.color);
    // Given no parent; the destructor deletes it.
    m_colorPopover = new PopoverFrame(m_colorPicker);
    m_colorPopover->setAccessibleName(localized("Color"));
    connect(m_colorButton, &QAbstractButton::clicked, this, [this] { showColorPicker(); });
    // Runs also for a click on the colour already chosen, so that click closes the popover too.
    connect(m_colorPicker, &ProjectColorPickerView::colorChosen, this, [this](const QString &hex) {
        setColor(hex);
        m_colorPopover->hide();
    });

    auto *clientRow = new QWidget(this);
    auto *clientLayout = new QHBoxLayout(clientRow);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(8);
    clientLayout->addWidget(secondaryLabel(provider->clientLabel()));
    m_clientPicker =
        new ClientDropdownView(provider, stringWithFormat(localized("No {client}"), {provider->clientLabel()}),
                               std::nullopt, [this](const HourvaneDropdown::AddProposal &p) { proposeClient(p); });
    // Keeps m_item in step with the user's pick; createProject() reads the client from there and
    // not from the picker.
    connect(m_clientPicker, &ClientDropdownView::selectedChanged, this,
            [this](const std::optional<Client> &client) { m_item.client = client; });
    // Its label is a word beside it: a reader hears the picker by that word.
    m_clientPicker->comboBox()->field()->setAccessibleName(capitalizedWords(provider->clientLabel()));
    clientLayout->addWidget(m_clientPicker, 1);
    addRow(clientRow, makeDivider());

    // Without private projects this row is not built and m_publicSwitch stays null, so a caller of
    // publicSwitch() must allow for null.
    if (provider->isPrivateProjectAccessEnabled()) {
        auto *publicRow = new QWidget(this);
        auto *publicLayout = new QHBoxLayout(publicRow);
        publicLayout->setContentsMargins(0, 0, 0, 0);
        publicLayout->setSpacing(8);
        auto *toggle = new TogglePreferenceStyle(publicRow);
        // Set before the connection is made, so the starting value is not written back to m_item.
        toggle->setChecked(m_item.isPublic);
        toggle->setAccessibleName(localized("Public"));
        connect(toggle, &QAbstractButton::toggled, this, [this](bool on) { m_item.isPublic = on; });
        m_publicSwitch = toggle;
        publicLayout->addWidget(
            label<QLabel>(localized("Public"), [](QLabel *view) { view->setFont(controlTheme::systemFont(13)); }));
        publicLayout->addWidget(toggle);
        publicLayout->addWidget(PopoverInfoButton::withKey(
            QStringLiteral("When you create a project, make it public so it's available to all users."), publicRow));
        publicLayout->addStretch(1);
        addRow(publicRow, makeDivider());
    }
    // The dot leads the name in the keyboard's order, as it does on the screen. Set once the rows are made: till
    // then the dot, made last, comes before the name anyway as the order goes round.
    setTabOrder(m_colorButton, nameField());
    // Called from this constructor, a virtual call reaches this class's isAddDisabled(); from the
    // base class's constructor it would not.
    updateAddButton();
}

ProjectView::~ProjectView() {
    delete m_colorPopover;
}

// The name in m_item is only the one the form was opened with; typing does not change it, so the
// field's text replaces it in the copy.
ProjectView::Item ProjectView::item() const {
    Item current = m_item;
    current.name = nameField()->text();
    return current;
}

// Keeps the stored colour, the dot and the palette the same. The palette's setSelected() emits no
// colorChosen, so this does not call itself again through the signal.
void ProjectView::setColor(QString hex) {
    m_item.color = std::move(hex);
    m_colorButton->setHex(m_item.color);
    m_colorPicker->setSelected(m_item.color);
}

void ProjectView::paintEvent(QPaintEvent *event) {
    CreateForm::paintEvent(event);
    QPainter painter(this);
    // The ring reaches beyond the dot's own rectangle, where the dot cannot paint. It is drawn
    // after the base class has painted, so that it lies on top.
    m_colorButton->paintFocusRing(painter);
}

bool ProjectView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_colorButton && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The dot's ring stands round it, in the form's room.
        update();
    }
    return CreateForm::eventFilter(watched, event);
}

bool ProjectView::isAddDisabled() const {
    // A name of spaces alone counts as empty, in keeping with the trimming in createProject().
    return nameField()->text().trimmed().isEmpty();
}

void ProjectView::showColorPicker() {
    m_colorPicker->setSelected(m_item.color);
    // Opened from the keyboard, the palette shows at once which swatch the keyboard is on (showing it clears the mark
    // of a change by keyboard).
    const bool byKeyboard = m_colorButton->hasFocus();
    m_colorPopover->showRelativeTo(m_colorButton, Qt::BottomEdge);
    m_colorPopover->setAttribute(Qt::WA_KeyboardFocusChange, byKeyboard);
}

void ProjectView::proposeClient(const HourvaneDropdown::AddProposal &proposal) {
    if (!m_provider) {
        return;
    }
    // The client form lives in the overlay, beside this form: it reaches this form only while it exists.
    m_clientForm = new ClientView(
        m_provider, proposal.text,
        [self = QPointer(this), onSuccess = proposal.onSuccess](const Client &client) {
            if (!self) {
                return;
            }
            // Both are set: createProject() reads the client from m_item, and the picker shows it.
            // The proposal's own callback runs after that, when there is one.
            self->m_item.client = client;
            self->m_clientPicker->setSelected(client);
            if (onSuccess) {
                onSuccess();
            }
        },
        [self = QPointer(this)] {
            if (self) {
                self->m_overlay->setCard(nullptr);
            }
        });
    // Made once the form is placed: the overlay lives beside the form, in the form's parent.
    if (!m_overlay) {
        m_overlay = formOverlay(this);
    }
    m_overlay->setCard(m_clientForm);
}

void ProjectView::createProject() {
    if (!m_provider) {
        return;
    }
    const Item current = item();
    // The trimmed name serves both the check and the new project: "  Website " is looked up and
    // created as "Website".
    const QString name = current.name.trimmed();
    // The client is compared by id, and none stands for no client. "Website" under one client
    // therefore does not block "Website" under another, or without a client.
    const auto clientId = current.client ? std::optional(current.client->id) : std::nullopt;
    if (m_provider->projectExists(name, clientId)) {
        const QString projectWord = m_provider->projectLabel();
        // The form stays open with its values, so the user can change the name or the client and
        // try again.
        showRefusal(stringWithFormat(localized("Create project"), {projectWord}),
                    stringWithFormat(localized("Project with the same name and client already exists"),
                                     {projectWord, m_provider->clientLabel()}));
        return;
    }
    const Project project =
        m_provider->newProject(current.client, name, current.billable, current.isPublic, current.color);
    store().createProject(project, thenDismiss<Project>(m_onSave));
}

} // namespace hv
