/*
 * Checks that time tracker rows drawn by the painter functions match the pictures of the row
 * widgets pixel for pixel. A test builds a widget and a lambda from the same values; the fixture
 * lays the widget out under a hidden host, renders it, has the lambda paint an image of the same
 * size and counts the pixels that differ. Collapsed and expanded groups, periods and days are
 * compared at two widths each. The last test covers sizes at which the painter must decline by
 * returning false. The whole suite runs once per theme.
 */
#include "Scenes/TimeTracker/TimeTrackerTestEntries.h"
#include "Scenes/_Components/ControlsTestSupport.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerDayCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerGroupCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerItemCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerPeriodCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowPainter.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QEnterEvent>
#include <QLayout>
#include <QPainter>

namespace hv::test {
namespace {

namespace painter = timeTrackerRowPainter;
using Paint = std::function<bool(QPainter &, const QRect &)>;

// The list shows a row painted from its values or its widget's picture, whichever the pointer asks for: the two
// must be the same pixels, in either theme.
class RowPainting : public ::testing::TestWithParam<bool> {
protected:
    // The parameter is the theme, true for dark. It is set before the host and the rows are made.
    void SetUp() override {
        setDarkTheme(GetParam());
        host = std::make_unique<QWidget>();
        // The host counts as shown, so rows inside it become visible and take part in layout, yet
        // no window appears on the screen.
        host->setAttribute(Qt::WA_DontShowOnScreen);
        host->show();
    }
    // Deleting the host deletes the rows given to it, and that happens while their theme is still
    // set. The theme outlives the fixture, so it goes back to light for whichever test runs next.
    void TearDown() override {
        host.reset();
        setDarkTheme(false);
    }

    // The widget laid out at the width as the list lays it out, and its picture over a clear image.
    QImage widgetPicture(QWidget *row, int width) {
        // The host takes ownership here, which is why the tests pass a bare new and never delete.
        // The row stays alive until TearDown(), so a paint lambda may still ask it for its texts
        // after this returns. Reparenting also hides a widget, hence the show() below.
        row->setParent(host.get());
        controlTheme::follow(row);
        row->show();
        // The height is the row's own hint, so the painter is later asked to fill exactly the size
        // the widget wants at this width.
        row->resize(width, row->sizeHint().height());
        const QList<QWidget *> children = row->findChildren<QWidget *>();
        // Activating a layout places its items at once instead of waiting for the event loop. The
        // list is walked from its end so that nested widgets settle before those listed ahead of
        // them, and the row's own layout comes last. That one is used unchecked: a row passed in
        // must have a layout.
        for (auto child = children.crbegin(); child != children.crend(); ++child) {
            if ((*child)->layout()) {
                (*child)->layout()->activate();
            }
        }
        row->layout()->activate();
        QPixmap image(row->size());
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps Qt from filling the row's background, so
        // whatever the row leaves unpainted stays transparent, as it does in the painter's image.
        row->render(&image, QPoint(), QRegion(row->rect()), QWidget::DrawChildren);
        return image.toImage();
    }

    // Runs the paint on an image as clear as the one the widget is rendered to. The paint's answer
    // goes to drawn, which is written on each call and must not be null.
    static QImage painted(const Paint &paint, QSize size, bool *drawn) {
        QPixmap image(size);
        image.fill(Qt::transparent);
        QPainter onImage(&image);
        *drawn = paint(onImage, QRect(QPoint(), size));
        // Painting has to end before the pixmap is read back.
        onImage.end();
        return image.toImage();
    }

    // Paints the row in the widget's rectangle and compares the two pictures.
    void expectSamePixels(QWidget *row, int width, const Paint &paint, const std::string &name) {
        expectSameSlice(widgetPicture(row, width), paint, name + " at " + std::to_string(width));
    }

    // Takes any part of a widget's picture, so a whole row and one slice of an expanded group go
    // through the same comparison. The paint gets a rectangle at the origin with the slice's size,
    // not its place in the group.
    void expectSameSlice(const QImage &expected, const Paint &paint, const std::string &name) {
        bool drawn = false;
        const QImage actual = painted(paint, expected.size(), &drawn);
        // A refusal to paint ends only this function: the calling test goes on with its next case,
        // and the pixel count is not reported for this one.
        ASSERT_TRUE(drawn) << name;
        // Compared as stored, premultiplied: a step in a part-clear pixel would show once the row is laid over
        // the list, yet read back unpremultiplied it can come out the same.
        const QImage wanted = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage got = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Both images now have the same size and 32 bits a pixel, which the casts to QRgb and the
        // shared indexes below rely on.
        int differing = 0;
        for (int y = 0; y < wanted.height(); ++y) {
            const auto *wantedLine = reinterpret_cast<const QRgb *>(wanted.constScanLine(y));
            const auto *gotLine = reinterpret_cast<const QRgb *>(got.constScanLine(y));
            for (int x = 0; x < wanted.width(); ++x) {
                // The comparison adds 0 or 1, so a mismatch gives one failure with the number of
                // pixels rather than one failure for each pixel.
                differing += wantedLine[x] != gotLine[x];
            }
        }
        EXPECT_EQ(differing, 0) << name << ": pixels that differ from the widget's";
    }

    std::unique_ptr<QWidget> host;
};

// The name doubles as the id, so two projects with the same name would share it. Without a client
// argument the project's client stays unset.
Project project(const char *name, const char *color, const char *client = nullptr) {
    Project made;
    made.id = QString::fromLatin1(name);
    made.name = QString::fromLatin1(name);
    made.badgeColor = colorFromHex(QString::fromLatin1(color));
    if (client) {
        Client owner;
        owner.name = QString::fromLatin1(client);
        made.client = owner;
    }
    return made;
}

// One row to compare. entries must not be empty, as the tests take the first one as the entry the
// row shows. canContinue reaches the widget as an action flag but the painter as a bool, so both
// have to be derived from it.
struct GroupCase {
    std::string name;
    QList<TimeEntry> entries;
    TimeTrackerRowOptions options{};
    bool isSynchronised = true;
    bool canContinue = true;
};

// The order is part of the contract: other tests pick the case with every mark by index 1 and the
// group of three by index 4. New cases belong at the end.
QList<GroupCase> groupCases() {
    TimeEntry plain = trackedEntry("a", "2026-03-10 09:05", 85);
    plain.description = QStringLiteral("Landing page design");
    plain.project = project("Website", "#03A9F4", "ACME");
    Project::Task task;
    task.name = QStringLiteral("Review");
    plain.task = task;

    // The entries below are copies, so a change to plain made above this point reaches marked,
    // wordy, second and third as well.
    TimeEntry marked = plain;
    marked.billable = true;
    Tag tag;
    tag.name = QStringLiteral("Design");
    marked.tags = {tag};
    marked.isLocked = true;
    marked.approvalRequestId = QStringLiteral("request");
    const TimeTrackerRowOptions allMarks{.isBillableEnabled = true, .isLockableEnabled = true};

    // Made afresh rather than copied from plain, so it does not inherit the project, task and
    // client.
    TimeEntry bare = trackedEntry("b", "2026-03-10 12:00", 30);
    bare.description = QString();
    bare.type = TimeEntryType::breakEntry;

    TimeEntry wordy = plain;
    wordy.description = QStringLiteral("A description far longer than any row of the list has room for, cut short");
    wordy.project = project("A project whose name alone fills the second line of the row", "#8BC34A", "Client");

    TimeEntry second = marked;
    // The copies need ids of their own: the test of the expanded group uses the id to choose an
    // entry's duration text, to find the last row and to decide which row cannot be continued.
    second.id = QStringLiteral("a2");
    // Offsets count from plain's start: from 09:05, the second entry runs 12:05 to 12:50 and the
    // third begins at 14:05.
    second.start = plain.start.addSecs(3 * 3600);
    second.end = second.start.addSecs(45 * 60);
    TimeEntry third = plain;
    third.id = QStringLiteral("a3");
    third.start = plain.start.addSecs(5 * 3600);
    // Having no end is what makes this the running entry of the group.
    third.end = std::nullopt;

    return {
        {.name = "one entry with a project, task and client", .entries = {plain}},
        {.name = "every mark, not synchronised", .entries = {marked}, .options = allMarks, .isSynchronised = false},
        {.name = "a break without description or project, not to be continued",
         .entries = {bare},
         .canContinue = false},
        {.name = "texts cut short", .entries = {wordy}, .options = allMarks},
        {.name = "a collapsed group of three, one running", .entries = {marked, second, third}, .options = allMarks},
        {.name = "twelve-hour times", .entries = {plain}, .options = {.timeFormat = TimeFormat::hour12}},
    };
}

// Six cases at two widths, each with and without the pointer, make 24 comparisons per theme.
TEST_P(RowPainting, GroupRowsAreTheirWidgetsPixelsWithAndWithoutThePointer) {
    for (const GroupCase &c : groupCases()) {
        TimeTrackerGroupCell::Group group(QList<TimeEntry>(c.entries));
        const QString duration = QStringLiteral("1:25:00");
        for (const int width : {416, 300}) {
            for (const bool hovering : {false, true}) {
                auto *cell = new TimeTrackerGroupCell(
                    {.entry = c.entries.first(),
                     .group = group,
                     .duration = duration,
                     .isSynchronised = c.isSynchronised,
                     .options = c.options,
                     .noProjectLabel = [] { return QStringLiteral("No project"); },
                     .actions = c.canContinue ? TimeTrackerRowAction::continueEntry | TimeTrackerRowAction::duplicate
                                              : TimeTrackerRowActions(TimeTrackerRowAction::duplicate)});
                if (hovering) {
                    // As the list hands its pointer to the row.
                    QEnterEvent enter{QPointF(), QPointF(), QPointF()};
                    // sendEvent() delivers at once and does not take ownership, so the event can
                    // live on the stack and the header has handled it before the picture is taken.
                    QApplication::sendEvent(cell->header(), &enter);
                }
                expectSamePixels(
                    cell, width,
                    [&](QPainter &p, const QRect &rect) {
                        // The description and label come from the widget itself. The comparison is
                        // therefore about how they are painted, not about how the texts are put
                        // together.
                        return painter::paintGroup(p, rect,
                                                   {.entry = c.entries.first(),
                                                    .group = group,
                                                    .duration = duration,
                                                    .isSynchronised = c.isSynchronised,
                                                    .options = c.options,
                                                    .description = cell->descriptionText(c.entries.first()),
                                                    .label = cell->labelText(c.entries.first(), "No project"),
                                                    .isHovering = hovering,
                                                    .canContinue = c.canContinue});
                    },
                    c.name + (hovering ? ", under the pointer" : ""));
            }
        }
    }
}

// An expanded group is one widget whose header and entries are each the slice of their row, the group's outline
// running across them: each row painted alone, outline included, is its slice of the widget's picture, whichever
// of its rows is under the pointer.
TEST_P(RowPainting, AnExpandedGroupsRowsAreTheSlicesOfItsWidgetsPixels) {
    // The group of three entries, opened here. With three entries hovered runs from -1 to 3, and
    // each of these five states compares four slices at two widths: 40 comparisons per theme.
    const GroupCase c = groupCases().at(4);
    TimeTrackerGroupCell::Group group(QList<TimeEntry>(c.entries));
    const QString duration = QStringLiteral("2:30:00");
    // The text is built from the id, for instance "a2:05", so entries painted in the wrong order
    // would show up as differing pixels.
    const auto durationOf = [](const TimeEntry &entry) { return entry.id + QStringLiteral(":05"); };
    for (const int width : {416, 300}) {
        // The pointer over none of the rows, the header, then each entry.
        for (int hovered = -1; hovered <= int(c.entries.size()); ++hovered) {
            const std::string name = "at " + std::to_string(width) + ", row " + std::to_string(hovered) + " hovered";
            auto *cell = new TimeTrackerGroupCell(
                {.entry = c.entries.first(),
                 .group = group,
                 .duration = duration,
                 .isExpanded = true,
                 .options = c.options,
                 .cell =
                     [&](const TimeEntry &entry) {
                         // The second entry alone gets no continue action. The painter's
                         // canContinue = i != 1 further down mirrors this, and the two must change
                         // together.
                         return new TimeTrackerItemCell(
                             {.entry = entry,
                              .duration = durationOf(entry),
                              .isLast = entry.id == c.entries.last().id,
                              .options = c.options,
                              .actions = entry.id == c.entries.at(1).id
                                             ? TimeTrackerRowActions()
                                             : TimeTrackerRowActions(TimeTrackerRowAction::continueEntry)});
                     },
                 .noProjectLabel = [] { return QStringLiteral("No project"); },
                 .actions = TimeTrackerRowAction::continueEntry});
            if (hovered >= 0) {
                QEnterEvent enter{QPointF(), QPointF(), QPointF()};
                // Row 0 is the header and row n the entry at n - 1, so hovered 2 is the second
                // entry. The cast gives both branches one pointer type.
                QApplication::sendEvent(
                    hovered == 0 ? static_cast<QWidget *>(cell->header()) : cell->childRows().at(hovered - 1), &enter);
            }
            const QImage picture = widgetPicture(cell, width);
            // Read only after the picture, because widgetPicture() is what lays the rows out;
            // earlier the positions need not be those drawn.
            QList<int> entryTops;
            for (const QWidget *child : cell->childRows()) {
                entryTops.append(child->y());
            }
            const QRect whole(QPoint(), picture.size());
            const auto outline = [&](QPainter &p, int top) {
                painter::paintGroupOutline(p, whole.translated(0, -top), entryTops);
            };
            const int headerHeight = cell->header()->height();
            expectSameSlice(
                picture.copy(0, 0, width, headerHeight),
                [&](QPainter &p, const QRect &rect) {
                    const bool drawn = painter::paintGroup(p, rect,
                                                           {.entry = c.entries.first(),
                                                            .group = group,
                                                            .duration = duration,
                                                            .options = c.options,
                                                            .description = cell->descriptionText(c.entries.first()),
                                                            .label = cell->labelText(c.entries.first(), "No project"),
                                                            .isHovering = hovered == 0,
                                                            .canContinue = true,
                                                            .isExpanded = true});
                    // The outline goes over the row already painted, and the answer returned is
                    // that of the row alone.
                    outline(p, 0);
                    return drawn;
                },
                "header " + name);
            // Relies on childRows() being in the order of the entries, as one index serves both.
            for (int i = 0; i < c.entries.size(); ++i) {
                const QWidget *child = cell->childRows().at(i);
                const TimeEntry &entry = c.entries.at(i);
                const QString entryDuration = durationOf(entry);
                expectSameSlice(
                    picture.copy(0, child->y(), width, child->height()),
                    [&](QPainter &p, const QRect &rect) {
                        const bool drawn = painter::paintEntry(p, rect,
                                                               {.entry = entry,
                                                                .duration = entryDuration,
                                                                .isLast = i == c.entries.size() - 1,
                                                                .options = c.options,
                                                                .isHovering = hovered == i + 1,
                                                                .canContinue = i != 1});
                        outline(p, child->y());
                        return drawn;
                    },
                    "entry " + std::to_string(i) + " " + name);
            }
        }
    }
}

// Three headings at two widths, each as a period and as a day, give 12 comparisons per theme. The
// same flag is handed to the widget and to the painter, and its meaning depends on the kind of
// heading.
TEST_P(RowPainting, HeadingsAreTheirWidgetsPixels) {
    struct Heading {
        QString title;
        QString time;
        bool flag;
    };
    const QList<Heading> headings{
        {QStringLiteral("THIS WEEK TOTAL"), QStringLiteral("12:45:00"), false},
        {QStringLiteral("NOT SYNCHRONIZED"), QStringLiteral("0:30:00"), true},
        {QStringLiteral("A PERIOD WHOSE TITLE IS FAR TOO LONG FOR THE ROW"), QStringLiteral("120:05:00"), false}};
    for (const Heading &h : headings) {
        for (const int width : {440, 240}) {
            expectSamePixels(
                new TimeTrackerPeriodCell(h.title, h.time, h.flag), width,
                [&](QPainter &p, const QRect &rect) { return painter::paintPeriod(p, rect, h.title, h.time, h.flag); },
                "period " + h.title.toStdString());
            // A day's flag is whether it is its period's first.
            expectSamePixels(
                new TimeTrackerDayCell(h.title, h.time, h.flag), width,
                [&](QPainter &p, const QRect &rect) { return painter::paintDay(p, rect, h.title, h.time, h.flag); },
                "day " + h.title.toStdString());
        }
    }
}

// Where the fixed parts do not fit, or the row is not of the height its parts give it, the widget lays it out
// otherwise: nothing is painted, and the list draws the widget.
TEST_P(RowPainting, ARowItsWidgetWouldLayOutOtherwiseIsLeftToTheWidget) {
    const GroupCase c = groupCases().at(1);
    TimeTrackerGroupCell::Group group(QList<TimeEntry>(c.entries));
    const QString duration = QStringLiteral("1:25:00");
    // Neither description nor label is given: the refusals expected below should follow from the
    // size alone.
    const auto paintGroup = [&](QPainter &p, const QRect &rect) {
        return painter::paintGroup(p, rect,
                                   {.entry = c.entries.first(),
                                    .group = group,
                                    .duration = duration,
                                    .isSynchronised = c.isSynchronised,
                                    .options = c.options});
    };
    // Starts as true so that the false expected below can only come from the paint.
    bool drawn = true;
    const QImage narrow = painted(paintGroup, QSize(90, 66), &drawn);
    EXPECT_FALSE(drawn) << "narrower than the marks and the duration";
    // A single pixel near the middle of the 90 by 66 image stands for the whole: it has to be as
    // clear as before the call.
    EXPECT_EQ(narrow.pixel(45, 30), qRgba(0, 0, 0, 0));
    painted(paintGroup, QSize(400, 200), &drawn);
    EXPECT_FALSE(drawn) << "taller than the row";
    painted([](QPainter &p, const QRect &rect) { return painter::paintDay(p, rect, "TODAY", "5:20:00", true); },
            QSize(30, 24), &drawn);
    EXPECT_FALSE(drawn);
}

// Bool() supplies false and true, which SetUp() reads as light and dark; the suffix shows the
// theme in the test's name.
INSTANTIATE_TEST_SUITE_P(Appearances, RowPainting, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
} // namespace hv::test
