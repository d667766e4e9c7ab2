#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/ReachabilityManager.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderButton.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerSyncStore.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Services/AutotrackerManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

namespace hv {

TimeTrackerHeaderView::~TimeTrackerHeaderView() {
    delete m_settingsPopover;
}

TimeTrackerHeaderView::Environment TimeTrackerHeaderView::Environment::current() {
    return {ServerConfigurationManager::environment(), GlobalSettings::appType};
}

TimeTrackerHeaderView::TimeTrackerHeaderView(DataProvider &provider, Binding<bool> isCompact, Binding<bool> isLoading,
                                             Shell shell, Environment environment, QWidget *parent)
    : QWidget(parent), m_provider(&provider), m_isCompact(std::move(isCompact)), m_isLoading(std::move(isLoading)),
      m_shell(std::move(shell)), m_environment(environment), m_sync(new TimeTrackerSyncStore(provider, this)) {
    connect(m_sync, &TimeTrackerSyncStore::finished, this, [this] { setLoading(false); });
    setFixedHeight(headerHeight);
    auto *layers = new QGridLayout(this);
    layers->setContentsMargins(0, 0, 0, 0);
    auto *logo = new QLabel(this);
    logo->setPixmap(controlTheme::image(QStringLiteral("logo-time-tracker"), QSizeF(1000, 28), devicePixelRatioF()));
    layers->addWidget(logo, 0, 0, Qt::AlignCenter);
    m_toolRow = new QWidget(this);
    m_tools = new QHBoxLayout(m_toolRow);
    m_tools->setContentsMargins(0, 0, 0, 0);
    m_tools->setSpacing(8);
    layers->addWidget(m_toolRow, 0, 0);
    rebuildTools();

    // Which tools show depends on the workspace's settings and lock.
    connect(&provider, &DataProvider::workspaceChanged, this, &TimeTrackerHeaderView::rebuildTools);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationName::autotrackerToggled,
                       [this](const Notification &) { updateAutotrackerState(); });
    center.addObserver(this, NotificationName::refreshUI, [this](const Notification &) { updateScreenshotState(); });
    center.addObserver(this, NotificationName::updateScreenshotIndication,
                       [this](const Notification &) { updateScreenshotState(); });
    center.addObserver(this, NotificationName::syncInProgress, [this](const Notification &) { setLoading(true); });
    center.addObserver(this, NotificationName::syncFinished, [this](const Notification &) { setLoading(false); });
    center.addObserver(this, NotificationName::SyncClicked, [this](const Notification &) { startSynchronization(); });
}

void TimeTrackerHeaderView::rebuildTools() {
    while (QLayoutItem *item = m_tools->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const auto add = [this](TimeTrackerHeaderButton *button) { m_tools->addWidget(button); };
    if (m_environment.server != ServerConfigurationManager::Environment::prod) {
        add(new TimeTrackerHeaderButton(
            QStringLiteral("Logs"), QStringLiteral("star_yellow"), false, false,
            [this] {
                if (m_shell.openDeveloperWindow) {
                    m_shell.openDeveloperWindow();
                }
            },
            m_toolRow));
    }
    if (m_environment.appType != GlobalSettings::AppType::AppStore) {
        auto *autotracker = new TimeTrackerHeaderButton(
            QStringLiteral("Auto Tracker"), QStringLiteral("time-tracker-autotracker"), m_isAutotrackerActive, false,
            [this] {
                if (m_shell.openAutotrackerWindow) {
                    m_shell.openAutotrackerWindow();
                }
            },
            m_toolRow);
        autotracker->setEnabled(!(m_provider && m_provider->isWorkspaceLocked()));
        add(autotracker);
    }
    if (m_provider && m_provider->workspace().settings.screenshotsEnabled) {
        add(new TimeTrackerHeaderButton(QStringLiteral("Screenshots"), QStringLiteral("time-tracker-screenshot"),
                                        m_isScreenshotActive, false, {}, m_toolRow));
    }
    m_tools->addStretch(1);
    add(new TimeTrackerHeaderButton(
        QStringLiteral("Refresh all"), QStringLiteral("time-tracker-refresh"), false, m_isLoading.get(),
        [this] { startSynchronization(); }, m_toolRow));
    add(new TimeTrackerHeaderButton(
        QStringLiteral("Mini timer"), QStringLiteral("time-tracker-compact"), false, false,
        [this] { m_isCompact.set(!m_isCompact.get()); }, m_toolRow));
    auto *settings = new TimeTrackerHeaderButton(
        QStringLiteral("Settings"), QStringLiteral("time-tracker-more"), false, false, [this] { toggleSettings(); },
        m_toolRow);
    add(settings);
}

QList<TimeTrackerHeaderButton *> TimeTrackerHeaderView::tools() const {
    QList<TimeTrackerHeaderButton *> shown;
    for (int i = 0; i < m_tools->count(); ++i) {
        if (auto *button = qobject_cast<TimeTrackerHeaderButton *>(m_tools->itemAt(i)->widget())) {
            shown.append(button);
        }
    }
    return shown;
}

TimeTrackerHeaderButton *TimeTrackerHeaderView::tool(const QString &title) const {
    for (TimeTrackerHeaderButton *button : tools()) {
        if (button->toolTip() == localized(title)) {
            return button;
        }
    }
    return nullptr;
}

void TimeTrackerHeaderView::toggleSettings() {
    m_openSettings = !m_openSettings;
    if (!m_openSettings) {
        if (m_settingsPopover) {
            m_settingsPopover->hide();
        }
        return;
    }
    if (!m_shell.makeSettingsView || !m_provider) {
        // Nothing to show; the next click opens again.
        m_openSettings = false;
        return;
    }
    if (m_settingsPopover) {
        m_settingsPopover->deleteLater();
    }
    // The sheet's rows open the preferences and the feedback form beside it; only its own "Log out" closes it.
    m_settingsPopover = new PopoverFrame(m_shell.makeSettingsView(*m_provider), PopoverFrame::Closing::onPressOutside);
    connect(m_settingsPopover, &PopoverFrame::closed, this, [this] { m_openSettings = false; });
    if (TimeTrackerHeaderButton *anchor = tool(QStringLiteral("Settings"))) {
        m_settingsPopover->showRelativeTo(anchor, Qt::RightEdge);
    }
}

void TimeTrackerHeaderView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        updateAutotrackerState();
        updateScreenshotState();
    }
}

void TimeTrackerHeaderView::updateAutotrackerState() {
    AutotrackerManager *manager = m_provider ? m_provider->autotrackerManager() : nullptr;
    m_isAutotrackerActive = manager && manager->isRecording();
    if (TimeTrackerHeaderButton *button = tool(QStringLiteral("Auto Tracker"))) {
        button->setBadge(m_isAutotrackerActive);
    }
}

void TimeTrackerHeaderView::updateScreenshotState() {
    const auto &runningEntry = m_provider ? m_provider->services().runningEntry : nullptr;
    m_isScreenshotActive = runningEntry && runningEntry().has_value();
    if (TimeTrackerHeaderButton *button = tool(QStringLiteral("Screenshots"))) {
        button->setBadge(m_isScreenshotActive);
    }
}

void TimeTrackerHeaderView::setLoading(bool loading) {
    m_isLoading.set(loading);
    refreshLoading();
}

void TimeTrackerHeaderView::refreshLoading() {
    if (TimeTrackerHeaderButton *button = tool(QStringLiteral("Refresh all"))) {
        button->setRotating(m_isLoading.get());
    }
}

void TimeTrackerHeaderView::startSynchronization() {
    if (!m_provider || m_sync->refusesWhileOffline()) {
        return;
    }
    setLoading(true);
    m_sync->synchronize();
}

} // namespace hv
