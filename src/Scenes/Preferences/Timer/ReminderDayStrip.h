#pragma once

#include "ExtensionsAndHelpers/DayOfTheWeek.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <set>

namespace hv {

// The row of weekday cells of the reminder settings, in the order given: a white strip with rounded corners,
// each cell a button with a thin divider before its label; a chosen day is filled with the highlight colour.
// A click asks for the day to be switched; the owner decides and shows the outcome with setSelected().
class ReminderDayStrip : public QWidget {
    Q_OBJECT
public:
    explicit ReminderDayStrip(const QList<DayOfTheWeek> &days, QWidget *parent = nullptr);

    void setSelected(const std::set<DayOfTheWeek> &days);
    // The cells from left to right.
    const QList<QAbstractButton *> &cells() const { return m_cells; }
    QAbstractButton *cell(DayOfTheWeek day) const;

signals:
    void dayClicked(DayOfTheWeek day);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<DayOfTheWeek> m_days;
    QList<QAbstractButton *> m_cells;
};

// The label key of a weekday's short name.
QString weekdayAbbreviationKey(DayOfTheWeek day);

} // namespace hv
