// The top bar of the tracker's window: moving between days, the calendar, the recording switch, the settings
// and help buttons, the search suggestions and the editor popover.

#include "Scenes/Autotracker/AutotrackerViewController.h"

#include "Data/DataAnalyticsEvent.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "Scenes/Autotracker/AutotrackerHoverPopoverViewController.h"
#include "Scenes/Autotracker/HoverableBox.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/_Components/ButtonWithHover.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace hv {

namespace {

QLabel *makeText(const QString &text, qreal size, QFont::Weight weight, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(controlTheme::systemFont(size, weight));
    return label;
}

bool sameDay(const QDateTime &a, const QDateTime &b) {
    const QTimeZone zone = TimeZone::current();
    return string(a, AutotrackerItem::dayTitleFormat, zone) == string(b, AutotrackerItem::dayTitleFormat, zone);
}

// Runs the action on every left click on the label.
class ClickFilter final : public QObject {
public:
    ClickFilter(QWidget *target, std::function<void()> action) : QObject(target), m_action(std::move(action)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_action();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

QWidget *AutotrackerViewController::buildTopBar() {
    m_dayBox = new QWidget(this);
    auto *bar = new QHBoxLayout(m_dayBox);
    bar->setContentsMargins(20, 14, 20, 12);
    bar->setSpacing(24);

    // The day switcher, Today and the settings; under them the privacy sentence and its help.
    auto *left = new QVBoxLayout();
    left->setSpacing(8);
    auto *switcherRow = new QHBoxLayout();
    switcherRow->setSpacing(10);
    m_daySwitcherBox = new QWidget(m_dayBox);
    m_daySwitcherBox->setObjectName(QStringLiteral("daySwitcherBox"));
    auto *switcher = new QHBoxLayout(m_daySwitcherBox);
    switcher->setContentsMargins(1, 1, 1, 1);
    switcher->setSpacing(0);
    m_backOneDayButton = new QPushButton(m_daySwitcherBox);
    m_nextDayButton = new QPushButton(m_daySwitcherBox);
    for (QPushButton *button : {m_backOneDayButton, m_nextDayButton}) {
        button->setFlat(true);
        button->setFixedSize(30, 28);
        button->setIconSize(QSize(12, 12));
        button->setCursor(Qt::PointingHandCursor);
    }
    m_todayLabel = makeText(QString(), 13, QFont::DemiBold, m_daySwitcherBox);
    m_todayLabel->setAlignment(Qt::AlignCenter);
    m_todayLabel->setMinimumWidth(120);
    m_todayLabel->setCursor(Qt::PointingHandCursor);
    switcher->addWidget(m_backOneDayButton);
    switcher->addWidget(m_todayLabel);
    switcher->addWidget(m_nextDayButton);
    switcherRow->addWidget(m_daySwitcherBox);
    m_todayButton = new QPushButton(m_dayBox);
    m_todayButton->setCursor(Qt::PointingHandCursor);
    switcherRow->addWidget(m_todayButton);
    switcherRow->addSpacing(9);
    m_autotrackerSettingsButton = new QToolButton(m_dayBox);
    m_autotrackerSettingsButton->setAutoRaise(true);
    m_autotrackerSettingsButton->setIconSize(QSize(18, 18));
    m_autotrackerSettingsButton->setCursor(Qt::PointingHandCursor);
    m_autotrackerSettingsButton->setAttribute(Qt::WA_Hover);
    switcherRow->addWidget(m_autotrackerSettingsButton);
    switcherRow->addStretch(1);
    left->addLayout(switcherRow);
    auto *infoRow = new QHBoxLayout();
    infoRow->setSpacing(4);
    m_infoLabel = makeText(QString(), 11, QFont::Normal, m_dayBox);
    infoRow->addWidget(m_infoLabel);
    m_additionalInfoButton = new QToolButton(m_dayBox);
    m_additionalInfoButton->setAutoRaise(true);
    m_additionalInfoButton->setIconSize(QSize(14, 14));
    m_additionalInfoButton->setCursor(Qt::PointingHandCursor);
    infoRow->addWidget(m_additionalInfoButton, 0, Qt::AlignTop);
    infoRow->addStretch(1);
    left->addLayout(infoRow);
    bar->addLayout(left, 1);

    // The day's start, end and total.
    const auto summary = [&](const QString &caption, QLabel *&value) {
        auto *column = new QVBoxLayout();
        column->setSpacing(2);
        QLabel *title = makeText(localized(caption), 10, QFont::Normal, m_dayBox);
        m_captions.append(title);
        value = makeText(QStringLiteral("-"), 14, QFont::DemiBold, m_dayBox);
        column->addWidget(title);
        column->addWidget(value);
        bar->addLayout(column);
    };
    summary(QStringLiteral("Start"), m_timeStarted);
    summary(QStringLiteral("End"), m_timeFinished);
    summary(QStringLiteral("Total"), m_totalTimeWorked);

    m_recordingButton = new ButtonWithHoverAutotrackerRecording(m_dayBox);
    m_recordingButton->setFixedHeight(30);
    m_recordingButton->setCursor(Qt::PointingHandCursor);
    bar->addWidget(m_recordingButton, 0, Qt::AlignVCenter);
    return m_dayBox;
}

QWidget *AutotrackerViewController::buildTimeline() {
    auto *content = new QWidget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(timelineMargin, 12, timelineMargin, 8);
    column->setSpacing(4);
    m_timelineBox = new HoverableBox(content);
    column->addWidget(m_timelineBox);
    auto *hours = new QHBoxLayout();
    hours->setSpacing(0);
    for (int hour = 0; hour < 24; ++hour) {
        QLabel *label = makeText(QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')), 10, QFont::Normal, content);
        label->setFixedWidth(HoverableBox::hourWidth);
        label->setAlignment(Qt::AlignCenter);
        m_hourLabels.append(label);
        hours->addWidget(label);
    }
    column->addLayout(hours);
    content->setFixedSize(content->sizeHint());

    // The day keeps 48 points an hour; a window narrower than the day scrolls it.
    m_timelineScroll = new QScrollArea(this);
    m_timelineScroll->setFrameShape(QFrame::NoFrame);
    m_timelineScroll->setWidget(content);
    m_timelineScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_timelineScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_timelineScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_timelineScroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    fitTimelineHeight();
    return m_timelineScroll;
}

void AutotrackerViewController::fitTimelineHeight() {
    if (!m_timelineScroll || !m_timelineScroll->widget()) {
        return;
    }
    QWidget *content = m_timelineScroll->widget();
    const bool scrolls = m_timelineScroll->width() < content->width();
    const int bar = scrolls ? m_timelineScroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_timelineScroll->setFixedHeight(content->height() + bar);
}

void AutotrackerViewController::setupTopBar() {
    QPointer<AutotrackerViewController> self(this);
    connect(m_backOneDayButton, &QPushButton::clicked, this, &AutotrackerViewController::backOneDayButtonClicked);
    connect(m_nextDayButton, &QPushButton::clicked, this, &AutotrackerViewController::nextDayButtonClicked);
    connect(m_todayButton, &QPushButton::clicked, this, &AutotrackerViewController::todayButtonClicked);
    connect(m_recordingButton, &QPushButton::clicked, this, &AutotrackerViewController::recordingButtonClicked);
    connect(m_additionalInfoButton, &QToolButton::clicked, this,
            &AutotrackerViewController::additionalInfoButtonClicked);
    connect(m_searchTooltipButton, &QToolButton::clicked, this, &AutotrackerViewController::toggleSearchPopover);
    connect(m_autotrackerSettingsButton, &QToolButton::clicked, this,
            &AutotrackerViewController::autotrackerSettingsButtonClicked);
    connect(m_sidebarButton, &QToolButton::clicked, this, &AutotrackerViewController::sidebarButtonAction);
    new ClickFilter(m_todayLabel, [self] {
        if (self) {
            self->todayLabelClickAction();
        }
    });

    // The calendar closes on a click outside it.
    m_calendar = new CalendarPopoverViewController();
    m_calendar->setDelegate(this);
    m_datePickerPopover = new PopoverFrame(m_calendar);
    // Owned by the window's content, still a popup of its own.
    m_datePickerPopover->setParent(this, m_datePickerPopover->windowFlags());
    m_datePickerPopover->installEventFilter(this);
    connect(m_datePickerPopover, &PopoverFrame::closed, this, [self] {
        if (!self) {
            return;
        }
        // A click on the day label that closed the calendar must not open it again.
        self->m_calendarJustClosed = true;
        QTimer::singleShot(0, self, [self] {
            if (self) {
                self->m_calendarJustClosed = false;
            }
        });
    });

    m_privacyInfoPopover = new InfoPopover(
        localized("To improve accuracy, go to 'System Preferences' ->  'Security & Privacy' -> 'Automation' and give "
                  "Hourvane Desktop app permissions to control Google Chrome and Safari."),
        this);
    m_searchInfoPopover = new InfoPopover(
        localized("Search through the app name, description or URL and filter out other entries."), this);
    m_timelinePopover = new AutotrackerHoverPopoverViewController(window());

    m_todayButton->setText(localized("Today"));
    m_additionalInfoButton->setToolTip(localized("Privacy"));
    m_searchTooltipButton->setToolTip(localized("Search"));
    m_sidebarButton->setToolTip(localized("Grouped apps"));
    setupRecordingButton();
    m_recordingButton->setFixedWidth(recordingButtonWidth());
    setupSettingsButton();
}

bool AutotrackerViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_autotrackerSettingsButton && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        const QColor tint = event->type() == QEvent::Enter ? controlTheme::label() : controlTheme::secondaryLabel();
        m_autotrackerSettingsButton->setIcon(QIcon(controlTheme::symbol(
            QStringLiteral("gearshape"), tint, 18, m_autotrackerSettingsButton->devicePixelRatioF())));
    }
    if (watched == m_datePickerPopover && event->type() == QEvent::MouseButtonPress) {
        // A press on the day label closes the calendar and ends there: the label must not see it again.
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const QRect label(m_todayLabel->mapToGlobal(QPoint(0, 0)), m_todayLabel->size());
        if (label.contains(at)) {
            m_datePickerPopover->setAttribute(Qt::WA_NoMouseReplay);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AutotrackerViewController::trackEvent(const DataAnalyticsEvent &event) {
    if (m_provider) {
        m_provider->track(event);
    }
}

// The day.

void AutotrackerViewController::updateDaySwitcher() {
    const QDateTime now = Clock::now();
    m_nextDayButton->setEnabled(!sameDay(m_currentlySelectedDay, now));
    m_backOneDayButton->setEnabled(!sameDay(m_currentlySelectedDay, now.addSecs(-browsingWindowSeconds)));
    m_todayLabel->setText(localizedString(m_currentlySelectedDay, AutotrackerItem::dayTitleFormat));
    m_groupToItemsMap.clear();
    m_groupToSelectedItemsMap.clear();
    reloadDay();
    updateInfoLabel(m_currentlySelectedDay);
}

void AutotrackerViewController::updateInfoLabel(const QDateTime &date) {
    const QTimeZone zone = TimeZone::current();
    const QDate today = Clock::now().toTimeZone(zone).date();
    const QDate last = date.addSecs(availabilityWindowSeconds).toTimeZone(zone).date();
    const qint64 days = today.isValid() && last.isValid() ? today.daysTo(last) : 0;
    if (!canRecord()) {
        m_infoLabel->setText(autotrackerUnavailableText());
        return;
    }
    m_infoLabel->setText(localized("Only you can see the tracked activity.") + u'\n' +
                         stringWithFormat(localized("autotracker_available_days"), {QString::number(days)}));
}

void AutotrackerViewController::backOneDayButtonClicked() {
    removeTimelineItemViews();
    m_timelineData.clear();
    if (const std::optional<QDateTime> day = dayBefore(m_currentlySelectedDay)) {
        showDay(*day);
    }
    trackEvent(DataAnalyticsEvent::calendarPrevious());
}

void AutotrackerViewController::nextDayButtonClicked() {
    removeTimelineItemViews();
    m_timelineData.clear();
    if (const std::optional<QDateTime> day = dayAfter(m_currentlySelectedDay)) {
        showDay(*day);
    }
    trackEvent(DataAnalyticsEvent::calendarNext());
}

void AutotrackerViewController::todayButtonClicked() {
    showDay(Clock::now());
    trackEvent(DataAnalyticsEvent::calendarToday());
}

void AutotrackerViewController::todayLabelClickAction() {
    if (m_datePickerPopover->isShown()) {
        m_datePickerPopover->close();
        return;
    }
    if (m_calendarJustClosed) {
        return;
    }
    if (m_provider) {
        // The account's week, as the list's weeks and totals count it.
        m_calendar->calendar()->setFirstDayOfWeek(qtDayOfWeek(m_provider->weekStart()));
    }
    m_datePickerPopover->showRelativeTo(m_todayLabel, Qt::BottomEdge);
    const QDateTime now = Clock::now();
    m_calendar->setDate(m_currentlySelectedDay);
    m_calendar->setMaxDate(now);
    m_calendar->setMinDate(now.addSecs(-browsingWindowSeconds));
}

void AutotrackerViewController::didSelectCalendarDate(const QDateTime &date, CalendarPopoverViewController *) {
    showDay(date);
    trackEvent(DataAnalyticsEvent::calendarSelectDate());
}

// Recording.

void AutotrackerViewController::setRecording(bool recording) {
    m_isRecording = recording;
    if (m_manager) {
        m_manager->setTimelineAutotrackerEnabled(recording);
    }
}

void AutotrackerViewController::recordingButtonClicked() {
    if (!isRecording()) {
        setRecording(true);
        showRecordingStarted();
        trackEvent(DataAnalyticsEvent::startAutotracker());
    } else {
        setRecording(false);
        showRecordingStopped();
        trackEvent(DataAnalyticsEvent::stopAutotracker());
    }
    reloadDay();
}

void AutotrackerViewController::showRecordingStopped() {
    m_recordingButton->update(ButtonWithHoverAutotrackerRecording::Config::startRecording());
}

void AutotrackerViewController::showRecordingStarted() {
    m_recordingButton->update(ButtonWithHoverAutotrackerRecording::Config::recording());
}

void AutotrackerViewController::updateRecordingButton() {
    // A switch that could only lie: it neither reads on nor can be turned on.
    m_recordingButton->setEnabled(canRecord());
    m_recordingButton->setToolTip(canRecord() ? QString() : autotrackerUnavailableText());
    if (isRecording()) {
        showRecordingStarted();
    } else {
        showRecordingStopped();
    }
}

void AutotrackerViewController::setupRecordingButton() {
    showRecordingStopped();
    updateRecordingButton();
}

int AutotrackerViewController::recordingButtonWidth() const {
    return int(std::ceil(textWidth(localized("Start recording"), 12.0) + 20.0));
}

// The settings and help buttons.

void AutotrackerViewController::setupSettingsButton() {
    // The symbol darkens while the pointer is over the button.
    m_autotrackerSettingsButton->setIcon(
        QIcon(controlTheme::symbol(QStringLiteral("gearshape"), controlTheme::secondaryLabel(), 18,
                                   m_autotrackerSettingsButton->devicePixelRatioF())));
    m_autotrackerSettingsButton->installEventFilter(this);
}

void AutotrackerViewController::autotrackerSettingsButtonClicked() {
    if (auto *controller = dynamic_cast<MainWindowController *>(MainWindowControllerHooks::instance())) {
        controller->openPreferences(Preferences::autotracker);
    }
}

void AutotrackerViewController::additionalInfoButtonClicked() {
    if (m_privacyInfoPopover->frame()->isShown()) {
        m_privacyInfoPopover->close();
    } else {
        m_privacyInfoPopover->show(m_additionalInfoButton, Qt::RightEdge);
    }
}

void AutotrackerViewController::toggleSearchPopover() {
    if (m_searchInfoPopover->frame()->isShown()) {
        m_searchInfoPopover->close();
    } else {
        m_searchInfoPopover->show(m_searchTooltipButton, Qt::RightEdge);
    }
}

void AutotrackerViewController::applyTopBarTheme() {
    const qreal ratio = devicePixelRatioF();
    m_backOneDayButton->setIcon(backArrowIcon());
    m_nextDayButton->setIcon(forwardArrowIcon());
    const QColor secondary = controlTheme::secondaryLabel();
    m_additionalInfoButton->setIcon(QIcon(controlTheme::symbol(QStringLiteral("info.circle"), secondary, 14, ratio)));
    m_searchTooltipButton->setIcon(QIcon(controlTheme::symbol(QStringLiteral("info.circle"), secondary, 16, ratio)));
    m_sidebarButton->setIcon(QIcon(controlTheme::symbol(QStringLiteral("sidebar.right"), secondary, 16, ratio)));
    m_autotrackerSettingsButton->setIcon(QIcon(controlTheme::symbol(
        QStringLiteral("gearshape"), m_autotrackerSettingsButton->underMouse() ? controlTheme::label() : secondary, 18,
        ratio)));
    QPalette info = m_infoLabel->palette();
    info.setColor(QPalette::WindowText, secondary);
    m_infoLabel->setPalette(info);
    updateRecordingButton();
    updateHourLabels();
    m_timelineBox->update();
    m_daySwitcherBox->update();
}

// The search.

QStringList AutotrackerViewController::suggestions(const QString &text) const {
    if (text.isEmpty()) {
        return {};
    }
    const QString wanted = text.toLower();
    QStringList collected;
    const auto collect = [&](const QString &candidate) {
        if (candidate.toLower().contains(wanted) && !collected.contains(candidate)) {
            collected.append(candidate);
        }
        return collected.size() > 5;
    };
    for (const AutotrackerItem &item : m_allItems) {
        if (collect(item.name) || collect(item.itemDescription)) {
            break;
        }
    }
    return QStringList{text} + collected;
}

// The editor popover.

void AutotrackerViewController::openEntryPopover(const QList<TimeEntry> &entries, QWidget *anchor,
                                                 const std::optional<QString> &title,
                                                 const std::optional<QString> &subtitle, SavedIds completion,
                                                 SavedIds progress) {
    if (m_entryPopover || entries.isEmpty() || !m_provider || !anchor) {
        return;
    }
    m_currentlyOpenItem = entries.first().id;
    TimeEntryView::Config config{
        .title = title, .subtitle = subtitle, .initialData = std::nullopt, .focusProjectInitially = false};
    QPointer<AutotrackerViewController> self(this);
    const auto dismiss = [self] {
        if (self) {
            self->closeEntryPopover();
        }
    };
    TimeEntryView *editor = nullptr;
    if (entries.size() == 1) {
        editor = new TimeEntryView(
            TimeEntryView::Item::make(entries.first(), *m_provider), m_provider, std::move(config),
            [completion](const TimeEntry &saved) {
                NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
                if (completion) {
                    completion({saved.id});
                }
            },
            dismiss);
    } else {
        editor = new TimeEntryView(
            entries, m_provider, std::move(config),
            [completion](const QList<TimeEntry> &saved) {
                QStringList ids;
                for (const TimeEntry &entry : saved) {
                    ids.append(entry.id);
                }
                if (completion) {
                    completion(ids);
                }
            },
            dismiss);
        if (progress) {
            // A save that failed part-way keeps what it created and offers the rest again: the items of the
            // created entries are no longer to be offered.
            TimeEntryViewState *state = editor->state();
            QStringList offered;
            for (const TimeEntry &entry : entries) {
                offered.append(entry.id);
            }
            connect(state, &TimeEntryViewState::bulkEntriesChanged, this, [state, offered, progress] {
                QStringList remaining;
                for (const TimeEntry &entry : state->bulkEntries()) {
                    remaining.append(entry.id);
                }
                QStringList created;
                for (const QString &id : offered) {
                    if (!remaining.contains(id)) {
                        created.append(id);
                    }
                }
                progress(created);
            });
        }
    }
    // The editor fills its popover in the application's theme, which may not be the desktop's.
    controlTheme::follow(editor);
    editor->setAutoFillBackground(true);
    m_entryEditor = editor;
    auto *frame = new PopoverFrame(editor);
    // The editor ends itself through its buttons; clicks elsewhere, and its own alerts, leave it open.
    frame->setParent(window(), Qt::Tool | Qt::FramelessWindowHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    m_entryPopover = frame;
    connect(frame, &PopoverFrame::closed, this, [self, frame] {
        // Closed by the window system: the next editor may open.
        if (self && self->m_entryPopover == frame) {
            self->m_entryPopover.clear();
            self->m_currentlyOpenItem.reset();
        }
    });
    frame->showRelativeTo(anchor, Qt::RightEdge);
}

void AutotrackerViewController::openEntryPopover(const TimeEntry &entry, QWidget *anchor,
                                                 const std::optional<QString> &title,
                                                 const std::optional<QString> &subtitle,
                                                 std::function<void(const QString &id)> completion) {
    openEntryPopover(QList<TimeEntry>{entry}, anchor, title, subtitle, [completion](const QStringList &ids) {
        if (completion && !ids.isEmpty()) {
            completion(ids.first());
        }
    });
}

void AutotrackerViewController::closeEntryPopover() {
    if (PopoverFrame *frame = m_entryPopover) {
        m_entryPopover.clear();
        frame->close();
    }
    m_currentlyOpenItem.reset();
}

} // namespace hv
