/*
 * Draws the editor in its main states and saves pictures of them, once in the light theme and once
 * in the dark. The fixture keeps a window with a layout; a test builds an entry, has a view placed
 * in that window, and takes the picture when the layout has settled. Two tests go further: one
 * compares the colours of the marks in the header with those in a list row, the other lets a real
 * message box open and photographs it before closing it.
 */
#include "Scenes/Editor/EditorTestSupport.h"
#include "Scenes/ScreenshotSupport.h"

#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/Editor/TimeEntryViewFooter.h"
#include "Scenes/Editor/TimeEntryViewHeader.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerColors.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerItemCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

using hv::TimeEntry;
using hv::TimeEntryView;
using hv::TimeEntryViewItem;
using hv::TimeEntryViewState;

namespace {

// The editor in a window of its own, as its popover shows it.
class EditorScreenshotBase : public hv::test::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        setReachable(false);
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
    }
    void TearDown() override {
        // The window goes first, since it owns the placed editors and these work on the provider
        // that belongs to the base fixture.
        window.reset();
        EditorTest::TearDown();
    }

    TimeEntryView *place(TimeEntryView *editor) {
        layout->addWidget(editor);
        window->show();
        window->activateWindow();
        QCoreApplication::processEvents();
        window->adjustSize();
        QCoreApplication::processEvents();
        // The rows fill in on a later turn of the loop (the tag pills last); the picture waits for them.
        QTest::qWait(50);
        // The rows that arrived during the wait can change the size the window needs, so the
        // earlier adjustment may no longer fit.
        window->adjustSize();
        QCoreApplication::processEvents();
        return editor;
    }

    // Hides the base fixture's helper of the same name, which returns a state; this one returns
    // the placed view, whose state the tests reach through state().
    TimeEntryView *editing(const TimeEntry &entry) {
        return place(new TimeEntryView(
            entry, provider.get(), {}, [](const TimeEntry &) {}, [] {}, [] {}));
    }

    // A described entry of a project with two tags, from 09:15 to 11:45 today.
    TimeEntry sample(const QString &id) {
        const QDateTime start = QDateTime(QDate::currentDate(), QTime(9, 15));
        TimeEntry made = entry(id, start.toUTC(), start.addSecs(9000).toUTC(), "Design review");
        made.project = project("p1");
        made.projectId = QStringLiteral("p1");
        made.tags = {tag("g1"), tag("g2")};
        made.tagIds = {"g1", "g2"};
        return made;
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
};

using EditorScreenshots = hv::test::ThemedScreenshotTest<EditorScreenshotBase>;

// The colour of most of a tinted mark's opaque pixels.
QRgb tintOf(const QLabel *mark) {
    // Format_ARGB32 keeps the colours unmultiplied by alpha. Partly transparent pixels, such as
    // those at the edges of a shape, are then left out, and the commonest of the remaining colours
    // is the tint.
    const QImage image = mark->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255) {
                ++counts[image.pixel(x, y) | 0xFF000000u];
            }
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    // An image without an opaque pixel gives 0, whose alpha is zero too, so it cannot equal the
    // opaque value that rgb() returns.
    return most == counts.end() ? 0 : most->first;
}

TEST_P(EditorScreenshots, StoredEntry) {
    editing(sample("e1"));
    savePicture("editor-stored-entry");
}

TEST_P(EditorScreenshots, NewEntry) {
    place(new TimeEntryView(
        std::nullopt, provider.get(), {}, [](const TimeEntry &) {}, [] {}, [] {}));
    savePicture("editor-new-entry");
}

TEST_P(EditorScreenshots, RunningEntry) {
    TimeEntry running = sample("e-run");
    running.end.reset();
    store().add(running, hv::OfflineStatus::update);
    editing(running);
    savePicture("editor-running-entry");
}

TEST_P(EditorScreenshots, BulkAdd) {
    const QDateTime start = QDateTime(QDate::currentDate(), QTime(9, 0)).toUTC();
    place(new TimeEntryView(
        QList<TimeEntry>{entry("e1", start, start.addSecs(1800), "Mail and calendar"),
                         entry("e2", start.addSecs(1800), start.addSecs(5400), "Writing the quarterly report"),
                         entry("e3", start.addSecs(5400), start.addSecs(6300), "")},
        provider.get(), {.title = QString("Add as time entries"), .subtitle = QString("3 tracked items")},
        [](const QList<TimeEntry> &) {}, [] {}));
    savePicture("editor-bulk-add");
}

TEST_P(EditorScreenshots, ReadOnlyEntry) {
    // The approval alone makes the form read-only, for an admin too; the lock does so just for a
    // user who is not an admin.
    setAdmin(false);
    TimeEntry approved = sample("e1");
    approved.approvalRequestId = QStringLiteral("ar1");
    approved.isLocked = true;
    editing(approved);
    savePicture("editor-read-only");
}

// The editor's header under a list row of the same approved entry with a change not yet sent: the two draw their
// approval and unsynchronised marks in one pair of colours.
TEST_P(EditorScreenshots, TheHeaderBesideARow) {
    TimeEntry approved = sample("e1");
    approved.approvalRequestId = QStringLiteral("ar1");
    store().add(approved, hv::OfflineStatus::update);
    auto *row = new hv::TimeTrackerItemCell({.entry = approved, .duration = "2:30:00", .isSynchronised = false});
    layout->addWidget(row);
    TimeEntryView *editor = editing(approved);
    savePicture("editor-header-beside-row");

    hv::TimeEntryViewHeader *header = editor->header();
    ASSERT_TRUE(header->approvalMark()->isVisibleTo(window.get()));
    ASSERT_TRUE(header->unsynchronizedMark()->isVisibleTo(window.get()));
    const bool dark = GetParam();
    const auto colour = [dark](const hv::DynamicColor &named) { return named.resolved(dark).rgb(); };
    EXPECT_EQ(tintOf(header->approvalMark()), colour(hv::timeTrackerColors::entryApproved()));
    EXPECT_EQ(tintOf(row->controls()->approvalMark()), colour(hv::timeTrackerColors::entryApproved()));
    EXPECT_EQ(tintOf(header->unsynchronizedMark()), colour(hv::timeTrackerColors::entryUnsynchronized()));
    const QList<QLabel *> rowMarks = row->controls()->markLabels();
    // last() needs a list that is not empty; the unsynchronised mark is taken to be the last label
    // of the row.
    ASSERT_FALSE(rowMarks.isEmpty());
    EXPECT_EQ(tintOf(rowMarks.last()), colour(hv::timeTrackerColors::entryUnsynchronized()));
}

TEST_P(EditorScreenshots, ValidationAlert) {
    changeSettings([](auto &settings) { settings.forceProjects = true; });
    TimeEntryView *editor = editing(sample("e1"));
    TimeEntryViewItem item = editor->state()->item();
    // A duration of minus half an hour puts the end before the start, which the save refuses with
    // an alert.
    item.duration = -1800.0;
    editor->state()->setItem(item);
    // The alert as the user sees it, drawn beside the editor.
    hv::controlTheme::themeAlerts();
    // Taking the recording presenter away lets a real message box appear.
    hv::AlertService::shared().setPresenter(nullptr);
    // The timer is set before save() so that the box can be found, photographed and closed while
    // it is open; the click on its button is what ends the wait below.
    QTimer::singleShot(50, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        box->move(window->geometry().topRight() + QPoint(16, 40));
        savePicture("editor-validation-alert", {box});
        box->buttons().first()->click();
    });
    editor->state()->save();
    ASSERT_TRUE(hv::test::spinUntil([] { return !QApplication::activeModalWidget(); }, 3000));
    hv::test::spinFor(200);
    // The alert service is shared, so the recording presenter and the plain appearance are put
    // back for the tests that follow.
    hv::AlertService::shared().setPresenter(&alerts);
    hv::MessageBoxAlertPresenter::setAppearance({});
}

TEST_P(EditorScreenshots, CreateFormOverlay) {
    TimeEntryView *editor = editing(sample("e1"));
    editor->state()->setProposal(hv::TagAddProposal{{"Urgent", {}}});
    hv::test::spinFor(200);
    savePicture("editor-create-form-overlay");
}

// Bool() runs the suite with false and true. The same value picks the name here and the expected
// colours in the header comparison.
INSTANTIATE_TEST_SUITE_P(Themes, EditorScreenshots, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "dark" : "light"; });

} // namespace
