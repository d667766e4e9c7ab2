#include "Scenes/Shell/MainWindowController.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Services/RemoteConfigService.h"

namespace hv {

MainWindowController::MainWindowController(std::unique_ptr<RemoteConfigService> remoteConfigService, QObject *parent)
    : QObject(parent), m_remoteConfigService(remoteConfigService ? std::move(remoteConfigService)
                                                                 : std::make_unique<RemoteConfigService>()),
      m_versioning([this] { return m_remoteConfigService->config().minimumAppVersion; }) {
    MainWindowControllerHooks::install(this);
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::HourvaneAppLinkReceived,
        [this](const Notification &notification) { handleAppLink(notification); });
    // The window shows that it works while a damaged store is rebuilt on its own thread.
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::storeRebuildChanged, [this](const Notification &notification) {
            m_storeRebuilding = notification.userInfo.value(QStringLiteral("running")).toBool();
            emit isLoadingChanged();
        });
}

MainWindowController::~MainWindowController() {
    MainWindowControllerHooks::uninstall(this);
    // The windows and the session end before the objects they refer to.
    m_sheet.reset();
    m_autotrackerWindowController.reset();
    m_developerWindowController.reset();
    m_preferencesWindowController.reset();
    m_state = Splash{};
}

DataProvider *MainWindowController::dataProvider() const {
    const auto *main = std::get_if<Main>(&m_state);
    return main ? main->provider.get() : nullptr;
}

AuthCoordinator *MainWindowController::authCoordinator() const {
    const auto *auth = std::get_if<Auth>(&m_state);
    return auth ? auth->coordinator.get() : nullptr;
}

void MainWindowController::setState(State state) {
    // The previous payload ends only once the new state is in place, so nothing it runs on the way out sees it
    // still current.
    State previous = std::exchange(m_state, std::move(state));
    emit stateChanged();
}

void MainWindowController::setSheet(std::optional<Sheet> sheet) {
    if (sheet && !m_sheetsPresentable) {
        return;
    }
    m_sheet = std::move(sheet);
    emit sheetChanged();
}

void MainWindowController::setLoading(bool loading) {
    m_isLoading = loading;
    emit isLoadingChanged();
}

} // namespace hv
