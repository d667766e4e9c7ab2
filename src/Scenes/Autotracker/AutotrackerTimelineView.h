#pragma once

#include "Scenes/Autotracker/HoverableBox.h"
#include "Scenes/Autotracker/TimelineItemView.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <optional>
#include <set>

class QLabel;

namespace hv {

class AutotrackerHoverPopoverViewController;
class AutotrackerStore;

// The day timeline of the tracker's window: one box per tracked span of five minutes or more, 0.8 points a
// minute from midnight, the hours where a span starts or ends highlighted, a popover over the box under the
// pointer. The day keeps 48 points an hour; a window narrower than the day scrolls it. Draws the store's items
// and redraws when they change.
class AutotrackerTimelineView : public QScrollArea, public TimelineItemViewProtocol {
    Q_OBJECT
public:
    // The hours of the day timeline, "00" to "23".
    enum class Hours {
        h0,
        h1,
        h2,
        h3,
        h4,
        h5,
        h6,
        h7,
        h8,
        h9,
        h10,
        h11,
        h12,
        h13,
        h14,
        h15,
        h16,
        h17,
        h18,
        h19,
        h20,
        h21,
        h22,
        h23
    };
    // The hour of an exact two-digit text, or none.
    static std::optional<Hours> hoursFromRaw(const QString &text);
    // The day timeline's room on either side, and the width that shows the whole day with it.
    static constexpr int timelineMargin = 20;
    static constexpr int wholeDayWidth = HoverableBox::dayWidth + 2 * timelineMargin;

    explicit AutotrackerTimelineView(AutotrackerStore &store, QWidget *parent = nullptr);
    ~AutotrackerTimelineView() override;

    // Once the timeline has its place in the window: the hover popover and the strip's usage event.
    void setup();

    void reloadTimeline();
    void removeTimelineItemViews();
    void updateHourLabels();
    void applyTheme();

    const QList<QPointer<TimelineItemView>> &timelineData() const { return m_timelineData; }
    const std::set<Hours> &workedInHours() const { return m_workedInHours; }
    HoverableBox *timelineBox() const { return m_timelineBox; }
    const QList<QLabel *> &hourLabels() const { return m_hourLabels; }
    AutotrackerHoverPopoverViewController *timelinePopover() const { return m_timelinePopover; }

    void timelineItemMouseEntered(const QString &itemId) override;
    void timelineItemMouseExited(const QString &itemId) override;
    void timelineItemClicked(const QString &itemId) override;

signals:
    // A box was clicked: the window shows its item's row.
    void itemClicked(const QString &itemId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitTimelineHeight();
    void addTimelineItemIfEligible(const AutotrackerItem &item);
    void addTimelineItem(const AutotrackerItem &item);
    void toggleTimelinePopover(TimelineItemView *box);
    void showTimelinePopover(TimelineItemView *box);
    bool timelinePopoverShows(const QString &itemId) const;

    AutotrackerStore &m_store;
    HoverableBox *m_timelineBox = nullptr;
    QList<QLabel *> m_hourLabels;
    AutotrackerHoverPopoverViewController *m_timelinePopover = nullptr;
    QList<QPointer<TimelineItemView>> m_timelineData;
    std::set<Hours> m_workedInHours;
};

} // namespace hv
