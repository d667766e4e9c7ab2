#include "Scenes/Autotracker/AutotrackerToolbar.h"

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
#include "Models/DurationFormat.h"
#include "Scenes/Autotracker/AutotrackerStore.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/ButtonWithHover.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/KeyboardUse.h"
#include "Scenes/_Components/PressableFrame.h"
#include "Services/AutotrackerManager.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace hv {

namespace {

QLabel *makeToolbarText(const QString &text, qreal size, QFont::Weight weight, QWidget *parent) {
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

// A day arrow: flat, its icon alone, which the platform's style draws without a ring; it wears the accent ring
// while it has the keyboard, once the keyboard was used in the window (or opened it).
class DayArrow final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override {
        QPushButton::paintEvent(event);
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            controlTheme::paintFocusRing(painter, rect(), 3);
        }
    }
};

// The day between the arrows: a click on its label opens the calendar, and so do Space and Return while the
// keyboard is on it, which the accent ring shows. A reader hears a button named by the day.
class DayButton final : public PressableFrame {
public:
    DayButton(QLabel *label, std::function<void()> press, QWidget *parent) : PressableFrame(press, parent) {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        label->setParent(this);
        layout->addWidget(label);
        setRing(3, 1);
        // A Tab stop only: a click opens the calendar without leaving a ring behind.
        setFocusPolicy(Qt::TabFocus);
        accessibility::setPressable(
            this, QAccessible::Button, [label] { return label->text(); }, std::move(press));
        setAccessibleDescription(localized("Choose a day"));
    }
};

} // namespace

AutotrackerToolbar::AutotrackerToolbar(AutotrackerStore &store, QWidget *parent) : QWidget(parent), m_store(store) {
    auto *bar = new QHBoxLayout(this);
    bar->setContentsMargins(20, 14, 20, 12);
    bar->setSpacing(24);

    // The day switcher, Today and the settings; under them the privacy sentence and its help.
    auto *left = new QVBoxLayout();
    left->setSpacing(8);
    auto *switcherRow = new QHBoxLayout();
    switcherRow->setSpacing(10);
    m_daySwitcherBox = new QWidget(this);
    m_daySwitcherBox->setObjectName(QStringLiteral("daySwitcherBox"));
    auto *switcher = new QHBoxLayout(m_daySwitcherBox);
    switcher->setContentsMargins(1, 1, 1, 1);
    switcher->setSpacing(0);
    m_backOneDayButton = new DayArrow(m_daySwitcherBox);
    m_nextDayButton = new DayArrow(m_daySwitcherBox);
    for (QPushButton *button : {m_backOneDayButton, m_nextDayButton}) {
        button->setFlat(true);
        button->setFixedSize(30, 28);
        button->setIconSize(QSize(12, 12));
        button->setCursor(Qt::PointingHandCursor);
    }
    m_todayLabel = makeToolbarText(QString(), 13, QFont::DemiBold, m_daySwitcherBox);
    m_todayLabel->setAlignment(Qt::AlignCenter);
    m_todayLabel->setMinimumWidth(120);
    m_todayLabel->setCursor(Qt::PointingHandCursor);
    QPointer<AutotrackerToolbar> self(this);
    m_dayButton = new DayButton(
        m_todayLabel,
        [self] {
            if (self && self->m_datePickerPopover) {
                self->todayLabelClickAction();
            }
        },
        m_daySwitcherBox);
    switcher->addWidget(m_backOneDayButton);
    switcher->addWidget(m_dayButton);
    switcher->addWidget(m_nextDayButton);
    // Tab goes along the switcher as it reads: the day stands between its arrows.
    setTabOrder(m_backOneDayButton, m_dayButton);
    setTabOrder(m_dayButton, m_nextDayButton);
    switcherRow->addWidget(m_daySwitcherBox);
    m_todayButton = new QPushButton(this);
    m_todayButton->setCursor(Qt::PointingHandCursor);
    switcherRow->addWidget(m_todayButton);
    switcherRow->addSpacing(9);
    m_autotrackerSettingsButton = new QToolButton(this);
    m_autotrackerSettingsButton->setAutoRaise(true);
    m_autotrackerSettingsButton->setIconSize(QSize(18, 18));
    m_autotrackerSettingsButton->setCursor(Qt::PointingHandCursor);
    m_autotrackerSettingsButton->setAttribute(Qt::WA_Hover);
    switcherRow->addWidget(m_autotrackerSettingsButton);
    switcherRow->addStretch(1);
    left->addLayout(switcherRow);
    auto *infoRow = new QHBoxLayout();
    infoRow->setSpacing(4);
    m_infoLabel = makeToolbarText(QString(), 11, QFont::Normal, this);
    infoRow->addWidget(m_infoLabel);
    m_additionalInfoButton = new QToolButton(this);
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
        QLabel *title = makeToolbarText(localized(caption), 10, QFont::Normal, this);
        m_captions.append(title);
        value = makeToolbarText(QStringLiteral("-"), 14, QFont::DemiBold, this);
        column->addWidget(title);
        column->addWidget(value);
        bar->addLayout(column);
    };
    summary(QStringLiteral("Start"), m_timeStarted);
    summary(QStringLiteral("End"), m_timeFinished);
    summary(QStringLiteral("Total"), m_totalTimeWorked);

    m_recordingButton = new ButtonWithHoverAutotrackerRecording(this);
    m_recordingButton->setFixedHeight(30);
    m_recordingButton->setCursor(Qt::PointingHandCursor);
    bar->addWidget(m_recordingButton, 0, Qt::AlignVCenter);

    connect(&m_store, &AutotrackerStore::dayChanged, this, [this] {
        updateDaySwitcher();
        updateInfoLabel(m_store.currentlySelectedDay());
    });
    connect(&m_store, &AutotrackerStore::dayLoaded, this, &AutotrackerToolbar::updateSummary);
    connect(&m_store, &AutotrackerStore::recordingChanged, this, &AutotrackerToolbar::updateRecordingButton);
}

AutotrackerToolbar::~AutotrackerToolbar() = default;

void AutotrackerToolbar::setup() {
    QPointer<AutotrackerToolbar> self(this);
    connect(m_backOneDayButton, &QPushButton::clicked, this, &AutotrackerToolbar::backOneDayButtonClicked);
    connect(m_nextDayButton, &QPushButton::clicked, this, &AutotrackerToolbar::nextDayButtonClicked);
    connect(m_todayButton, &QPushButton::clicked, this, &AutotrackerToolbar::todayButtonClicked);
    connect(m_recordingButton, &QPushButton::clicked, this, &AutotrackerToolbar::recordingButtonClicked);
    connect(m_additionalInfoButton, &QToolButton::clicked, this, &AutotrackerToolbar::additionalInfoButtonClicked);
    connect(m_autotrackerSettingsButton, &QToolButton::clicked, this,
            &AutotrackerToolbar::autotrackerSettingsButtonClicked);
    new ClickFilter(m_todayLabel, [self] {
        if (self) {
            self->todayLabelClickAction();
        }
    });

    // The calendar closes on a click outside it.
    m_calendar = new CalendarPopoverViewController();
    m_calendar->setDelegate(this);
    m_datePickerPopover = new PopoverFrame(m_calendar);
    // Owned by the bar, still a popup of its own.
    m_datePickerPopover->setParent(this, m_datePickerPopover->windowFlags());
    m_datePickerPopover->installEventFilter(this);
    connect(m_datePickerPopover, &PopoverFrame::closed, this, [self] {
        if (!self) {
            return;
        }
        // The calendar borrowed the keyboard: the control that had it when the calendar opened has it back.
        if (QWidget *opener = self->m_calendarOpener; opener && opener->isVisible() && opener->isEnabled()) {
            opener->setFocus(Qt::PopupFocusReason);
        }
        self->m_calendarOpener = nullptr;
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

    m_todayButton->setText(localized("Today"));
    m_additionalInfoButton->setToolTip(localized("Privacy"));
    // The buttons that show symbols only, named for a reader by their tool tip or what they do.
    m_additionalInfoButton->setAccessibleName(m_additionalInfoButton->toolTip());
    m_backOneDayButton->setAccessibleName(localized("Previous day"));
    m_nextDayButton->setAccessibleName(localized("Next day"));
    m_autotrackerSettingsButton->setAccessibleName(localized("Auto Tracker preferences"));
    showRecordingStopped();
    updateRecordingButton();
    m_recordingButton->setFixedWidth(recordingButtonWidth());
    setupSettingsButton();
}

bool AutotrackerToolbar::eventFilter(QObject *watched, QEvent *event) {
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

// The window opens with the keyboard on the day arrows: opened from the keyboard, they show it.
void AutotrackerToolbar::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        markKeyboardUseAtOpen(window());
    }
}

void AutotrackerToolbar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The bar's lower edge.
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors::divider());
    // The day switcher's rounded frame, with a line on each side of the day.
    const QRect switcher = m_daySwitcherBox->geometry();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors::autotrackerBorder(), 1));
    painter.setBrush(colors::autotrackerBackground());
    painter.drawRoundedRect(QRectF(switcher).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int x : {m_dayButton->geometry().left(), m_dayButton->geometry().right() + 1}) {
        painter.fillRect(QRect(switcher.left() + x, switcher.top() + 1, 1, switcher.height() - 2),
                         colors::autotrackerBorder());
    }
}

// The day.

void AutotrackerToolbar::updateDaySwitcher() {
    const QDateTime now = Clock::now();
    const QDateTime &day = m_store.currentlySelectedDay();
    m_nextDayButton->setEnabled(!sameDay(day, now));
    m_backOneDayButton->setEnabled(!sameDay(day, now.addSecs(-AutotrackerStore::browsingWindowSeconds)));
    m_todayLabel->setText(localizedString(day, AutotrackerItem::dayTitleFormat));
}

void AutotrackerToolbar::updateInfoLabel(const QDateTime &date) {
    const QTimeZone zone = TimeZone::current();
    const QDate today = Clock::now().toTimeZone(zone).date();
    const QDate last = date.addSecs(AutotrackerStore::availabilityWindowSeconds).toTimeZone(zone).date();
    const qint64 days = today.isValid() && last.isValid() ? today.daysTo(last) : 0;
    if (!m_store.canRecord()) {
        m_infoLabel->setText(autotrackerUnavailableText());
        return;
    }
    m_infoLabel->setText(localized("Only you can see the tracked activity.") + u'\n' +
                         stringWithFormat(localized("autotracker_available_days"), {QString::number(days)}));
}

void AutotrackerToolbar::updateSummary() {
    const QPointer<DataProvider> provider = m_store.provider();
    if (!provider) {
        return;
    }
    const AutotrackerStore::DaySummary &summary = m_store.daySummary();
    m_totalTimeWorked->setText(
        summary.totalSeconds == 0 ? QStringLiteral("-")
                                  : format(provider->durationFormat(), summary.totalSeconds, provider->numberFormat()));
    if (!summary.started) {
        m_timeStarted->setText(QStringLiteral("-"));
        m_timeFinished->setText(QStringLiteral("-"));
        return;
    }
    // Always on the 24-hour clock, whatever the user's time format.
    const QString pattern = QStringLiteral("HH:mm");
    m_timeStarted->setText(string(*summary.started, pattern, TimeZone::current()));
    if (summary.inProgress) {
        m_timeFinished->setText(localized("In progress"));
    } else if (summary.finished) {
        m_timeFinished->setText(string(*summary.finished, pattern, TimeZone::current()));
    } else {
        m_timeFinished->setText(localized("Something went wrong"));
    }
}

void AutotrackerToolbar::backOneDayButtonClicked() {
    if (const std::optional<QDateTime> day = dayBefore(m_store.currentlySelectedDay())) {
        m_store.showDay(*day);
    }
    m_store.track(DataAnalyticsEvent::calendarPrevious());
}

void AutotrackerToolbar::nextDayButtonClicked() {
    if (const std::optional<QDateTime> day = dayAfter(m_store.currentlySelectedDay())) {
        m_store.showDay(*day);
    }
    m_store.track(DataAnalyticsEvent::calendarNext());
}

void AutotrackerToolbar::todayButtonClicked() {
    m_store.showDay(Clock::now());
    m_store.track(DataAnalyticsEvent::calendarToday());
}

void AutotrackerToolbar::todayLabelClickAction() {
    if (m_datePickerPopover->isShown()) {
        m_datePickerPopover->close();
        return;
    }
    if (m_calendarJustClosed) {
        return;
    }
    if (DataProvider *provider = m_store.provider()) {
        // The account's week, as the list's weeks and totals count it.
        m_calendar->calendar()->setFirstDayOfWeek(qtDayOfWeek(provider->weekStart()));
    }
    QWidget *focus = QApplication::focusWidget();
    m_calendarOpener = focus && focus->window() == window() ? focus : nullptr;
    // The grid takes the keyboard as the calendar opens: the arrows move the day, Return picks it and Escape
    // closes the calendar.
    m_calendar->calendar()->setFocus(Qt::PopupFocusReason);
    m_datePickerPopover->showRelativeTo(m_todayLabel, Qt::BottomEdge);
    const QDateTime now = Clock::now();
    m_calendar->setDate(m_store.currentlySelectedDay());
    m_calendar->setMaxDate(now);
    m_calendar->setMinDate(now.addSecs(-AutotrackerStore::browsingWindowSeconds));
}

void AutotrackerToolbar::didSelectCalendarDate(const QDateTime &date, CalendarPopoverViewController *) {
    m_store.showDay(date);
    m_store.track(DataAnalyticsEvent::calendarSelectDate());
}

// Recording.

void AutotrackerToolbar::recordingButtonClicked() {
    const bool start = !m_store.isRecording();
    m_store.setRecording(start);
    m_store.track(start ? DataAnalyticsEvent::startAutotracker() : DataAnalyticsEvent::stopAutotracker());
    m_store.reloadDay();
}

void AutotrackerToolbar::showRecordingStopped() {
    m_recordingButton->update(ButtonWithHoverAutotrackerRecording::Config::startRecording());
}

void AutotrackerToolbar::showRecordingStarted() {
    m_recordingButton->update(ButtonWithHoverAutotrackerRecording::Config::recording());
}

void AutotrackerToolbar::updateRecordingButton() {
    // A switch that could only lie: it neither reads on nor can be turned on.
    const bool canRecord = m_store.canRecord();
    m_recordingButton->setEnabled(canRecord);
    m_recordingButton->setToolTip(canRecord ? QString() : autotrackerUnavailableText());
    if (m_store.isRecording()) {
        showRecordingStarted();
    } else {
        showRecordingStopped();
    }
}

int AutotrackerToolbar::recordingButtonWidth() const {
    return int(std::ceil(textWidth(localized("Start recording"), 12.0) + 20.0));
}

// The settings and help buttons.

void AutotrackerToolbar::setupSettingsButton() {
    // The symbol darkens while the pointer is over the button.
    m_autotrackerSettingsButton->setIcon(
        QIcon(controlTheme::symbol(QStringLiteral("gearshape"), controlTheme::secondaryLabel(), 18,
                                   m_autotrackerSettingsButton->devicePixelRatioF())));
    m_autotrackerSettingsButton->installEventFilter(this);
}

void AutotrackerToolbar::autotrackerSettingsButtonClicked() {
    if (m_shell.openAutotrackerPreferences) {
        m_shell.openAutotrackerPreferences();
    }
}

void AutotrackerToolbar::additionalInfoButtonClicked() {
    if (m_privacyInfoPopover->frame()->isShown()) {
        m_privacyInfoPopover->close();
    } else {
        m_privacyInfoPopover->show(m_additionalInfoButton, Qt::RightEdge);
    }
}

void AutotrackerToolbar::applyTheme() {
    const QColor text = controlTheme::label();
    for (QLabel *label : {m_todayLabel, m_totalTimeWorked, m_timeStarted, m_timeFinished}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    const QColor secondary = controlTheme::secondaryLabel();
    for (QLabel *label : std::as_const(m_captions)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, secondary);
        label->setPalette(palette);
    }
    const qreal ratio = devicePixelRatioF();
    m_backOneDayButton->setIcon(backArrowIcon());
    m_nextDayButton->setIcon(forwardArrowIcon());
    m_additionalInfoButton->setIcon(QIcon(controlTheme::symbol(QStringLiteral("info.circle"), secondary, 14, ratio)));
    m_autotrackerSettingsButton->setIcon(QIcon(controlTheme::symbol(
        QStringLiteral("gearshape"), m_autotrackerSettingsButton->underMouse() ? controlTheme::label() : secondary, 18,
        ratio)));
    QPalette info = m_infoLabel->palette();
    info.setColor(QPalette::WindowText, secondary);
    m_infoLabel->setPalette(info);
    updateRecordingButton();
    m_daySwitcherBox->update();
    update();
}

} // namespace hv
