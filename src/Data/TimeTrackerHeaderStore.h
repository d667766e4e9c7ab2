#pragma once

#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Models/PresentationTimeInterval.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace hv {

// The main list's header totals of one session: the reporting period, the tracked seconds of each period (by
// the "yyyy-MM-dd" of its first day) and of each day. The data provider is the only writer. Every assignment is
// announced, also of an equal value, and written to the defaults at once, so the next start shows the last
// totals before its first page arrives.
class TimeTrackerHeaderStore : public QObject {
    Q_OBJECT

public:
    using DurationMap = QMap<QString, double>;

    static constexpr const char *presentationTimeIntervalKey = "presentationTimeInterval";
    static constexpr const char *periodDurationMapKey = "workDurationByDefinedPeriod";
    static constexpr const char *dayDurationMapKey = "loadedWorkDurationThroughDays";

    // Starts from the stored values, writing and announcing nothing: semi-monthly and empty maps where a value
    // is missing or unreadable.
    explicit TimeTrackerHeaderStore(UserDefaults &defaults, QObject *parent = nullptr);

    PresentationTimeInterval presentationTimeInterval() const { return m_presentationTimeInterval; }
    void setPresentationTimeInterval(PresentationTimeInterval interval);
    const DurationMap &periodDurationMap() const { return m_periodDurationMap; }
    void setPeriodDurationMap(DurationMap map);
    const DurationMap &dayDurationMap() const { return m_dayDurationMap; }
    void setDayDurationMap(DurationMap map);
    // Both maps, and the approval period where one is given, as one change: a page's load brings them together,
    // and each announcement rebuilds the whole list.
    void setTotals(DurationMap periods, DurationMap days,
                   std::optional<PresentationTimeInterval> interval = std::nullopt);

    // Removes the stored values at sign-out; the values in memory stay.
    void clearPersistedTotals();

signals:
    void changed();

private:
    DurationMap storedMap(const char *key) const;
    // A map that JSON cannot hold (a number that is not finite) removes its key.
    void storeMap(const DurationMap &map, const char *key);
    void keepInterval(PresentationTimeInterval interval);
    void keepPeriods(DurationMap map);
    void keepDays(DurationMap map);

    UserDefaults &m_defaults;
    PresentationTimeInterval m_presentationTimeInterval;
    DurationMap m_periodDurationMap;
    DurationMap m_dayDurationMap;
};

} // namespace hv
