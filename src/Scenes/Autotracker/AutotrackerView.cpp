#include "Scenes/Autotracker/AutotrackerView.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/Autotracker/AutotrackerStore.h"
#include "Scenes/Autotracker/AutotrackerTablesPane.h"
#include "Scenes/Autotracker/AutotrackerTimelineView.h"
#include "Scenes/Autotracker/AutotrackerToolbar.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Services/AutotrackerManager.h"

#include <QHideEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace hv {

AutotrackerView::AutotrackerView(QWidget *parent)
    : QWidget(parent), m_store(std::make_unique<AutotrackerStore>()), m_toolbar(new AutotrackerToolbar(*m_store, this)),
      m_timeline(new AutotrackerTimelineView(*m_store, this)), m_tables(new AutotrackerTablesPane(*m_store, this)) {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(m_toolbar);
    root->addWidget(m_timeline);
    root->addWidget(m_tables, 1);
    connect(m_timeline, &AutotrackerTimelineView::itemClicked, m_tables, &AutotrackerTablesPane::revealItem);
    // The controls' palette (buttons, checkboxes, scroll bars) follows the application's theme.
    controlTheme::follow(this);
}

AutotrackerView::~AutotrackerView() {
    removeObservers();
    delete m_tables;
    delete m_timeline;
    delete m_toolbar;
}

AutotrackerEntryActions &AutotrackerView::entryActions() const {
    return m_tables->entryActions();
}

void AutotrackerView::setup(DataProvider &provider) {
    m_store->setup(provider);
    m_toolbar->setup();
    m_tables->setup();
    m_timeline->setup();
    m_store->showDay(Clock::now());
    registerObservers();
    m_tables->moveGroupPaneDivider(!m_store->manager()->isGroupViewHidden());
    m_toolbar->updateInfoLabel(Clock::now());
    applyTheme();
}

void AutotrackerView::registerObservers() {
    auto &center = NotificationCenter::defaultCenter();
    center.replaceObserver(this, NotificationName::updateAutotrackerTable,
                           [this](const Notification &) { m_store->reloadDay(); });
    center.replaceObserver(this, NotificationName::themeChanged, [this](const Notification &) { applyTheme(); });
    center.replaceObserver(
        this, NotificationName::autotrackerSettingsUpdated,
        [this](const Notification &notification) { m_store->reloadDataDueToSettingsUpdate(notification); });
    m_observing = true;
}

void AutotrackerView::removeObservers() {
    if (!m_observing) {
        return;
    }
    auto &center = NotificationCenter::defaultCenter();
    for (const QString &name : {NotificationName::updateAutotrackerTable, NotificationName::themeChanged,
                                NotificationName::autotrackerSettingsUpdated}) {
        center.removeObserver(this, name);
    }
    m_observing = false;
}

void AutotrackerView::applyTheme() {
    m_toolbar->applyTheme();
    m_timeline->applyTheme();
    m_tables->applyTheme();
    update();
}

void AutotrackerView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), colors::autotrackerBackground());
}

void AutotrackerView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_store->reloadDay();
    m_toolbar->updateRecordingButton();
    applyTheme();
    if (window()) {
        window()->setWindowTitle(localized("Auto Tracker"));
    }
    m_store->track(DataAnalyticsEvent::openAutotracker());
}

void AutotrackerView::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // A window that is only minimised keeps listening.
    if (!event->spontaneous()) {
        removeObservers();
    }
}

} // namespace hv
