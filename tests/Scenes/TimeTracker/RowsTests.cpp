#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/TimeTracker/Rows/TimeTrackerCellButtons.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerDayCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerGroupCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerItemCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerLoadMoreCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerPeriodCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"
#include "Scenes/TimeTracker/TimeTrackerTestEntries.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>

namespace hv::test {
namespace {

using Action = TimeTrackerRowAction;

// Entries at the current zone's wall-clock times, so the rows read them back as written.
TimeEntry entryAt(const char *id, const char *start, std::optional<int> minutes = 30) {
    TimeEntry made = trackedEntry(id, start, minutes, QTimeZone::systemTimeZone().id().constData());
    made.timeZone = QTimeZone::systemTimeZone();
    return made;
}

QStringList menuTitles(const QMenu &menu) {
    QStringList titles;
    for (const QAction *item : menu.actions()) {
        titles << item->text() + (item->isEnabled() ? "" : " (disabled)");
    }
    return titles;
}

void hover(QWidget *widget, bool inside) {
    if (inside) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

TEST(RowMoreMenu, OffersEveryActionDisabledWhenNotGivenAndSplitOnlyWhenAsked) {
    const std::function<void()> run = [] {};
    const struct {
        bool showSplit;
        bool withSplit;
        bool withOthers;
        QStringList titles;
    } cases[] = {
        {false, true, true, {"Continue", "Duplicate", "Delete"}},
        {true, false, true, {"Continue", "Duplicate", "Split (disabled)", "Delete"}},
        {true, true, true, {"Continue", "Duplicate", "Split", "Delete"}},
        {true, false, false, {"Continue (disabled)", "Duplicate (disabled)", "Split (disabled)", "Delete (disabled)"}},
    };
    for (const auto &c : cases) {
        const TimeTrackerCellMoreButton button(c.showSplit, c.withOthers ? run : nullptr, c.withOthers ? run : nullptr,
                                               c.withSplit ? run : nullptr, c.withOthers ? run : nullptr);
        const auto menu = button.makeMenu();
        EXPECT_EQ(menuTitles(*menu), c.titles);
        for (const QAction *item : menu->actions()) {
            const bool explained = item->text() == "Split" && !c.withSplit;
            EXPECT_EQ(item->toolTip() == "You can split only time entries longer than 2 minutes", explained)
                << item->text().toStdString();
        }
    }
}

TEST(RowMoreMenu, AChosenItemRunsItsOwnActionOnly) {
    QStringList ran;
    const TimeTrackerCellMoreButton button(
        true, [&] { ran << "continue"; }, [&] { ran << "duplicate"; }, [&] { ran << "split"; }, nullptr);
    const auto menu = button.makeMenu();
    for (QAction *item : menu->actions()) {
        item->trigger();
    }
    EXPECT_EQ(ran, QStringList({"continue", "duplicate", "split"}));
}

TEST(RowMarks, FollowTheEntryAndTheFlagsInTheirOrder) {
    TimeEntry all = entryAt("e1", "2026-03-10 09:05");
    all.billable = true;
    all.isLocked = true;
    all.type = TimeEntryType::holiday;
    for (const char *name : {"Design", "Review"}) {
        Tag tag;
        tag.name = QString::fromLatin1(name);
        all.tags.append(tag);
    }
    EXPECT_EQ(timeTrackerRowMarks(all, true, true, false),
              (QList<TimeTrackerRowMark>{{"entry-billable", ""},
                                         {"entry-tags", "Design, Review"},
                                         {"entry-locked", ""},
                                         {"entry-type-timeoff", "Holiday"},
                                         {"entry-unsynchronized", "", true}}));
    // Billable and locked need their flags; the other marks do not.
    EXPECT_EQ(timeTrackerRowMarks(all, false, false, true),
              (QList<TimeTrackerRowMark>{{"entry-tags", "Design, Review"}, {"entry-type-timeoff", "Holiday"}}));

    const struct {
        TimeEntryType type;
        std::optional<TimeTrackerRowMark> mark;
    } types[] = {
        {TimeEntryType::regularEntry, std::nullopt},
        {TimeEntryType::breakEntry, TimeTrackerRowMark{"entry-type-break", "Break"}},
        {TimeEntryType::timeOffEntry, TimeTrackerRowMark{"entry-type-timeoff", "Time off"}},
    };
    for (const auto &c : types) {
        TimeEntry typed = entryAt("e2", "2026-03-10 09:05");
        typed.type = c.type;
        EXPECT_EQ(timeTrackerRowMarks(typed, true, true, true),
                  c.mark ? QList<TimeTrackerRowMark>{*c.mark} : QList<TimeTrackerRowMark>{});
    }
}

TEST(RowTimeRange, ReadsTheClockOfTheFormatAndOfTheViewMode) {
    const TimeEntry morning = entryAt("e1", "2026-03-10 09:05", 85);
    const TimeEntry running = entryAt("e2", "2026-03-10 09:05", std::nullopt);
    const auto range = [](const TimeEntry &entry, TimeFormat format,
                          TimeViewMode mode = TimeViewMode::timeSensitiveView) {
        return TimeTrackerItemCell({.entry = entry, .options = {.timeFormat = format, .timeViewMode = mode}})
            .timeRangeText();
    };
    EXPECT_EQ(range(morning, TimeFormat::hour24), "09:05 - 10:30");
    EXPECT_EQ(range(morning, TimeFormat::hour12), "9:05 AM - 10:30 AM");
    EXPECT_EQ(range(running, TimeFormat::hour24), "09:05 - --");

    // Tracked at 09:05 in a zone seven hours off the current one.
    const QByteArray elsewhere = QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()) == 7 * 3600
                                     ? "Europe/London"
                                     : "Asia/Bangkok";
    const TimeEntry away = trackedEntry("e3", "2026-01-10 09:05", 30, elsewhere.constData());
    EXPECT_EQ(range(away, TimeFormat::hour24, TimeViewMode::aggregatedTimeView), "09:05 - 09:35");
    EXPECT_EQ(range(away, TimeFormat::hour24), string(TimeFormat::hour24, away.start, QTimeZone::systemTimeZone()) +
                                                   " - " +
                                                   string(TimeFormat::hour24, *away.end, QTimeZone::systemTimeZone()));
}

class Rows : public ControlsTest {
protected:
    // Shown with the pointer outside every row, wherever an earlier test left it.
    void show() {
        ControlsTest::show();
        for (TimeTrackerRowSurface *surface : window->findChildren<TimeTrackerRowSurface *>()) {
            hover(surface, false);
        }
    }
};

TEST_F(Rows, TheHoverSlotSwapsTheApprovalMarkForTheContinueButton) {
    TimeEntry approved = entryAt("e1", "2026-03-10 09:05");
    approved.approvalRequestId = "request-1";
    for (const bool canContinue : {true, false}) {
        auto *row = new TimeTrackerItemCell(
            {.entry = approved,
             .duration = "0:30:00",
             .actions = canContinue ? TimeTrackerRowActions(Action::continueEntry) : TimeTrackerRowActions()});
        layout->addWidget(row);
        show();
        QSignalSpy actions(row, &TimeTrackerItemCell::actionRequested);
        TimeTrackerRowControls *controls = row->controls();
        EXPECT_TRUE(controls->approvalMark()->isVisible());
        EXPECT_FALSE(controls->continueButton()->isVisible());

        hover(row, true);
        EXPECT_FALSE(controls->approvalMark()->isVisible());
        ASSERT_TRUE(controls->continueButton()->isVisible());
        EXPECT_EQ(controls->continueButton()->isEnabled(), canContinue);
        // The image stands out of the line above and below, centred on it, and makes no row taller.
        EXPECT_LT(controls->height(), TimeTrackerCellContinueButton::imageSide);
        EXPECT_EQ(controls->continueButton()->height(), TimeTrackerCellContinueButton::imageSide);
        EXPECT_EQ(controls->continueButton()->parentWidget(), row);
        EXPECT_NEAR(controls->continueButton()->geometry().center().y(), controls->geometry().center().y(), 1);
        QTest::mouseClick(controls->continueButton(), Qt::LeftButton);
        EXPECT_EQ(actions.size(), canContinue ? 1 : 0);

        hover(row, false);
        EXPECT_TRUE(controls->approvalMark()->isVisible());
        EXPECT_FALSE(controls->continueButton()->isVisible());
        delete row;
    }
}

TEST_F(Rows, AMarksToolTipShowsTheTagNamesAsWritten) {
    TimeEntry tagged = entryAt("e1", "2026-03-10 09:05");
    Tag tag;
    tag.name = QStringLiteral("<b>R&D</b>");
    tagged.tags = {tag};
    const TimeTrackerItemCell row({.entry = tagged, .duration = "0:30:00"});
    ASSERT_EQ(row.controls()->markLabels().size(), 1);
    EXPECT_EQ(row.controls()->markLabels().first()->toolTip(), "<p>&lt;b&gt;R&amp;D&lt;/b&gt;</p>");
}

TEST_F(Rows, AClickOutsideTheButtonsReportsTheEntry) {
    auto *row = new TimeTrackerItemCell({.entry = entryAt("e1", "2026-03-10 09:05"), .duration = "0:30:00"});
    layout->addWidget(row);
    show();
    QSignalSpy clicks(row, &TimeTrackerItemCell::clicked);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<TimeEntry>().id, "e1");
}

// The tick of a running entry must not repaint the whole row, only where its duration stands.
TEST_F(Rows, ANewDurationRepaintsOnlyTheDuration) {
    auto *row = new TimeTrackerItemCell({.entry = entryAt("e1", "2026-03-10 09:05", std::nullopt),
                                         .duration = "0:00:01",
                                         .actions = Action::continueEntry | Action::remove});
    layout->addWidget(row);
    show();
    QRegion repainted;
    struct Recorder : QObject {
        QRegion *region;
        explicit Recorder(QRegion *region) : region(region) {}
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Paint) {
                *region += static_cast<QPaintEvent *>(event)->region();
            }
            return false;
        }
    } recorder(&repainted);
    row->installEventFilter(&recorder);
    QCoreApplication::processEvents();
    repainted = QRegion();

    row->setDuration("0:00:02");
    QCoreApplication::processEvents();

    TimeTrackerRowText *duration = row->controls()->durationText();
    EXPECT_EQ(duration->text(), "0:00:02");
    const QRect where(duration->mapTo(row, QPoint(0, 0)), duration->size());
    EXPECT_FALSE(repainted.isEmpty());
    EXPECT_TRUE(QRegion(where).contains(repainted.boundingRect())) << "repainted more than the duration";
}

TimeTrackerGroupCell::Config groupOf(const QList<TimeEntry> &entries, bool expanded, QStringList *built = nullptr) {
    TimeTrackerGroupCell::Group group(entries.first());
    group.entries = entries;
    return {.entry = entries.first(),
            .group = group,
            .duration = "1:00:00",
            .isExpanded = expanded,
            .options = {.isTimeEntrySplitEnabled = true},
            .cell =
                [built](const TimeEntry &entry) {
                    if (built) {
                        *built << entry.id;
                    }
                    return new TimeTrackerItemCell({.entry = entry, .duration = "0:30:00"});
                },
            .noProjectLabel = [] { return QStringLiteral("No project"); },
            .actions = Action::continueEntry | Action::duplicate | Action::split | Action::remove};
}

TEST_F(Rows, AGroupShowsItsCountCardsOrChildrenByItsSizeAndExpansion) {
    const QList<TimeEntry> three = {entryAt("a", "2026-03-10 13:00", 60), entryAt("b", "2026-03-10 09:05", 30),
                                    entryAt("c", "2026-03-10 11:00", 45)};
    const struct {
        QList<TimeEntry> entries;
        bool expanded;
        bool badge;
        bool collapsed;
        QStringList children;
        QString range;
        bool split;
    } cases[] = {
        {{three.first()}, false, false, false, {}, "13:00 - 14:00", true},
        // A single entry never lists children, even when marked expanded.
        {{three.first()}, true, false, false, {}, "13:00 - 14:00", true},
        {three, false, true, true, {}, "09:05 - 14:00", false},
        {three, true, true, false, {"a", "b", "c"}, "09:05 - 14:00", false},
    };
    for (const auto &c : cases) {
        QStringList built;
        TimeTrackerGroupCell row(groupOf(c.entries, c.expanded, &built));
        EXPECT_EQ(row.header()->countBadge() != nullptr, c.badge);
        EXPECT_EQ(row.isCollapsed(), c.collapsed);
        EXPECT_EQ(row.layout()->contentsMargins().bottom(), c.collapsed ? 12 : 0);
        EXPECT_EQ(built, c.children);
        EXPECT_EQ(row.childRows().size(), c.children.size());
        EXPECT_EQ(row.header()->timeRange()->text(), c.range);
        const auto menu = row.header()->controls()->moreButton()->makeMenu();
        EXPECT_EQ(menuTitles(*menu).contains("Split"), c.split);
    }
}

// A description cut short ends 8 points before what follows it, marks or none: "…review00:00:25" read as one.
TEST_F(Rows, ACutDescriptionStopsShortOfTheMarksAndTheDuration) {
    for (const bool billable : {false, true}) {
        TimeEntry entry = entryAt("e1", "2026-03-10 09:05");
        entry.description = QStringLiteral("A description far longer than the row has room for, up to the review");
        entry.billable = billable;
        TimeTrackerGroupCell::Config config = groupOf({entry}, false);
        config.options.isBillableEnabled = true;
        auto *row = new TimeTrackerGroupCell(config);
        row->setFixedWidth(300);
        layout->addWidget(row);
        show();
        const TimeTrackerGroupHeader *header = row->header();
        const QRect description = header->description()->geometry();
        EXPECT_GT(header->description()->fontMetrics().horizontalAdvance(entry.description.value()),
                  description.width())
            << "cut, with billable " << billable;
        EXPECT_EQ(header->controls()->geometry().left() - description.right() - 1, 8) << "billable " << billable;
        delete row;
    }
}

TEST_F(Rows, TheGroupHeaderLabelsFallBackWhereDataIsMissing) {
    Client acme;
    acme.name = "ACME";
    Project website;
    website.name = "Website";
    website.client = acme;
    Project::Task design;
    design.name = "Design";
    Project::Task blank;
    blank.name = "   ";
    Project nameless;
    Project clientWithoutName = website;
    clientWithoutName.client->name = " ";

    const struct {
        std::optional<Project> project;
        std::optional<Project::Task> task;
        const char *label;
    } labels[] = {
        {website, design, "Website: Design - ACME"},  {std::nullopt, std::nullopt, "No project"},
        {std::nullopt, design, "No project: Design"}, {nameless, std::nullopt, "No project"},
        {website, blank, "Website - ACME"},           {clientWithoutName, design, "Website: Design"},
    };
    for (const auto &c : labels) {
        TimeEntry entry = entryAt("e1", "2026-03-10 09:05");
        entry.project = c.project;
        entry.task = c.task;
        EXPECT_EQ(TimeTrackerGroupCell::labelText(entry, "No project"), c.label);
    }

    const struct {
        std::optional<QString> description;
        const char *shown;
    } descriptions[] = {
        {std::nullopt, "(no description)"},
        {" \n\t ", "(no description)"},
        {"  Planning  ", "Planning"},
    };
    for (const auto &c : descriptions) {
        TimeEntry entry = entryAt("e1", "2026-03-10 09:05");
        entry.description = c.description;
        EXPECT_EQ(TimeTrackerGroupCell::descriptionText(entry), c.shown);
    }
}

TEST_F(Rows, OnlyTheGroupHeaderHoversAndReportsClicksAndActions) {
    const QList<TimeEntry> two = {entryAt("a", "2026-03-10 13:00", 60), entryAt("b", "2026-03-10 09:05", 30)};
    auto *row = new TimeTrackerGroupCell(groupOf(two, true));
    layout->addWidget(row);
    show();
    QSignalSpy clicks(row, &TimeTrackerGroupCell::clicked);
    QSignalSpy actions(row, &TimeTrackerGroupCell::actionRequested);

    hover(row->childRows().first(), true);
    EXPECT_FALSE(row->header()->isHovering());
    hover(row->header(), true);
    EXPECT_TRUE(row->header()->isHovering());
    QTest::mouseClick(row->header()->controls()->continueButton(), Qt::LeftButton);
    QTest::mouseClick(row->header(), Qt::LeftButton, {}, QPoint(20, 20));

    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].value<TimeTrackerRowAction>(), Action::continueEntry);
    EXPECT_EQ(actions[0][1].value<TimeEntry>().id, "a");
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<TimeEntry>().id, "a");
}

TEST_F(Rows, HeadingsShowTheirTextsAsGivenWithTheirSpacing) {
    const TimeTrackerDayCell first("TODAY", "2:30:00", true);
    const TimeTrackerDayCell later("MON, 09 MAR", "1:00:00", false);
    EXPECT_EQ(first.periodText()->text(), "TODAY");
    EXPECT_EQ(first.timeText()->text(), "2:30:00");
    EXPECT_EQ(first.layout()->contentsMargins(), QMargins(0, 4, 0, 4));
    EXPECT_EQ(later.layout()->contentsMargins(), QMargins(0, 8, 0, 4));

    auto *period = new TimeTrackerPeriodCell("this week total", "12:00:00");
    auto *unsynchronized = new TimeTrackerPeriodCell("NOT SYNCHRONIZED", "0:45:00", true);
    layout->addWidget(period);
    layout->addWidget(unsynchronized);
    show();
    EXPECT_FALSE(period->symbol());
    EXPECT_EQ(period->periodText()->text(), "this week total");
    ASSERT_TRUE(unsynchronized->symbol());
    EXPECT_EQ(unsynchronized->periodText()->x() - period->periodText()->x(), 24);
    EXPECT_EQ(period->layout()->contentsMargins(), QMargins(12, 6, 12, 6));
}

TEST_F(Rows, LoadMoreIgnoresPressesWhileLoading) {
    auto *row = new TimeTrackerLoadMoreCell(true);
    layout->addWidget(row);
    show();
    QSignalSpy presses(row, &QPushButton::clicked);
    EXPECT_EQ(row->text(), "Loading...");
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(presses.size(), 0);

    row->setLoading(false);
    EXPECT_EQ(row->text(), "Load more");
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(presses.size(), 1);
}

// At any scale and wherever a row falls, the list's separators are drawn as whole device pixel rows, each as
// thick as the others: painted at offsets of whole points as the rows sit, with the painter's antialiasing.
TEST(RowsSeparators, EverySeparatorIsAsThickAsTheOthersAtFractionalScales) {
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        QImage image(int(40 * scale), int(200 * scale), QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int row = 0; row < 9; ++row) {
            painter.save();
            painter.translate(0, row * 21 + 1); // a row's place, in points
            if (row % 2) {
                paintSeparatorAbove(painter, 15, 40, Qt::black);
            } else {
                paintSeparatorBelow(painter, 3, 40, Qt::black);
            }
            painter.restore();
        }
        painter.end();
        QList<int> thicknesses;
        int run = 0;
        for (int y = 0; y < image.height(); ++y) {
            const int grey = qGray(image.pixel(2, y));
            EXPECT_TRUE(grey == 0 || grey == 255) << "a partly covered pixel row at " << y << ", scale " << scale;
            if (grey == 0) {
                ++run;
            } else if (run) {
                thicknesses << run;
                run = 0;
            }
        }
        EXPECT_EQ(thicknesses, QList<int>(9, int(std::round(scale)))) << "scale " << scale;
    }
}

} // namespace
} // namespace hv::test
