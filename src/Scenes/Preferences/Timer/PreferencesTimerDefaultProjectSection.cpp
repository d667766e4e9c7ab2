/*
 * Lays out the default project choice as a switch over two radio rows, the second with a project
 * picker, and leaves the decisions to the store. User input goes one way, from switch, radios and
 * picker into setOn(), select() and pick(). The store answers with changed, on which showState()
 * reads its state anew, and with selectedRestored, which sets the picker's project. The stored
 * choice is checked once the section first appears.
 */
#include "Scenes/Preferences/Timer/PreferencesTimerDefaultProjectSection.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"
#include "Scenes/_Components/PopoverInfoButton.h"
#include "Scenes/_Components/ThemedRadioButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace hv {

namespace {

// A text whose one argument is the workspace's word for projects.
QString withProjectWord(const char *key, const DataProvider &provider) {
    // The text is localized before the word is filled in, so a translation decides where the word
    // stands.
    return stringWithFormat(localized(key), {provider.projectLabel()});
}

// Installs the horizontal layout that makeLastUsedRow() and makeSpecificRow() fetch back through
// layout() and fill.
QWidget *optionRow(QWidget *parent) {
    auto *row = new QWidget(parent);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    return row;
}

QRadioButton *radio(const QString &text, QWidget *parent) {
    auto *button = new ThemedRadioButton(text, parent);
    button->setFont(controlTheme::systemFont(13));
    return button;
}

} // namespace

PreferencesTimerDefaultProjectSection::PreferencesTimerDefaultProjectSection(DataProvider &provider, QWidget *parent)
    : GroupBoxSection(Qt::AlignHCenter, parent), m_store(new PreferencesTimerDefaultProjectStore(provider, this)) {
    // The switch gets its state here and then reports to setOn(); showState() does not write to
    // it.
    m_switchRow = GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{},
                                         GroupBoxRow::Title::plain(withProjectWord("Default project", provider)),
                                         std::nullopt, false, m_store->isOn(), [this](bool on) { m_store->setOn(on); });
    addChild(m_switchRow);
    // The rows come before the connections and showState(), which use the radios and the picker
    // created in them.
    addChild(makeLastUsedRow(provider));
    addChild(makeSpecificRow(provider));
    // The two one-option rows are one choice.
    m_radios = new QButtonGroup(this);
    // The radios sit in different parent widgets, so Qt's automatic exclusivity among siblings
    // does not join them; the group does. Their ids are the Selection values, which lets the click
    // handler cast an id straight back.
    m_radios->addButton(m_lastUsedRadio, int(Selection::last));
    m_radios->addButton(m_specificRadio, int(Selection::specific));
    // idClicked follows a user's click and not setChecked(), so showState() checking a radio does
    // not call select() again.
    connect(m_radios, &QButtonGroup::idClicked, this, [this](int id) { m_store->select(Selection(id)); });
    connect(m_store, &PreferencesTimerDefaultProjectStore::changed, this,
            &PreferencesTimerDefaultProjectSection::showState);
    connect(m_store, &PreferencesTimerDefaultProjectStore::selectedRestored, m_picker,
            &ProjectDropdownView::setSelected);
    connect(m_store, &PreferencesTimerDefaultProjectStore::settled, this,
            &PreferencesTimerDefaultProjectSection::settled);
    // Shows the store's state at once, before restore() has had an answer.
    showState();
    onFirstAppear(this, [this] { m_store->restore(); });
}

PreferencesTimerDefaultProjectSection::~PreferencesTimerDefaultProjectSection() = default;

QWidget *PreferencesTimerDefaultProjectSection::makeLastUsedRow(DataProvider &provider) {
    m_lastUsedRow = optionRow(this);
    m_lastUsedRadio = radio(withProjectWord("Last used project", provider), m_lastUsedRow);
    m_infoButton = PopoverInfoButton::withKey(
        QStringLiteral("Set your default project to the last one used. This way, your new time entries will "
                       "automatically pick up the last project you selected, but you will still be able to select "
                       "a project manually."),
        m_lastUsedRow);
    // The cast relies on optionRow() having installed a QHBoxLayout; another layout type there
    // would make it invalid.
    auto *line = static_cast<QHBoxLayout *>(m_lastUsedRow->layout());
    line->addWidget(m_lastUsedRadio, 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addWidget(m_infoButton, 0, Qt::AlignVCenter);
    return m_lastUsedRow;
}

QWidget *PreferencesTimerDefaultProjectSection::makeSpecificRow(DataProvider &provider) {
    m_specificRow = optionRow(this);
    m_specificRadio = radio(withProjectWord("Specific project", provider), m_specificRow);
    m_picker = new ProjectDropdownView(&provider, localized("Choose"), m_store->selected(), {}, {}, m_specificRow);
    m_picker->setFixedWidth(pickerWidth);
    // The picker belongs to the radio beside it: a reader names it by the radio's text.
    m_picker->comboBox()->field()->setAccessibleName(accessibility::plainName(m_specificRadio->text()));
    // Choices go to the store from here, while the constructor connects the way back, from
    // selectedRestored to setSelected().
    connect(m_picker, &ProjectDropdownView::selectedChanged, m_store, &PreferencesTimerDefaultProjectStore::pick);
    auto *line = static_cast<QHBoxLayout *>(m_specificRow->layout());
    line->addWidget(m_specificRadio, 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addWidget(m_picker, 0, Qt::AlignVCenter);
    return m_specificRow;
}

// Safe to repeat, as it derives everything from the store and keeps no state of its own.
void PreferencesTimerDefaultProjectSection::showState() {
    for (QWidget *row : {m_lastUsedRow, m_specificRow}) {
        // Switching off hides the rows, while a lock leaves them visible but disabled.
        row->setVisible(m_store->isOn());
        row->setEnabled(!m_store->isLocked());
    }
    (m_store->selection() == Selection::last ? m_lastUsedRadio : m_specificRadio)->setChecked(true);
    // The picker is enabled for the specific option alone. Under a lock it stays unusable even
    // then, because a widget inside a disabled row is disabled whatever its own setting.
    m_picker->setEnabled(m_store->selection() == Selection::specific);
}

} // namespace hv
