#pragma once

#include "Models/DurationFormat.h"
#include "Models/NumberFormat.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace hv {

// The read-only duration of an entry without an end: the time from its start until now, in the workspace's
// formats. It takes neither focus nor typing. The number shown is its own: computed when the field is made and
// when the start changes, and, while the entry is the one running now, again on every tick of the running timer.
class TimeEntryDurationView : public VersionedTextField {
    Q_OBJECT
public:
    // What the editor hands over at each redraw.
    struct Input {
        QString itemId = {};
        QDateTime start = {};
        std::optional<double> duration = {};
        std::optional<QString> runningEntryId = {};
        DurationFormat durationFormat = DurationFormat::full;
        NumberFormat numberFormat = NumberFormat::commaPeriod;
    };

    explicit TimeEntryDurationView(Input input, QWidget *parent = nullptr);

    // A redraw of the editor: a new start is counted from at once; the formats show at once.
    void setInput(Input input);

    double duration() const { return m_duration; }
    // Whether the field follows the running timer's ticks.
    bool isLive() const;

    // The item's duration, or the seconds from its start until now (negative for a start ahead of now).
    static double currentDuration(const QDateTime &start, const std::optional<double> &duration);

private:
    void recompute();
    void follow();
    void showDuration();

    Input m_input;
    double m_duration = 0;
};

} // namespace hv
