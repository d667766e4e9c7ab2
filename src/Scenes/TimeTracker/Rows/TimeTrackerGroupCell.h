#pragma once

#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"
#include "Scenes/TimeTracker/TimeTrackerViewItems.h"

#include <QWidget>

namespace hv {

class TimeTrackerGroupHeader;

// The row of one group of like entries of a day. Its header shows the group's first entry (description, marks,
// duration, project label, time range) with the continue button and more menu; a group of several shows their
// count and either two stacked cards under it (collapsed) or one child row per entry (expanded), all inside one
// outline. The row owns no expansion: the screen passes isExpanded and builds the row again when it flips.
class TimeTrackerGroupCell : public QWidget {
    Q_OBJECT
public:
    using Group = TimeTrackerViewItems::Group;

    struct Config {
        // The entry the header shows: the group's first.
        TimeEntry entry{};
        Group group{TimeEntry()};
        // Already formatted: the group's total for several entries.
        QString duration{};
        bool isExpanded = false;
        bool isSynchronised = true;
        // "Split" is offered only for a group of one entry.
        TimeTrackerRowOptions options{};
        // Builds the child row of an entry of the expanded group; the group row takes it over.
        std::function<QWidget *(const TimeEntry &)> cell{};
        std::function<QString()> noProjectLabel{};
        TimeTrackerRowActions actions{};
    };

    static constexpr int collapsedExtension = 12;

    explicit TimeTrackerGroupCell(Config config, QWidget *parent = nullptr);

    // The row's key in the list, and how the screen remembers the expanded groups.
    const QString &id() const { return m_config.group.id(); }
    const Config &config() const { return m_config; }
    bool hasMultipleEntries() const { return m_config.group.hasMultipleEntries(); }
    bool isCollapsed() const { return hasMultipleEntries() && !m_config.isExpanded; }
    // The running entry's tick: repaints the duration alone.
    void setDuration(const QString &duration);

    TimeTrackerGroupHeader *header() const { return m_header; }
    const QList<QWidget *> &childRows() const { return m_childRows; }

    // The texts of the header, as the row builds them.
    static QString descriptionText(const TimeEntry &entry);
    static QString labelText(const TimeEntry &entry, const QString &noProjectLabel);
    static QString timeRangeText(const TimeEntry &entry, const Group &group, const TimeTrackerRowOptions &options);
    QString timeRangeText() const;

signals:
    void actionRequested(TimeTrackerRowAction action, const TimeEntry &entry);
    // A click on the header: the screen opens the entry of a single group and flips a group of several.
    void clicked(const TimeEntry &entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Config m_config;
    TimeTrackerGroupHeader *m_header = nullptr;
    QList<QWidget *> m_childRows;
    QWidget *m_outline = nullptr;
};

// The header of a group row; the pointer over it (and only there) is the row's hover.
class TimeTrackerGroupHeader : public TimeTrackerRowSurface {
    Q_OBJECT
public:
    // Between the description and the marks or duration after it, so that a cut description never runs into them.
    static constexpr int descriptionSpacing = 8;

    TimeTrackerGroupHeader(const TimeTrackerGroupCell::Config &config, const QString &timeRange,
                           QWidget *parent = nullptr);

    TimeTrackerRowControls *controls() const { return m_controls; }
    TimeTrackerRowText *description() const { return m_description; }
    TimeTrackerRowText *label() const { return m_label; }
    TimeTrackerRowText *timeRange() const { return m_timeRange; }
    // The count badge of a group of several; none for one entry.
    QWidget *countBadge() const { return m_count; }

private:
    QWidget *makeSecondLine(const TimeTrackerGroupCell::Config &config, const QString &timeRange);

    TimeTrackerRowControls *m_controls = nullptr;
    TimeTrackerRowText *m_description = nullptr;
    TimeTrackerRowText *m_label = nullptr;
    TimeTrackerRowText *m_timeRange = nullptr;
    QWidget *m_count = nullptr;
};

} // namespace hv
