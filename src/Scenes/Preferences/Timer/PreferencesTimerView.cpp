/*
 * Stacks the Timer tab's sections in a scroll area and keeps the tab's size and lock in step with
 * them. The automation switches come from a table of getters and setters, while the other sections
 * are classes built from the session. When rows appear or vanish, the content's layout request
 * reaches the event filter, which makes the parent layout ask sizeHint() again. Each time the tab
 * is shown by the application, the workspace lock is read and the whole content enabled or
 * disabled.
 */
#include "Scenes/Preferences/Timer/PreferencesTimerView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "Scenes/Preferences/Timer/PreferencesTimerDefaultProjectSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerIdleTimeSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerPomodoroSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerReminderSection.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"

#include <QEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

constexpr int inset = 20;
constexpr int sectionSpacing = 10;

// One automation switch. The plain function pointers need no session: the getter is called once as
// the row is built, and the setter itself becomes the row's handler. A null subtitleKey means no
// subtitle.
struct TimerSwitch {
    const char *titleKey;
    const char *subtitleKey;
    bool (*value)();
    void (*setValue)(bool);
};

constexpr const char *screenshotsNote = "Available only if screenshots feature is not active";

// The order here is the order of the rows on the tab and in m_automationRows.
const TimerSwitch timerSwitches[] = {
    {"Stop timer if screen locks", screenshotsNote, &AppSharedData::shouldStopTimerWhenLock,
     &AppSharedData::setShouldStopTimerWhenLock},
    {"Stop timer if Mac goes to sleep", screenshotsNote, &AppSharedData::shouldStopTimerWhenSleep,
     &AppSharedData::setShouldStopTimerWhenSleep},
    {"Stop timer if Mac powers off",
     "Unstable internet connection may result in desktop and web timer misalignment. If that happens a sync will "
     "occur the next time you turn on your computer.",
     &AppSharedData::shouldStopTimerWhenPowerOff, &AppSharedData::setShouldStopTimerWhenPowerOff},
    {"Start timer when computer wakes up", nullptr, &AppSharedData::shouldStartTimerOnWakeUp,
     &AppSharedData::setShouldStartTimerOnWakeUp},
    {"Start timer when computer unlocks", nullptr, &AppSharedData::shouldStartTimerOnUnlock,
     &AppSharedData::setShouldStartTimerOnUnlock},
    {"Start timer when app starts", nullptr, &AppSharedData::shouldStartTimerOnAppStart,
     &AppSharedData::setShouldStartTimerOnAppStart},
};

} // namespace

PreferencesTimerView::PreferencesTimerView(DataProvider &provider, GlobalSettings::AppType appType, QWidget *parent)
    : QWidget(parent), m_provider(&provider) {
    setFixedWidth(tabWidth);
    setMaximumHeight(maximumTabHeight);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Tab goes to the switches, which the area scrolls into view; a stop on the area would show nothing.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    // Makes the content follow the viewport's width. As the horizontal bar is off, anything wider
    // than the viewport would be out of reach.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    frame->addWidget(m_scrollArea);

    // Has no parent until setWidget() below hands it to the scroll area. It must exist before the
    // sections, which are created as its children.
    m_content = new QWidget();
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(sectionSpacing);
    m_reminders = new PreferencesTimerReminderSection(provider, m_content);
    m_pomodoro = new PreferencesTimerPomodoroSection(provider, m_content);
    m_defaultProject = new PreferencesTimerDefaultProjectSection(provider, m_content);
    m_automation = makeAutomationSection();
    // For the AppStore type no idle-time section is built, and sections() leaves it out by testing
    // the pointer.
    if (appType != GlobalSettings::AppType::AppStore) {
        m_idleTime = new PreferencesTimerIdleTimeSection(provider, m_content);
    }
    for (GroupBoxSection *section : sections()) {
        column->addWidget(section);
    }
    // Collects spare height below the last section, so that a short page does not spread its
    // sections apart.
    column->addStretch(1);
    // Comes after the layout is set, as the scroll area requires. The call also turns on the
    // content's background filling, so switching that off has to follow it.
    m_scrollArea->setWidget(m_content);
    // The area fills the page it is given with the palette's grey window colour; the window's own background
    // shows through, as it does behind the other tabs.
    m_content->setAutoFillBackground(false);
    // The page is as tall as its content, up to the tab's limit.
    m_content->installEventFilter(this);

    themeHandler(this);
    controlTheme::follow(this);
}

GroupBoxSection *PreferencesTimerView::makeAutomationSection() {
    auto *section = new GroupBoxSection(Qt::AlignHCenter, m_content);
    for (const TimerSwitch &timerSwitch : timerSwitches) {
        std::optional<GroupBoxRow::Title> subtitle;
        // The three switches that stop the timer have a subtitle, the three that start it have
        // none; for those the optional stays empty.
        if (timerSwitch.subtitleKey) {
            subtitle = GroupBoxRow::Title::key(QString::fromLatin1(timerSwitch.subtitleKey));
        }
        GroupBoxRow *row = GroupBoxRow::toggleRow(
            GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QString::fromLatin1(timerSwitch.titleKey)),
            std::move(subtitle), false, timerSwitch.value(), timerSwitch.setValue);
        section->addChild(row);
        m_automationRows.append(row);
    }
    return section;
}

// The one place that fixes the order of the sections from top to bottom; the constructor fills the
// column from it.
QList<GroupBoxSection *> PreferencesTimerView::sections() const {
    QList<GroupBoxSection *> stacked{m_reminders, m_pomodoro, m_defaultProject, m_automation};
    if (m_idleTime) {
        stacked.append(m_idleTime);
    }
    return stacked;
}

// The lock has no flag of its own: it is read back from the enabled state that showEvent() gives
// the content.
bool PreferencesTimerView::isLocked() const {
    return !m_content->isEnabled();
}

// Measured at the tab's own width: the wrapped texts' own hint is one long line, much wider than the tab.
QSize PreferencesTimerView::sizeHint() const {
    const int height =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(tabWidth) : m_content->sizeHint().height();
    // Content taller than the limit is capped here, and the scroll area shows the rest.
    return {tabWidth, std::min(maximumTabHeight, height)};
}

bool PreferencesTimerView::eventFilter(QObject *watched, QEvent *event) {
    // Sent to the content when, for example, a switch shows or hides its dependent rows. The
    // content sits inside the scroll area, not directly in this widget's layout, so the tab has to
    // announce its new height itself. The event is passed on, not consumed.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

void PreferencesTimerView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A window brought back from the taskbar is no new showing of the tab.
    if (!event->spontaneous() && m_provider) {
        // Disabling the content greys out every section at once, while the scroll area stays
        // enabled and can still be scrolled. If the session has ended, the last state stays.
        m_content->setEnabled(!m_provider->isWorkspaceLocked());
    }
}

} // namespace hv
