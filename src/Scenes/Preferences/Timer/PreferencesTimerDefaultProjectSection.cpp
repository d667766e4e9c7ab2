#include "Scenes/Preferences/Timer/PreferencesTimerDefaultProjectSection.h"

#include "Data/DataProvider.h"
#include "Data/DefaultProjectChoice.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Launch.h"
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

using DefaultProject = WorkspaceLocalPreferences::DefaultProject;

// A text whose one argument is the workspace's word for projects.
QString withProjectWord(const char *key, const DataProvider &provider) {
    return stringWithFormat(localized(key), {provider.projectLabel()});
}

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
    : GroupBoxSection(Qt::AlignHCenter, parent), m_provider(&provider),
      m_enabled(provider.defaultProjectPreference().isEnabled()) {
    m_switchRow = GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{},
                                         GroupBoxRow::Title::plain(withProjectWord("Default project", provider)),
                                         std::nullopt, false, m_enabled, [this](bool on) { enabledChanged(on); });
    addChild(m_switchRow);
    addChild(makeLastUsedRow(provider));
    addChild(makeSpecificRow(provider));
    // The two one-option rows are one choice.
    m_radios = new QButtonGroup(this);
    m_radios->addButton(m_lastUsedRadio, int(Selection::last));
    m_radios->addButton(m_specificRadio, int(Selection::specific));
    connect(m_radios, &QButtonGroup::idClicked, this, [this](int id) {
        if (Selection(id) != m_selection) {
            selectionChanged(Selection(id));
        }
    });
    showState();
    onFirstAppear(this, [this] { restoreState(); });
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
    auto *line = static_cast<QHBoxLayout *>(m_lastUsedRow->layout());
    line->addWidget(m_lastUsedRadio, 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addWidget(m_infoButton, 0, Qt::AlignVCenter);
    return m_lastUsedRow;
}

QWidget *PreferencesTimerDefaultProjectSection::makeSpecificRow(DataProvider &provider) {
    m_specificRow = optionRow(this);
    m_specificRadio = radio(withProjectWord("Specific project", provider), m_specificRow);
    m_picker = new ProjectDropdownView(&provider, localized("Choose"), m_selected, {}, {}, m_specificRow);
    m_picker->setFixedWidth(pickerWidth);
    // The picker belongs to the radio beside it: a reader names it by the radio's text.
    m_picker->comboBox()->field()->setAccessibleName(accessibility::plainName(m_specificRadio->text()));
    connect(m_picker, &ProjectDropdownView::selectedChanged, this,
            &PreferencesTimerDefaultProjectSection::projectPicked);
    auto *line = static_cast<QHBoxLayout *>(m_specificRow->layout());
    line->addWidget(m_specificRadio, 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addWidget(m_picker, 0, Qt::AlignVCenter);
    return m_specificRow;
}

void PreferencesTimerDefaultProjectSection::enabledChanged(bool on) {
    newChoice();
    m_enabled = on;
    if (on) {
        store(DefaultProject::lastUsed());
        refreshLastUsed();
    } else {
        m_selection = Selection::last;
        m_selected.reset();
        m_picker->setSelected(std::nullopt);
        store(DefaultProject::none());
    }
    showState();
}

void PreferencesTimerDefaultProjectSection::selectionChanged(Selection selection) {
    newChoice();
    m_selection = selection;
    if (selection == Selection::specific) {
        apply(m_selected);
    } else {
        // The picker keeps its project, for a return to the specific row.
        refreshLastUsed();
    }
    showState();
}

void PreferencesTimerDefaultProjectSection::refreshLastUsed() {
    run([provider = m_provider, chosen = stillChosen()]() -> QCoro::Task<> {
        if (provider) {
            co_await refreshLastUsedDefaultProject(*provider, chosen);
        }
    });
}

void PreferencesTimerDefaultProjectSection::apply(const std::optional<Project> &project) {
    if (!project) {
        store(DefaultProject::none());
        return;
    }
    m_selected = project;
    m_picker->setSelected(project);
    store(DefaultProject::specific(project->id));
}

void PreferencesTimerDefaultProjectSection::projectPicked(const std::optional<Project> &project) {
    newChoice();
    m_selected = project;
    if (!project) {
        apply(std::nullopt);
        return;
    }
    run([self = QPointer(this), provider = m_provider, id = project->id, chosen = stillChosen()]() -> QCoro::Task<> {
        if (!provider) {
            co_return;
        }
        std::optional<Project> fetched;
        std::optional<HourvaneError> failure;
        try {
            fetched = co_await provider->fetchProject(id);
        } catch (const HourvaneError &error) {
            failure = error;
        }
        // A project picked since, or the switch or the radio rows changed, decide instead.
        if (!provider || !chosen() || (failure && failure->kind() == HourvaneError::Kind::cancelled)) {
            co_return;
        }
        if (fetched) {
            if (self) {
                self->apply(fetched);
            } else {
                provider->setDefaultProjectPreference(DefaultProject::specific(fetched->id));
            }
            co_return;
        }
        provider->setDefaultProjectPreference(DefaultProject::none());
        AlertService::shared().show(
            *failure, withProjectWord("Project not available", *provider),
            withProjectWord("This project is not available anymore, please choose another one", *provider));
    });
}

void PreferencesTimerDefaultProjectSection::restoreState() {
    if (!m_enabled || !m_provider) {
        return;
    }
    if (m_provider->defaultProjectPreference().isLastUsed()) {
        refreshLastUsed();
        return;
    }
    run([self = QPointer(this), provider = m_provider, chosen = stillChosen()]() -> QCoro::Task<> {
        if (!provider) {
            co_return;
        }
        bool confirmed = false;
        try {
            co_await validateSpecificDefaultProject(*provider, chosen);
            confirmed = true;
        } catch (const std::exception &) {
            // The provider has kept or reset the stored choice; the rows lock for this opening.
        }
        if (!self || !chosen()) {
            co_return;
        }
        if (confirmed) {
            self->showConfirmedChoice();
        } else {
            self->m_disabled = true;
            self->showState();
        }
    });
}

void PreferencesTimerDefaultProjectSection::showConfirmedChoice() {
    if (!m_provider) {
        return;
    }
    m_selection = Selection::specific;
    if (const std::optional<QString> id = m_provider->defaultProjectPreference().projectId()) {
        m_selected = m_provider->project(*id);
        m_picker->setSelected(m_selected);
        store(DefaultProject::specific(*id));
    } else {
        store(DefaultProject::none());
        m_disabled = true;
    }
    // The specific row being chosen takes the project it shows, as a click on it does.
    apply(m_selected);
    showState();
}

void PreferencesTimerDefaultProjectSection::store(const DefaultProject &choice) {
    if (m_provider) {
        m_provider->setDefaultProjectPreference(choice);
    }
}

std::function<bool()> PreferencesTimerDefaultProjectSection::stillChosen() const {
    // A section that has gone leaves the user's last choice as it was made.
    return [self = QPointer(const_cast<PreferencesTimerDefaultProjectSection *>(this)), choice = m_choice] {
        return !self || self->m_choice == choice;
    };
}

void PreferencesTimerDefaultProjectSection::run(std::function<QCoro::Task<>()> work) {
    ++m_running;
    launch(
        [self = QPointer(this), work = std::move(work)]() -> QCoro::Task<> {
            struct Settle {
                QPointer<PreferencesTimerDefaultProjectSection> section;
                ~Settle() {
                    if (section && --section->m_running == 0) {
                        emit section->settled();
                    }
                }
            } settle{self};
            co_await work();
        },
        m_provider.data());
}

void PreferencesTimerDefaultProjectSection::showState() {
    for (QWidget *row : {m_lastUsedRow, m_specificRow}) {
        row->setVisible(m_enabled);
        row->setEnabled(!m_disabled);
    }
    (m_selection == Selection::last ? m_lastUsedRadio : m_specificRadio)->setChecked(true);
    m_picker->setEnabled(m_selection == Selection::specific);
}

} // namespace hv
