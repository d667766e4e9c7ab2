#pragma once

#include "Models/TimeEntry.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace hv {

class DataProvider;

// The state of the sheet that cuts one entry in two at a whole minute. The split point only ever takes whole
// minutes at least one minute away from both ends of the entry; an entry too short for that has the one point
// nearest its middle. A running entry is cut as it stood when the sheet opened. Main thread only.
class TimeEntrySplitModel : public QObject {
    Q_OBJECT
public:
    using OnSuccess = std::function<void(const QList<TimeEntry> &)>;

    TimeEntrySplitModel(DataProvider &provider, TimeEntry entry, OnSuccess onSuccess, std::function<void()> onDismiss,
                        QObject *parent = nullptr);

    // Instants as seconds since 1 January 2001 UTC, a whole minute, so whole minutes are multiples of 60.
    static double referenceSeconds(const QDateTime &date);
    static QDateTime fromReferenceSeconds(double seconds);

    const TimeEntry &entry() const { return m_entry; }
    const QDateTime &end() const { return m_end; }
    const QDateTime &splitAtDate() const { return m_splitAtDate; }
    QDateTime lowerBound() const { return fromReferenceSeconds(m_lower); }
    QDateTime upperBound() const { return fromReferenceSeconds(m_upper); }
    qint64 totalDaysDifference() const { return m_totalDaysDifference; }
    bool isLoading() const { return m_isLoading; }

    // The entry's own zone in the aggregated time view, else the current one.
    QTimeZone displayTimeZone() const;
    // 24-hour times in the display zone, whatever the user's preference.
    QString timeText() const;
    QString startText() const;
    QString endText() const;
    // "+1" for an entry that ends on the next day; none within one day.
    std::optional<QString> dayMark() const;

    // A typed time: on the start's day, else on the next day, whichever lies within the bounds; any other text is
    // ignored.
    void setTimeText(const QString &text);
    // One minute later or earlier; nothing past a bound.
    void increment();
    void decrement();
    // The slider runs over the whole entry; a value is brought to the nearest whole minute within the bounds.
    double sliderMinimum() const { return referenceSeconds(m_entry.start); }
    double sliderMaximum() const { return referenceSeconds(m_end); }
    double sliderValue() const { return referenceSeconds(m_splitAtDate); }
    void setSliderValue(double seconds);

    // Asks the provider to split at the current point; on success reports the parts and then asks to be closed,
    // on failure shows the service's error and stays. A second save while one runs is refused.
    void save();
    QCoro::Task<> performSave();

signals:
    void splitAtDateChanged();
    void isLoadingChanged();

private:
    void setSplitAt(double seconds);
    void setLoading(bool loading);
    bool withinBounds(const QDateTime &date) const;

    QPointer<DataProvider> m_provider;
    TimeEntry m_entry;
    OnSuccess m_onSuccess;
    std::function<void()> m_onDismiss;
    QTimeZone m_calendar;
    QDateTime m_end;
    double m_lower = 0;
    double m_upper = 0;
    QDateTime m_splitAtDate;
    qint64 m_totalDaysDifference = 0;
    bool m_isLoading = false;
};

} // namespace hv
