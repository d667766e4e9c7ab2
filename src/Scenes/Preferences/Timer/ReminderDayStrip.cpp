/*
 * Draws a row of weekday buttons and reports clicks on them without changing the selection itself.
 * Painting is split: the strip lays down the white ground and the fill of chosen days, and the
 * cells, painted after their parent, add divider and label on top. The lists m_days and m_cells
 * run in parallel, so one index names a day and its button. A click goes out as dayClicked(), and
 * the cells change only when setSelected() is called with the chosen days.
 */
#include "Scenes/Preferences/Timer/ReminderDayStrip.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace hv {

namespace {

constexpr qreal cornerRadius = 5;
constexpr int cellInset = 2;
constexpr int dividerHeight = 12;

// One weekday: the divider, then the label centred in the rest. The strip paints the fill of a chosen day, so
// that the fill follows the strip's rounded corners.
class DayCell : public QAbstractButton {
public:
    DayCell(const QString &label, QWidget *parent) : QAbstractButton(parent) {
        setText(label);
        // Needed for setChecked(), which does nothing on a button that is not checkable; both
        // paint methods read isChecked().
        setCheckable(true);
        setFont(controlTheme::systemFont(13));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        // The leading 1 is the divider's width. A label 10 wide with a font height of 16 gives a
        // hint of 19 by 20; the fixed vertical policy holds the cell to that height, while the
        // width may grow.
        const QFontMetrics metrics(font());
        return {1 + metrics.horizontalAdvance(text()) + 8, metrics.height() + 2 * cellInset};
    }

protected:
    // The owner switches the day; the cell only reports the click.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        // The strip is white in both themes, so its divider and labels keep the light scheme's colours.
        painter.fillRect(QRectF(0, (height() - dividerHeight) / 2.0, 1, dividerHeight), QColor(0, 0, 0, 26));
        // White ink relies on the fill that the strip has painted behind a chosen cell.
        QColor ink = isChecked() ? QColor(Qt::white) : QColor(Qt::black);
        if (!isEnabled()) {
            ink.setAlphaF(0.35f);
        }
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect().adjusted(1, cellInset, 0, -cellInset), Qt::AlignCenter, text());
    }
};

} // namespace

QString weekdayAbbreviationKey(DayOfTheWeek day) {
    switch (day) {
    case DayOfTheWeek::monday:
        return QStringLiteral("weekday.abbreviation.monday");
    case DayOfTheWeek::tuesday:
        return QStringLiteral("weekday.abbreviation.tuesday");
    case DayOfTheWeek::wednesday:
        return QStringLiteral("weekday.abbreviation.wednesday");
    case DayOfTheWeek::thursday:
        return QStringLiteral("weekday.abbreviation.thursday");
    case DayOfTheWeek::friday:
        return QStringLiteral("weekday.abbreviation.friday");
    case DayOfTheWeek::saturday:
        return QStringLiteral("weekday.abbreviation.saturday");
    case DayOfTheWeek::sunday:
        return QStringLiteral("weekday.abbreviation.sunday");
    }
    // Reached only by a value that is none of the seven enumerators.
    return {};
}

ReminderDayStrip::ReminderDayStrip(const QList<DayOfTheWeek> &days, QWidget *parent) : QWidget(parent), m_days(days) {
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    for (const DayOfTheWeek day : days) {
        auto *cell = new DayCell(localized(weekdayAbbreviationKey(day)), this);
        // A reader says the day, not its letter.
        cell->setAccessibleName(QLocale().standaloneDayName(qtDayOfWeek(day), QLocale::LongFormat));
        // The day is captured by value, because the loop variable is gone by the time of the
        // click.
        connect(cell, &QAbstractButton::clicked, this, [this, day] { emit dayClicked(day); });
        line->addWidget(cell, 1);
        m_cells.append(cell);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    controlTheme::follow(this);
}

// Null for a day that the strip was not given, so callers must check the result.
QAbstractButton *ReminderDayStrip::cell(DayOfTheWeek day) const {
    const qsizetype at = m_days.indexOf(day);
    return at >= 0 ? m_cells.at(at) : nullptr;
}

// The set is the whole selection, not a change to it: a shown day missing from it is cleared, and
// a day the strip does not show is passed over.
void ReminderDayStrip::setSelected(const std::set<DayOfTheWeek> &days) {
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        m_cells.at(i)->setChecked(days.contains(m_days.at(i)));
    }
    update();
}

void ReminderDayStrip::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath strip;
    strip.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(strip, Qt::white);
    // The fills below are plain rectangles; without the clip a chosen first or last day would
    // square off the rounded corners.
    painter.setClipPath(strip);
    QColor fill = palette().color(QPalette::Highlight);
    if (!isEnabled()) {
        fill.setAlphaF(0.5f);
    }
    for (const QAbstractButton *cell : m_cells) {
        if (cell->isChecked()) {
            painter.fillRect(cell->geometry(), fill);
        }
    }
}

} // namespace hv
