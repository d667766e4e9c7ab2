#include "Scenes/Settings/SettingsStore.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Models/AuthUserInfo.h"
#include "Networking/ReachabilityManager.h"
#include "Scenes/Auth/AuthProvider.h"
#include "Scenes/Preferences/Account/AccountWebPages.h"
#include "Scenes/Settings/WorkspaceSwitch.h"

#include <QCoreApplication>
#include <QDesktopServices>

#include <algorithm>

namespace hv {

namespace {

// What follows the choice of a workspace, after the session has moved: the new workspace's data, the sheet's
// list, and the survey the new workspace may ask for. A failed synchronisation is not the switch's failure. The hold
// marks the session as switching until all of it has ended.
QCoro::Task<> completeSwitch(QPointer<SettingsStore> store, QPointer<DataProvider> provider,
                             std::function<void()> signOut, std::function<QCoro::Task<>()> showSurveyIfNeeded,
                             Organization::Workspace workspace,
                             [[maybe_unused]] std::shared_ptr<WorkspaceSwitch::Progress::Hold> hold) {
    const bool switched = co_await WorkspaceSwitch::run(provider, std::move(workspace), std::move(signOut));
    if (!switched || !provider) {
        co_return;
    }
    try {
        co_await provider->synchronize();
    } catch (const std::exception &) {
        // The main screen shows what it has; the next synchronisation tries again.
    }
    if (store && provider) {
        store->updateOrganizations(provider->organizations());
    }
    if (showSurveyIfNeeded) {
        co_await showSurveyIfNeeded();
    }
}

} // namespace

// The help site of the service, as the help menu opens it.
constexpr const char *helpSiteAddress = "https://www.hourvane.com/help/";

SettingsStore::SettingsStore(DataProvider &provider, Shell shell, QObject *parent)
    : QObject(parent), m_provider(&provider), m_shell(std::move(shell)) {
    connect(&WorkspaceSwitch::Progress::of(provider), &WorkspaceSwitch::Progress::changed, this,
            &SettingsStore::changed);
    connect(&provider, &DataProvider::userChanged, this, &SettingsStore::changed);
    connect(&provider, &DataProvider::workspaceChanged, this, &SettingsStore::changed);
    connect(&provider.reachability(), &ReachabilityManager::statusChanged, this, &SettingsStore::changed);
}

void SettingsStore::setDropdownOpen(bool open) {
    m_dropdownIsOpen = open;
    emit dropdownIsOpenChanged(open);
}

bool SettingsStore::isDropdownDisabled() const {
    return !m_provider || !m_provider->reachability().isReachable() || !hasChoices() || isSwitching();
}

bool SettingsStore::isSwitching() const {
    return m_provider && WorkspaceSwitch::Progress::of(*m_provider).isSwitching();
}

bool SettingsStore::hasChoices() const {
    return std::any_of(m_organizations.cbegin(), m_organizations.cend(), [](const Organization &organization) {
        return !organization.name.isEmpty() || !organization.workspaces.isEmpty();
    });
}

void SettingsStore::updateOrganizations(QList<Organization> organizations) {
    m_organizations = std::move(organizations);
    emit organizationsChanged();
}

std::function<void()> SettingsStore::signOut() const {
    return [logOut = m_shell.logOut] {
        if (logOut) {
            logOut(false, std::nullopt);
        }
    };
}

void SettingsStore::refreshOrganizations() {
    if (!m_provider) {
        return;
    }
    updateOrganizations(m_provider->organizations());
    launch(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            try {
                const QList<Organization> organizations = co_await provider->fetchOrganizations();
                if (self) {
                    self->updateOrganizations(organizations);
                }
            } catch (const std::exception &) {
                // The held list stays.
            }
        },
        m_provider);
}

void SettingsStore::openPage(DataProvider::RedirectURL page) {
    launch([provider = m_provider, page] { return openAccountPage(provider, page); }, m_provider);
}

void SettingsStore::openPreferences(Preferences tab) {
    if (m_shell.openPreferences) {
        m_shell.openPreferences(tab);
    }
}

void SettingsStore::showFeedback() {
    if (m_shell.showFeedback) {
        m_shell.showFeedback();
    }
}

void SettingsStore::open(const std::optional<QUrl> &url) {
    if (!url) {
        return;
    }
    if (QDesktopServices::openUrl(*url)) {
        Logger::log(QStringLiteral("opened url: ") + loggableURL(*url), Logger::Level::info);
    }
}

QUrl SettingsStore::helpPageURL() {
    return QUrl(QString::fromLatin1(helpSiteAddress)).resolved(QUrl(QString::fromLatin1(helpPagePath)));
}

void SettingsStore::logOut() {
    if (!m_shell.confirmLogOut || !m_shell.logOut) {
        return;
    }
    // The sign-out ends the main screen and the sheet with it: it runs once the click has been handled.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [confirm = m_shell.confirmLogOut, logOut = m_shell.logOut] {
            confirm([logOut] { logOut(true, std::nullopt); });
        },
        Qt::QueuedConnection);
}

void SettingsStore::selectWorkspace(const Organization::Workspace &workspace) {
    if (!workspace.requireSSO) {
        launch(
            [self = QPointer(this), workspace]() -> QCoro::Task<> {
                if (self) {
                    co_await self->switchWorkspace(workspace);
                }
            },
            m_provider);
        return;
    }
    const QPointer self(this);
    AlertService::shared().show(
        localized("Switch workspace?"),
        localized("Switching workspaces will log you out. To proceed, you will have to log in again."),
        AlertService::Action{localized("Proceed"),
                             [self, workspace] {
                                 if (!self || !self->m_shell.confirmLogOut) {
                                     return;
                                 }
                                 self->m_shell.confirmLogOut([self, workspace] {
                                     if (self) {
                                         launch([self, workspace] { return self->relogin(workspace); },
                                                self->m_provider);
                                     }
                                 });
                             }},
        AlertService::Action::cancel());
}

// Touches only what it took at its start after each wait: the store may go with the sheet meanwhile.
QCoro::Task<> SettingsStore::switchWorkspace(Organization::Workspace workspace) {
    const QPointer self(this);
    const QPointer<DataProvider> provider(m_provider);
    const Shell shell = m_shell;
    const std::function<void()> signOut = this->signOut();
    if (!provider) {
        co_return;
    }
    // A workspace whose server may not have the session's tokens is refused before anything is done or asked.
    if (!WorkspaceSwitch::admitsHost(workspace, signOut)) {
        co_return;
    }
    // One switch at a time: a second choice while one runs is dropped. The hold ends with the switch, or with
    // the question below when it is answered no.
    std::shared_ptr<WorkspaceSwitch::Progress::Hold> hold = WorkspaceSwitch::Progress::begin(*provider);
    if (!hold) {
        co_return;
    }
    // Whatever the old workspace still holds goes to the service before the session leaves it.
    try {
        co_await provider->synchronize();
    } catch (const std::exception &) {
        // What could not be sent is asked about below.
    }
    if (!provider) {
        co_return;
    }
    const auto proceed = [self, provider, signOut, survey = shell.showSurveyIfNeeded, workspace, hold] {
        launch([=] { return completeSwitch(self, provider, signOut, survey, workspace, hold); }, provider);
    };
    if (shell.confirmLogOut) {
        shell.confirmLogOut(proceed);
    } else if (!provider->hasUnsynchronizedData()) {
        proceed();
    }
}

QCoro::Task<> SettingsStore::relogin(Organization::Workspace workspace) {
    const QPointer<DataProvider> provider(m_provider);
    const Shell shell = m_shell;
    std::shared_ptr<AuthProvider> authProvider;
    try {
        authProvider = co_await AuthProvider::make(workspace.url);
    } catch (const HourvaneError &error) {
        AlertService::shared().show(error);
        co_return;
    } catch (const std::exception &) {
        co_return;
    }
    if (!shell.logOut || !provider) {
        co_return;
    }
    const User &user = provider->user();
    const AuthUserInfo info{user.email, user.name, true};
    shell.logOut(true, AuthCoordinator::Redirect{AuthCoordinator::SubdomainNavItem(authProvider, info, workspace)});
}

} // namespace hv
