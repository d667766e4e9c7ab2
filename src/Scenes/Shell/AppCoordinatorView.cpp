/*
 * Builds the widget for the controller's state and swaps it whenever stateChanged arrives; the
 * sheet's dialog and the loading cover follow their own signals. The view keeps no state of its
 * own about what to show: showState and showSheet read it from the controller each time. Showing a
 * screen also sets the reachability that AppCoordinatorStore measures changes from, and the main
 * screen additionally restores the autotracker's recording and starts the survey check. A theme
 * change updates the window's appearance and repaints the background.
 */
#include "Scenes/Shell/AppCoordinatorView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/Window.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/ReachabilityManager.h"
#include "Scenes/Shell/AppCoordinatorStore.h"
#include "Scenes/Shell/SplashView.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"
#include "Services/AutotrackerManager.h"

#include <QDialog>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace hv {

AppCoordinatorView::AppCoordinatorView(MainWindowController &coordinator, Screens screens, QWidget *parent)
    : AppCoordinatorView(coordinator, std::move(screens), ReachabilityManager::shared(), parent) {}

// The store and the layout are children of this view and are deleted with it, while the controller
// and the monitor are only referenced. The store gets the session through a callback because the
// session can change during the view's life.
AppCoordinatorView::AppCoordinatorView(MainWindowController &coordinator, Screens screens,
                                       ReachabilityManager &reachability, QWidget *parent)
    : QWidget(parent), m_coordinator(coordinator), m_screens(std::move(screens)),
      m_store(new AppCoordinatorStore(reachability, {[&coordinator] { return coordinator.dataProvider(); }}, this)),
      m_layout(new QGridLayout(this)), m_loader(new LoaderModifier(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    themeHandler(this);
    // Without a sheet maker showSheet returns before it builds a dialog, so the controller is told
    // up front whether sheets can appear.
    coordinator.setSheetsPresentable(bool(m_screens.sheet));
    connect(&coordinator, &MainWindowController::stateChanged, this, &AppCoordinatorView::showState);
    connect(&coordinator, &MainWindowController::sheetChanged, this, &AppCoordinatorView::showSheet);
    connect(&coordinator, &MainWindowController::isLoadingChanged, this,
            [this] { m_loader->setLoading(m_coordinator.isLoading()); });

    NotificationCenter::defaultCenter().addObserver(this, NotificationName::themeChanged, [this](const Notification &) {
        m_coordinator.updateWindowAppearance();
        update();
    });
    // The desktop's own change of style reaches everything that follows the theme.
    NotificationCenter::distributedCenter().addObserver(
        this, NotificationName::AppleInterfaceThemeChangedNotification,
        [](const Notification &) { NotificationCenter::defaultCenter().post(NotificationName::themeChanged); });
    // The signals report only later changes, so the state and loading flag of this moment are
    // applied by hand.
    showState();
    m_loader->setLoading(coordinator.isLoading());
}

AppCoordinatorView::~AppCoordinatorView() {
    // The dialog's parent is the window, which may outlive this view. If the window has already
    // deleted it, the QPointer is null and the delete does nothing.
    delete m_sheetDialog;
}

void AppCoordinatorView::showState() {
    // The old screen goes at once, which also ends the survey task tied to it and leaves the
    // single layout cell free.
    delete m_content;
    const MainWindowController::State &state = m_coordinator.state();
    QWidget *content = nullptr;
    if (const auto *auth = std::get_if<MainWindowController::Auth>(&state)) {
        content = m_screens.signIn ? m_screens.signIn(*auth->coordinator, this) : nullptr;
    } else if (const auto *main = std::get_if<MainWindowController::Main>(&state)) {
        content = m_screens.main ? m_screens.main(m_coordinator, main->provider, this) : nullptr;
    } else {
        content = new SplashView(this);
    }
    if (!content) {
        content = new QWidget(this);
    }
    content->setObjectName(QStringLiteral("AppCoordinatorContent"));
    const bool framed = !std::holds_alternative<MainWindowController::Main>(state);
    if (framed) {
        // Centred at its fixed size: in a view of 1000 by 800, a 400 by 600 screen has 300 pixels
        // free on either side and 100 above and below. The main screen below is added without an
        // alignment and fills the cell.
        content->setFixedSize(framedSize);
        m_layout->addWidget(content, 0, 0, Qt::AlignCenter);
    } else {
        m_layout->addWidget(content, 0, 0);
    }
    m_content = content;
    content->show();
    // A newer child is stacked above its older siblings, so without this the new screen would
    // cover the loader.
    m_loader->raise();
    // Runs for the splash and sign-in too, so a network change from before the main screen
    // appeared is not taken for a new one.
    m_store->screenShown();
    if (DataProvider *provider = framed ? nullptr : m_coordinator.dataProvider()) {
        if (AutotrackerManager *tracker = provider->autotrackerManager()) {
            tracker->restoreRecordingState();
        }
    }
    if (!framed) {
        // Asked each time the main screen shows; the task ends with the screen.
        launch([this] { return m_coordinator.showSurveyIfNeeded(); }, content);
    }
}

void AppCoordinatorView::showSheet() {
    const std::optional<MainWindowController::Sheet> &sheet = m_coordinator.sheet();
    if (m_sheetDialog) {
        // Replaced by the new one, or gone; its closing must not dismiss the sheet that follows it.
        m_sheetDialog->disconnect(this);
        // This slot may be running inside the dialog's own finished signal, by way of
        // dismissSheet; an immediate delete would destroy the sender while it is still emitting.
        m_sheetDialog->deleteLater();
        m_sheetDialog = nullptr;
    }
    if (!sheet || !m_screens.sheet) {
        return;
    }
    auto *dialog = new QDialog(window());
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // At its content's size, with a close button alone, which a sheet that must be answered takes away.
    setWindowStyle(dialog, {.closable = true});
    QWidget *content = m_screens.sheet(*sheet, dialog);
    if (!content) {
        // A kind of sheet without its screen: no empty dialog.
        delete dialog;
        return;
    }
    layout->addWidget(content);
    // finished comes for accepting and rejecting alike, so either way of closing clears the
    // controller's sheet.
    connect(dialog, &QDialog::finished, this, [this] { m_coordinator.dismissSheet(); });
    m_sheetDialog = dialog;
    // open returns at once, so the dialog is stored beforehand for a later showSheet to find and
    // replace.
    dialog->open();
}

void AppCoordinatorView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The colour is resolved at each paint, which is why update is enough after a theme change.
    painter.fillRect(rect(), viewColors::surface().resolved(AppSharedData::isDarkMode()));
}

} // namespace hv
