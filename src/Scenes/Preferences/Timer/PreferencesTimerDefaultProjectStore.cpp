/*
 * Keeps the user's default project choice, writes it to the provider and checks it against the
 * service. The user's actions call newChoice() first, and work that then waits for an answer
 * carries a stillChosen() test, so a late answer does not overrule a newer choice. Asynchronous
 * work goes through run(), which counts it and emits settled when none is left. The provider is
 * held weakly and may end before the store, or the store before its work.
 */
#include "Scenes/Preferences/Timer/PreferencesTimerDefaultProjectStore.h"

#include "Data/DataProvider.h"
#include "Data/DefaultProjectChoice.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"

namespace hv {

namespace {

using DefaultProject = WorkspaceLocalPreferences::DefaultProject;

QString withProjectLabel(const char *key, const DataProvider &provider) {
    return stringWithFormat(localized(key), {provider.projectLabel()});
}

} // namespace

// Just the switch is known from the start; restore() finds out later whether a specific project
// still holds.
PreferencesTimerDefaultProjectStore::PreferencesTimerDefaultProjectStore(DataProvider &provider, QObject *parent)
    : QObject(parent), m_provider(&provider), m_enabled(provider.defaultProjectPreference().isEnabled()) {}

void PreferencesTimerDefaultProjectStore::setOn(bool on) {
    // Comes before refreshLastUsed(), so that the test made there captures the choice just begun.
    newChoice();
    m_enabled = on;
    if (on) {
        store(DefaultProject::lastUsed());
        refreshLastUsed();
    } else {
        // Back to the last used option, so that switching on again, which stores lastUsed(),
        // agrees with the radios.
        m_selection = Selection::last;
        m_selected.reset();
        showSelected(std::nullopt);
        store(DefaultProject::none());
    }
    emit changed();
}

void PreferencesTimerDefaultProjectStore::select(Selection selection) {
    if (selection == m_selection) {
        return;
    }
    newChoice();
    m_selection = selection;
    if (selection == Selection::specific) {
        // With no project picked yet this stores none(), although the switch stays on.
        apply(m_selected);
    } else {
        // The picker keeps its project, for a return to the specific option.
        refreshLastUsed();
    }
    emit changed();
}

void PreferencesTimerDefaultProjectStore::refreshLastUsed() {
    run([provider = m_provider, chosen = stillChosen()]() -> QCoro::Task<> {
        if (provider) {
            co_await refreshLastUsedDefaultProject(*provider, chosen);
        }
    });
}

// An empty project stores none() and leaves m_selected alone; pick() has already cleared it by
// then.
void PreferencesTimerDefaultProjectStore::apply(const std::optional<Project> &project) {
    if (!project) {
        store(DefaultProject::none());
        return;
    }
    m_selected = project;
    showSelected(project);
    store(DefaultProject::specific(project->id));
}

void PreferencesTimerDefaultProjectStore::showSelected(const std::optional<Project> &project) {
    emit selectedRestored(project);
}

void PreferencesTimerDefaultProjectStore::pick(const std::optional<Project> &project) {
    newChoice();
    // Held at once, but a project is stored only after the fetch has confirmed it.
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
        // The failure is carried out of the handler so that the check for a newer choice comes
        // first: an outdated or cancelled fetch neither resets the preference nor shows an alert.
        std::optional<HourvaneError> failure;
        try {
            fetched = co_await provider->fetchProject(id);
        } catch (const HourvaneError &error) {
            failure = error;
        }
        // A project picked since, or the switch or the selection changed, decide instead.
        if (!provider || !chosen() || (failure && failure->kind() == HourvaneError::Kind::cancelled)) {
            co_return;
        }
        if (fetched) {
            if (self) {
                self->apply(fetched);
            } else {
                // The store ended during the fetch, so the confirmed project is written to the
                // provider directly.
                provider->setDefaultProjectPreference(DefaultProject::specific(fetched->id));
            }
            co_return;
        }
        provider->setDefaultProjectPreference(DefaultProject::none());
        AlertService::shared().show(
            *failure, withProjectLabel("Project not available", *provider),
            withProjectLabel("This project is not available anymore, please choose another one", *provider));
    });
}

void PreferencesTimerDefaultProjectStore::restore() {
    if (!m_enabled || !m_provider) {
        return;
    }
    if (m_provider->defaultProjectPreference().isLastUsed()) {
        refreshLastUsed();
        return;
    }
    // No new choice is begun here, so anything the user does during the check wins over its
    // result.
    run([self = QPointer(this), provider = m_provider, chosen = stillChosen()]() -> QCoro::Task<> {
        if (!provider) {
            co_return;
        }
        bool confirmed = false;
        try {
            co_await validateSpecificDefaultProject(*provider, chosen);
            confirmed = true;
        } catch (const std::exception &) {
            // The provider has kept or reset the stored choice; the options lock for this opening.
        }
        // Nothing is left to show once the store is gone, and a newer choice must not be locked by
        // an older check.
        if (!self || !chosen()) {
            co_return;
        }
        if (confirmed) {
            self->confirmChoice();
        } else {
            self->lock();
        }
    });
}

void PreferencesTimerDefaultProjectStore::confirmChoice() {
    if (!m_provider) {
        return;
    }
    m_selection = Selection::specific;
    if (const std::optional<QString> id = m_provider->defaultProjectPreference().projectId()) {
        m_selected = m_provider->project(*id);
        showSelected(m_selected);
        // Not the last write: apply() below stores again, and ends on none() if m_selected is
        // empty.
        store(DefaultProject::specific(*id));
    } else {
        // The check passed but no project id is stored, so there is nothing to select and the
        // options lock.
        store(DefaultProject::none());
        m_locked = true;
    }
    // The specific option being chosen takes the project it shows, as a choice of it does.
    apply(m_selected);
    emit changed();
}

void PreferencesTimerDefaultProjectStore::lock() {
    m_locked = true;
    emit changed();
}

void PreferencesTimerDefaultProjectStore::store(const DefaultProject &choice) {
    if (m_provider) {
        m_provider->setDefaultProjectPreference(choice);
    }
}

// Gives a test for work to call after waiting. If it captured choice 3 and m_choice is 4 by then,
// it returns false. Once the store is gone it returns true, since no newer choice can come from
// it, and the work may still finish.
std::function<bool()> PreferencesTimerDefaultProjectStore::stillChosen() const {
    return [self = QPointer(const_cast<PreferencesTimerDefaultProjectStore *>(this)), choice = m_choice] {
        return !self || self->m_choice == choice;
    };
}

void PreferencesTimerDefaultProjectStore::run(std::function<QCoro::Task<>()> work) {
    // Counted before the launch, so that work ending at once does not bring the count below zero.
    ++m_running;
    launch(
        [self = QPointer(this), work = std::move(work)]() -> QCoro::Task<> {
            // Its destructor runs on every way out of the coroutine, an exception included. With
            // two pieces of work running, the first to end takes the count from 2 to 1 in silence,
            // and the second reaches 0 and emits settled.
            struct Settle {
                QPointer<PreferencesTimerDefaultProjectStore> store;
                ~Settle() {
                    if (store && --store->m_running == 0) {
                        emit store->settled();
                    }
                }
            } settle{self};
            // The inner coroutine reads its captures from the closure held in work, which
            // therefore has to live until this wait ends.
            co_await work();
        },
        m_provider.data());
}

} // namespace hv
