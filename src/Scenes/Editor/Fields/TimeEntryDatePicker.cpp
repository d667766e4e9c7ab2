#include "Scenes/Editor/Fields/TimeEntryDatePicker.h"

#include "ExtensionsAndHelpers/Extensions/Calendar.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <QTransform>

namespace hv {

namespace {

constexpr qreal symbolSize = 14;
constexpr int fieldHeight = 22;

// The calendar in the colours of the popover: no weekend colours, a quiet header and navigation, our chevrons.
void styleCalendar(QCalendarWidget *calendar) {
    QTextCharFormat days;
    days.setForeground(controlTheme::label());
    calendar->setWeekdayTextFormat(Qt::Saturday, days);
    calendar->setWeekdayTextFormat(Qt::Sunday, days);
    QTextCharFormat header;
    header.setForeground(controlTheme::secondaryLabel());
    header.setBackground(controlTheme::popoverBackground());
    calendar->setHeaderTextFormat(header);
    QPalette palette = controlTheme::palette();
    palette.setColor(QPalette::Base, controlTheme::popoverBackground());
    palette.setColor(QPalette::AlternateBase, controlTheme::popoverBackground());
    palette.setColor(QPalette::Window, controlTheme::popoverBackground());
    palette.setColor(QPalette::Button, controlTheme::popoverBackground());
    palette.setColor(QPalette::ButtonText, controlTheme::label());
    calendar->setPalette(palette);
    if (auto *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))) {
        // The bar is drawn in the highlight colours, which the chosen day keeps.
        QPalette quiet = palette;
        quiet.setColor(QPalette::Highlight, controlTheme::popoverBackground());
        quiet.setColor(QPalette::HighlightedText, controlTheme::label());
        bar->setAutoFillBackground(true);
        bar->setPalette(quiet);
        for (QToolButton *button : bar->findChildren<QToolButton *>()) {
            button->setPalette(quiet);
        }
    }
    const QPixmap next = controlTheme::symbol(QStringLiteral("chevron.right"), controlTheme::secondaryLabel(), 12,
                                              calendar->devicePixelRatioF());
    const QPixmap previous = next.transformed(QTransform().scale(-1, 1));
    for (const auto &[name, image] :
         {std::pair{"qt_calendar_prevmonth", previous}, std::pair{"qt_calendar_nextmonth", next}}) {
        if (auto *button = calendar->findChild<QToolButton *>(QString::fromLatin1(name))) {
            button->setIcon(QIcon(image));
            button->setAutoRaise(true);
            button->setFixedWidth(18);
        }
    }
    // The month and the year read whole in the popover's narrow width: no menu arrow beside the month, which opens
    // its menu all the same.
    for (const char *name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        if (auto *button = calendar->findChild<QToolButton *>(QString::fromLatin1(name))) {
            button->setFont(controlTheme::systemFont(10, QFont::DemiBold));
            button->setAutoRaise(true);
            button->setStyleSheet(QStringLiteral("QToolButton { padding: 0 1px; } "
                                                 "QToolButton::menu-indicator { image: none; width: 0; }"));
        }
    }
}

// The seven day columns share the calendar's width. The grid's columns would otherwise be no narrower than the
// widest glyph of the font, wider than a seventh of the calendar, and the grid would scroll a weekday out of sight
// (the one before the picked day, for a day late in the week).
void fitDaysToWidth(QCalendarWidget *calendar) {
    auto *grid = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!grid) {
        return;
    }
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace

TimeEntryDatePicker::TimeEntryDatePicker(Binding<QDateTime> date, std::optional<QDateTime> lowerBound,
                                         QTimeZone timeZone, QWidget *parent)
    : QWidget(parent), m_date(std::move(date)), m_lowerBound(std::move(lowerBound)), m_timeZone(std::move(timeZone)),
      m_weekStart(QLocale().firstDayOfWeek()) {
    m_field = new QDateEdit(this);
    m_field->setFrame(false);
    m_field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_field->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    m_field->setFont(controlTheme::systemFont(13));
    m_field->installEventFilter(this);
    // Clicks land on the line edit inside the date control.
    if (auto *edit = m_field->findChild<QLineEdit *>()) {
        edit->installEventFilter(this);
    }
    connect(m_field, &QDateEdit::dateChanged, this, &TimeEntryDatePicker::dateChanged);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalInset, 0, horizontalInset + int(symbolSize) + horizontalInset, 0);
    layout->setSpacing(0);
    layout->addWidget(m_field, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    controlTheme::follow(this, [this] {
        QPalette transparentBase = m_field->palette();
        transparentBase.setColor(QPalette::Base, Qt::transparent);
        m_field->setPalette(transparentBase);
    });
    reload();
}

TimeEntryDatePicker::~TimeEntryDatePicker() {
    if (m_popover) {
        m_popover->disconnect(this);
        delete m_popover;
    }
}

void TimeEntryDatePicker::configure(std::optional<QDateTime> lowerBound, QTimeZone timeZone) {
    m_lowerBound = std::move(lowerBound);
    m_timeZone = std::move(timeZone);
    reload();
}

void TimeEntryDatePicker::setAccountFormats(DateFormat format, DayOfTheWeek weekStart) {
    // The account's patterns use only day, month and year letters, which read the same to Qt.
    m_field->setDisplayFormat(dateFormat(format));
    m_weekStart = qtDayOfWeek(weekStart);
    if (m_calendar) {
        m_calendar->setFirstDayOfWeek(m_weekStart);
    }
    updateGeometry();
}

void TimeEntryDatePicker::reload() {
    applyTo(m_field);
    if (m_calendar) {
        applyTo(m_calendar);
    }
}

QDate TimeEntryDatePicker::shownDay() const {
    return m_date.get().toTimeZone(m_timeZone).date();
}

std::optional<QDate> TimeEntryDatePicker::minimumDay() const {
    if (!m_lowerBound) {
        return std::nullopt;
    }
    return m_lowerBound->toTimeZone(m_timeZone).date();
}

void TimeEntryDatePicker::applyTo(QDateEdit *picker) {
    const QScopedValueRollback updating(m_updating, true);
    if (const auto minimum = minimumDay()) {
        picker->setMinimumDate(*minimum);
    } else {
        picker->clearMinimumDate();
    }
    picker->setDate(shownDay());
}

void TimeEntryDatePicker::applyTo(QCalendarWidget *picker) {
    const QScopedValueRollback updating(m_updating, true);
    const std::optional<QDate> minimum = minimumDay();
    picker->setMinimumDate(minimum.value_or(m_field->minimumDate()));
    // The days before the bound are shown dimmed, as days that cannot be picked.
    picker->setDateTextFormat(QDate(), QTextCharFormat());
    if (minimum) {
        QTextCharFormat unavailable;
        unavailable.setForeground(controlTheme::placeholderText());
        for (QDate day = minimum->addDays(-42); day < *minimum; day = day.addDays(1)) {
            picker->setDateTextFormat(day, unavailable);
        }
    }
    picker->setSelectedDate(shownDay());
}

void TimeEntryDatePicker::dateChanged(QDate day) {
    if (m_updating || !day.isValid()) {
        return;
    }
    const QDateTime current = m_date.get();
    const std::optional<QDateTime> moved =
        date(m_timeZone, QDateTime(day, QTime(12, 0), m_timeZone), current.addMSecs(-current.time().msec()));
    if (!moved) {
        return;
    }
    m_date.set(moved->addMSecs(current.time().msec()));
    reload();
}

void TimeEntryDatePicker::togglePopover() {
    if (m_popover) {
        m_popover->close();
        return;
    }
    auto *calendar = new QCalendarWidget;
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setGridVisible(false);
    calendar->setFont(controlTheme::systemFont(10));
    calendar->setFixedWidth(calendarWidth);
    calendar->setFirstDayOfWeek(m_weekStart);
    styleCalendar(calendar);
    fitDaysToWidth(calendar);
    connect(calendar, &QCalendarWidget::selectionChanged, this,
            [this, calendar] { dateChanged(calendar->selectedDate()); });
    m_calendar = calendar;
    m_popover = new PopoverFrame(calendar);
    connect(m_popover, &PopoverFrame::closed, this, [this, frame = m_popover] {
        if (frame) {
            frame->deleteLater();
        }
        m_popover = nullptr;
        m_calendar = nullptr;
        // The calendar borrowed the field's keyboard: the field has it back, wherever the popover was opened from.
        if (m_field->isVisible() && m_field->isEnabled()) {
            m_field->setFocus(Qt::PopupFocusReason);
        }
        // The click that closed the popover reaches the field next; it must not open it again.
        m_justClosed = true;
        QTimer::singleShot(0, this, [this] { m_justClosed = false; });
    });
    applyTo(calendar);
    // The grid takes the keyboard as the popover opens: the arrows move the day and Escape closes it.
    calendar->setFocus(Qt::PopupFocusReason);
    m_popover->showRelativeTo(this, Qt::BottomEdge);
}

bool TimeEntryDatePicker::isPopoverShown() const {
    return m_popover && m_popover->isShown();
}

QSize TimeEntryDatePicker::sizeHint() const {
    return {m_field->sizeHint().width() + 3 * horizontalInset + int(symbolSize), fieldHeight};
}

bool TimeEntryDatePicker::eventFilter(QObject *watched, QEvent *event) {
    const bool inField = watched == m_field || watched->parent() == m_field;
    if (inField && event->type() == QEvent::MouseButtonPress && isEnabled() && !m_justClosed) {
        togglePopover();
    }
    if (inField && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void TimeEntryDatePicker::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && !m_justClosed) {
        togglePopover();
    }
    QWidget::mousePressEvent(event);
}

void TimeEntryDatePicker::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRectF bezel(0, (height() - fieldHeight) / 2.0, width(), fieldHeight);
    controlTheme::paintFieldBezel(painter, bezel, 5, m_field->hasFocus(), isEnabled());
    const QPixmap symbol = controlTheme::symbol(QStringLiteral("calendar"), controlTheme::secondaryLabel(), symbolSize,
                                                devicePixelRatioF());
    painter.setOpacity(symbolOpacity());
    painter.drawPixmap(QPointF(width() - horizontalInset - symbolSize, bezel.center().y() - symbolSize / 2), symbol);
}

} // namespace hv
