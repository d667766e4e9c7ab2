#pragma once

#include "Scenes/Pickers/PickersTestSupport.h"
#include "Scenes/Preferences/PreferencesTestSupport.h"
#include "Scenes/Shell/ShellTestSupport.h"

#include "Networking/LogCapture.h"
#include "Scenes/Settings/SettingsView.h"
#include "Scenes/Settings/SettingsViewDropdownView.h"
#include "Scenes/Shell/ScreenMakers.h"

#include <QDesktopServices>
#include <QTabWidget>

namespace hv::test {

// The signed-in session of the shell fixture in w1 of "Acme", with a second organisation whose workspaces live
// on the service's other front end (w2, the locked w3 and w4 behind single sign-on) and one without a name
// (w5); the organisations held as the last fetch left them, a preferences window whose tabs can be read, and
// a sheet for the session.
class SettingsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        model.workspaces[QStringLiteral("w1")].url = service.frontendURL();
        model.addOrganization(QStringLiteral("org-2"), QStringLiteral("Partners"))
            .memberIds.append(StandInService::userId);
        addWorkspace(QStringLiteral("w2"), QStringLiteral("Field Team"), QStringLiteral("org-2"),
                     service.otherFrontendURL());
        addWorkspace(QStringLiteral("w3"), QStringLiteral("Archive"), QStringLiteral("org-2"),
                     service.otherFrontendURL())
            .status = QStringLiteral("LOCKED");
        addWorkspace(QStringLiteral("w4"), QStringLiteral("Secure"), QStringLiteral("org-2"),
                     service.otherFrontendURL())
            .requireSSO = true;
        model.addOrganization(QStringLiteral("org-3"), QString()).memberIds.append(StandInService::userId);
        addWorkspace(QStringLiteral("w5"), QStringLiteral("Solo"), QStringLiteral("org-3"), service.frontendURL());
        AuxiliaryWindowMakers makers;
        // The real window, with plain pages where a tab of its own is not built.
        makers.preferences = [](DataProvider &provider) {
            return std::make_unique<PreferencesWindowController>(provider, GlobalSettings::AppType::Standalone,
                                                                 tabsWithStandIns());
        };
        controller->setWindowMakers(std::move(makers));
        // As in the program, whose root view presents the sheets.
        controller->setSheetsPresentable(true);
        session = &showFixtureSession();
        session->setOrganizations(await(session->fetchOrganizations()));
    }

    void TearDown() override {
        delete sheet;
        ShellTest::TearDown();
    }

    StandInAccountModel::WorkspaceRecord &addWorkspace(const QString &id, const QString &name,
                                                       const QString &organizationId, const QString &url) {
        auto &workspace = model.addWorkspace(id, name, organizationId);
        workspace.memberIds.append(StandInService::userId);
        workspace.url = url;
        return workspace;
    }

    SettingsView *makeSheet() {
        delete sheet;
        sheet = new SettingsView(*session, settingsShell(controller.get()));
        return sheet;
    }

    // The workspace of the held organisations.
    Organization::Workspace heldWorkspace(const QString &id) const {
        for (const Organization &organization : session->organizations()) {
            for (const Organization::Workspace &workspace : organization.workspaces) {
                if (workspace.id == id) {
                    return workspace;
                }
            }
        }
        ADD_FAILURE() << "no workspace " << id.toStdString();
        return {};
    }

    int preferencesTab() const {
        auto *window = qobject_cast<PreferencesWindowController *>(controller->preferencesWindowController());
        if (!window || !window->viewController() || !window->viewController()->selectedTab()) {
            return -1;
        }
        return int(*window->viewController()->selectedTab());
    }

    DataProvider *session = nullptr;
    QPointer<SettingsView> sheet;
};

} // namespace hv::test
