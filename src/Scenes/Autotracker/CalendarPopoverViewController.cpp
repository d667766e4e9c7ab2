#include "Scenes/Autotracker/CalendarPopoverViewController.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace hv {

namespace {

QDate localDay(const QDateTime &date) {
    return date.toTimeZone(TimeZone::current()).date();
}

} // namespace

CalendarPopoverViewController::CalendarPopoverViewController(QWidget *parent)
    : QWidget(parent), m_calendar(new QCalendarWidget(this)), m_dateValue(Clock::now()) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_calendar);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setGridVisible(false);
    m_calendar->setFont(controlTheme::systemFont(11));
    m_calendar->setFixedSize(260, 200);
    m_unlimitedMinimum = m_calendar->minimumDate();
    m_unlimitedMaximum = m_calendar->maximumDate();
    m_calendar->setSelectedDate(localDay(m_dateValue));
    connect(m_calendar, &QCalendarWidget::clicked, this, [this] { calendarClicked(); });
    connect(m_calendar, &QCalendarWidget::activated, this, [this] { calendarClicked(); });
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this] { markUnavailableDays(); });
    NotificationCenter::defaultCenter().replaceObserver(this, NotificationName::themeChanged,
                                                        [this](const Notification &) { changeTheme(); });
    changeTheme();
}

void CalendarPopoverViewController::setDate(const QDateTime &date) {
    m_dateValue = date;
    m_calendar->setSelectedDate(localDay(date));
}

void CalendarPopoverViewController::setMaxDate(const std::optional<QDateTime> &date) {
    m_calendar->setMaximumDate(date ? localDay(*date) : m_unlimitedMaximum);
    markUnavailableDays();
}

void CalendarPopoverViewController::setMinDate(const std::optional<QDateTime> &date) {
    m_calendar->setMinimumDate(date ? localDay(*date) : m_unlimitedMinimum);
    markUnavailableDays();
}

void CalendarPopoverViewController::markUnavailableDays() {
    // The calendar refuses days outside its limits but draws them like the others: they are dimmed here, on the
    // six weeks the page can show around its month.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat unavailable;
    unavailable.setForeground(controlTheme::tertiaryLabel());
    const QDate first(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    for (QDate day = first.addDays(-7); day < first.addMonths(1).addDays(14); day = day.addDays(1)) {
        if (day < m_calendar->minimumDate() || day > m_calendar->maximumDate()) {
            m_calendar->setDateTextFormat(day, unavailable);
        }
    }
}

void CalendarPopoverViewController::calendarClicked() {
    CalendarPopoverProtocol *receiver = delegate();
    if (!receiver) {
        return;
    }
    const QTime time = m_dateValue.toTimeZone(TimeZone::current()).time();
    m_dateValue = QDateTime(m_calendar->selectedDate(), time, TimeZone::current()).toUTC();
    receiver->didSelectCalendarDate(m_dateValue, this);
}

void CalendarPopoverViewController::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    changeTheme();
}

void CalendarPopoverViewController::changeTheme() {
    const QColor background = controlTheme::popoverBackground();
    QPalette palette = controlTheme::palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button}) {
        palette.setColor(role, background);
    }
    palette.setColor(QPalette::ButtonText, controlTheme::label());
    palette.setColor(QPalette::Active, QPalette::Text, controlTheme::label());
    palette.setColor(QPalette::Inactive, QPalette::Text, controlTheme::label());
    // The days of the months before and after the shown one.
    palette.setColor(QPalette::Disabled, QPalette::Text, controlTheme::tertiaryLabel());
    m_calendar->setPalette(palette);
    QTextCharFormat weekend;
    weekend.setForeground(controlTheme::label());
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat header;
    header.setForeground(controlTheme::secondaryLabel());
    header.setBackground(background);
    m_calendar->setHeaderTextFormat(header);
    if (auto *bar = m_calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))) {
        // The bar is drawn in the highlight colours, which the chosen day keeps.
        QPalette quiet = palette;
        quiet.setColor(QPalette::Highlight, background);
        quiet.setColor(QPalette::HighlightedText, controlTheme::label());
        bar->setAutoFillBackground(true);
        bar->setPalette(quiet);
        for (QToolButton *button : bar->findChildren<QToolButton *>()) {
            button->setPalette(quiet);
            button->setAutoRaise(true);
        }
    }
    const QPixmap next =
        controlTheme::symbol(QStringLiteral("chevron.right"), controlTheme::secondaryLabel(), 12, devicePixelRatioF());
    const QPixmap previous = next.transformed(QTransform().scale(-1, 1));
    for (const auto &[name, image] :
         {std::pair{"qt_calendar_prevmonth", previous}, std::pair{"qt_calendar_nextmonth", next}}) {
        if (auto *button = m_calendar->findChild<QToolButton *>(QString::fromLatin1(name))) {
            button->setIcon(QIcon(image));
        }
    }
    markUnavailableDays();
}

} // namespace hv
