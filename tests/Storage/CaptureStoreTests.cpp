/*
 * Exercises the store's handling of captured data: screenshots with their image files on disk, and
 * tracked application items with their times, icons and flags. The tests add records through the
 * store, act on them and then look at the result by reading back, counting rows or checking
 * whether a file still exists. Both fixtures take the store and the SQL helpers from StoreTest and
 * differ in the records they build. Screenshot tests turn on the pairing of a row with its file.
 * Item tests turn on the local day, so their fixture pins the time zone.
 */
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "StoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace hv;
using namespace hv::test;

namespace {

// The clock stands still at a known moment for the length of a test.
class ClockAt {
public:
    // The lambda holds its own copy of the moment, so the source stays valid after the argument is
    // gone.
    explicit ClockAt(const QDateTime &now) {
        Clock::setSource([now] { return now; });
    }
    // Resetting in the destructor also covers a test that returns early from a failed ASSERT, so
    // the fixed time does not leak into the next test.
    ~ClockAt() { Clock::reset(); }
};

// Builds a record without touching the disk: the file need not exist for this call. The name is
// the last part of the path, so "/x/a b.jpg" gives "a b.jpg". The fixed timestampGroup of 7
// differs from zero, which lets a test notice when the field is lost on the way through the
// database.
Screenshot screenshot(const char *id, const char *entryId, const QDateTime &created, const QString &file,
                      Screenshot::Kind kind = Screenshot::Kind::highResolution) {
    Screenshot screenshot;
    screenshot.id = QString::fromUtf8(id);
    screenshot.entryId = QString::fromUtf8(entryId);
    screenshot.dateCreated = created;
    screenshot.name = QFileInfo(file).fileName();
    screenshot.absoluteUrl = QUrl::fromLocalFile(file);
    screenshot.type = kind;
    screenshot.timestampGroup = 7;
    return screenshot;
}

class ScreenshotStore : public StoreTest {
protected:
    // Image files lie in the screenshots folder: the store removes no other file.
    QString imageFile(const char *name) {
        // mkpath creates missing parents as well and succeeds when the folder is already there, so
        // a test can call this helper repeatedly.
        QDir().mkpath(folder());
        const QString path = QDir(folder()).filePath(QString::fromUtf8(name));
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns a QString.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Four bytes are enough, since these tests look at paths and at whether files exist, not
        // at pictures. The QFile closes when the function returns, so the content is on disk
        // before the caller uses the path.
        file.write("jpeg");
        return path;
    }

    // Dereferenced without a check: the screenshots directory must be available wherever these
    // tests run.
    static QString folder() { return *screenshotsDirectory(); }
};

} // namespace

TEST_F(ScreenshotStore, KindsAndFieldsReadBack) {
    const QDateTime now = at("2026-05-04T10:00:00Z");
    // The blank in "a b.jpg" makes the path differ from its percent-encoded URL form, so the
    // checks on absoluteUrl and name below catch an encoding that is not undone on reading.
    ASSERT_TRUE(store->add(screenshot("10:00:00_a", "e1", now, imageFile("a b.jpg"))));
    ASSERT_TRUE(store->add(screenshot("10:00:00_b", "e1", now, imageFile("b.jpg"), Screenshot::Kind::thumbnail)));
    const QList<Screenshot> stored = store->getScreenshots(QStringLiteral("e1"));
    // Has to be fatal, because the lines below index both elements.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].type, Screenshot::Kind::highResolution);
    EXPECT_EQ(stored[1].type, Screenshot::Kind::thumbnail);
    EXPECT_EQ(stored[0].absoluteUrl.toLocalFile(), QDir(folder()).filePath(QStringLiteral("a b.jpg")));
    EXPECT_EQ(stored[0].name, "a b.jpg");
    EXPECT_EQ(stored[0].dateCreated, now);
    EXPECT_EQ(stored[0].timestampGroup, 7);
    EXPECT_TRUE(store->getScreenshots(QStringLiteral("e2")).isEmpty());
}

// What decides is the form of the id. "uploaded" does not count as pending, while "10:00:00_b", a
// time followed by an underscore and a suffix, does. The first check covers the empty table, which
// gives no screenshot.
TEST_F(ScreenshotStore, OnlyTemporaryIdsArePending) {
    EXPECT_FALSE(store->getFirstPendingScreenshot());
    const QDateTime now = at("2026-05-04T10:00:00Z");
    store->add(screenshot("uploaded", "e1", now, imageFile("a.jpg")));
    EXPECT_FALSE(store->getFirstPendingScreenshot());
    store->add(screenshot("10:00:00_b", "e1", now, imageFile("b.jpg")));
    EXPECT_EQ(store->getFirstPendingScreenshot()->id, "10:00:00_b");
}

TEST_F(ScreenshotStore, DeletingOneRemovesItsImageFile) {
    const QDateTime now = at("2026-05-04T10:00:00Z");
    const QString first = imageFile("a.jpg");
    const QString second = imageFile("b.jpg");
    store->add(screenshot("10:00:00_a", "e1", now, first));
    store->add(screenshot("10:00:00_b", "e1", now, second));
    // Deleting by id takes the row and its image together; the second pair shows that neither the
    // entry's other row nor its file is touched.
    ASSERT_TRUE(store->deleteScreenshot(QStringLiteral("10:00:00_a")));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(idsOf(store->getScreenshots(QStringLiteral("e1"))), QStringList{"10:00:00_b"});
}

TEST_F(ScreenshotStore, AFailedDeleteKeepsRowAndFile) {
    const QString file = imageFile("a.jpg");
    store->add(screenshot("10:00:00_a", "e1", at("2026-05-04T10:00:00Z"), file));
    // RAISE(ABORT) makes SQLite refuse the DELETE and undo that statement. A TEMP trigger belongs
    // to the connection that created it, so it works here because exec shares the store's
    // connection.
    exec(QStringLiteral("CREATE TEMP TRIGGER keep BEFORE DELETE ON CDScreenshot BEGIN SELECT RAISE(ABORT, 'disk "
                        "is full'); END"));
    EXPECT_FALSE(store->deleteScreenshot(QStringLiteral("10:00:00_a")));
    // The file has to outlive a refused delete, or the surviving row would point at an image that
    // is gone.
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(rowCount("CDScreenshot"), 1);
}

TEST_F(ScreenshotStore, RetentionDropsRowsAndFilesOlderThanADay) {
    const QDateTime now = at("2026-05-04T10:00:00Z");
    // With the clock fixed, the cutoff is exactly 2026-05-03T10:00:00Z, and the distance of one
    // second on either side does not depend on how fast the test runs.
    const ClockAt clock(now);
    const QString old = imageFile("old.jpg");
    const QString recent = imageFile("recent.jpg");
    // A day has 86400 seconds: this row is one second past the limit and goes, the next, at 86399,
    // is one second inside it and stays.
    store->add(screenshot("10:00:00_old", "e1", now.addSecs(-86401), old));
    store->add(screenshot("10:00:00_recent", "e1", now.addSecs(-86399), recent));
    ASSERT_TRUE(store->deleteScreenshotsOlderThanOneDay());
    EXPECT_EQ(idsOf(store->getScreenshots(QStringLiteral("e1"))), QStringList{"10:00:00_recent"});
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(recent));
}

TEST_F(ScreenshotStore, DeletingAnEntrysRowsLeavesOtherEntriesAndTheFilesToTheCaller) {
    const QDateTime now = at("2026-05-04T10:00:00Z");
    const QString file = imageFile("a.jpg");
    store->add(screenshot("10:00:00_a", "e1", now, file));
    store->add(screenshot("10:00:00_b", "e2", now, imageFile("b.jpg")));
    // Takes an entry id, where deleteScreenshot takes a screenshot id, and unlike that call it
    // leaves the images on disk. A caller that wants them gone must collect the paths before the
    // rows disappear.
    ASSERT_TRUE(store->deleteScreenshots(QStringLiteral("e1")));
    EXPECT_TRUE(store->getScreenshots(QStringLiteral("e1")).isEmpty());
    EXPECT_EQ(store->getScreenshots(QStringLiteral("e2")).size(), 1);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ScreenshotStore, AFailedAddReportsItself) {
    // Blocks the table before the add. The image file is still created, since that does not go
    // through the database, so the false result comes from the row alone.
    failWritesTo("CDScreenshot");
    EXPECT_FALSE(store->add(screenshot("10:00:00_a", "e1", at("2026-05-04T10:00:00Z"), imageFile("a.jpg"))));
}

namespace {

// Europe/Berlin: 2026-05-04 runs from 2026-05-03T22:00Z to 2026-05-04T21:59:59Z.
class AutotrackerItemStore : public StoreTest {
protected:
    // As a member the zone is in force for the whole test body and is released when the fixture is
    // destroyed. In May, Berlin is two hours ahead of UTC, which is why local midnight is written
    // as 22:00Z below.
    ScopedTimeZone zone{"Europe/Berlin"};

    // Leaving out the end gives an item that is still running. The remaining fields get fixed
    // values that the read-back test compares.
    static AutotrackerItem item(const char *id, qint64 itemNo, const char *started,
                                std::optional<const char *> ended = std::nullopt) {
        AutotrackerItem item;
        item.itemId = QString::fromUtf8(id);
        item.itemNo = itemNo;
        item.iconId = QStringLiteral("org.example.editor");
        item.name = QStringLiteral("Editor");
        item.itemDescription = QStringLiteral("notes.txt");
        item.timeStarted = at(started);
        if (ended) {
            item.timeEnded = at(*ended);
        }
        item.color = QStringLiteral("#3F51B5");
        item.idleTime = 12.5;
        return item;
    }

    // Being a member of the fixture, this function hides functions of the same name in outer
    // scopes for the tests of this suite.
    static QStringList idsOf(const QList<AutotrackerItem> &items) {
        QStringList ids;
        for (const AutotrackerItem &item : items) {
            ids.append(item.itemId);
        }
        return ids;
    }
};

} // namespace

// Both ends must lie in the asked local day. "acrossMidnight" ends at 22:10Z, which is 00:10 on 5
// May in Berlin, so it belongs to neither day, and "running" has no end at all. That leaves two of
// the four items.
TEST_F(AutotrackerItemStore, AnItemBelongsToTheDayItStartedAndEndedIn) {
    store->add(item("today", 1, "2026-05-04T07:00:00Z", "2026-05-04T07:05:00Z"));
    store->add(item("acrossMidnight", 2, "2026-05-04T21:50:00Z", "2026-05-04T22:10:00Z"));
    store->add(item("running", 3, "2026-05-04T08:00:00Z"));
    store->add(item("firstSecond", 4, "2026-05-03T22:00:00Z", "2026-05-03T22:01:00Z"));
    // The first moment of the day, one in the middle and its last second must give the same list:
    // the store widens the given moment to its whole local day.
    for (const char *moment : {"2026-05-03T22:00:00Z", "2026-05-04T12:00:00Z", "2026-05-04T21:59:59Z"}) {
        EXPECT_EQ(idsOf(store->getAutotrackerItems(at(moment), QString(), false)),
                  (QStringList{"firstSecond", "today"}))
            << moment;
    }
    // Noon on 3 May lies in the local day that ends at 21:59:59Z, one second before "firstSecond"
    // starts.
    EXPECT_TRUE(store->getAutotrackerItems(at("2026-05-03T12:00:00Z"), QString(), false).isEmpty());
    EXPECT_TRUE(store->getAutotrackerItems(at("2026-05-05T12:00:00Z"), QString(), false).isEmpty());
    // "running" and "acrossMidnight" start later than "today" but are passed over here too, so the
    // last item follows the same rule as the day's list.
    EXPECT_EQ(store->getLastAutotrackerItem(at("2026-05-04T12:00:00Z"))->itemId, "today");
    EXPECT_FALSE(store->getLastAutotrackerItem(at("2026-05-06T12:00:00Z")));
}

TEST_F(AutotrackerItemStore, SearchIgnoresCaseAndAccentsInNameTitleAndAddress) {
    AutotrackerItem browser = item("browser", 1, "2026-05-04T07:00:00Z", "2026-05-04T07:05:00Z");
    browser.name = QStringLiteral("WEB BROWSER");
    browser.itemDescription = QStringLiteral("Résumé draft");
    // Percent sign and underscore are wildcards of SQL LIKE. With both in the stored address, the
    // search for "%_" below can tell literal matching from pattern matching, which would also
    // return the editor.
    browser.itemURL = QStringLiteral("https://docs.example.com/100%_done");
    store->add(browser);
    store->add(item("editor", 2, "2026-05-04T08:00:00Z", "2026-05-04T08:05:00Z"));
    const QDateTime day = at("2026-05-04T12:00:00Z");
    // An empty text filters nothing. " web" finds nothing because the search text is not trimmed
    // and "WEB BROWSER" has no blank before its first word.
    const std::pair<const char *, QStringList> cases[] = {
        {"web", {"browser"}}, {"resume", {"browser"}}, {"DOCS.EXAMPLE", {"browser"}},
        {"%_", {"browser"}},  {"notes", {"editor"}},   {"", {"browser", "editor"}},
        {" web", {}},         {"missing", {}},
    };
    for (const auto &[text, expected] : cases) {
        EXPECT_EQ(idsOf(store->getAutotrackerItems(day, QString::fromUtf8(text), false)), expected) << text;
    }
}

TEST_F(AutotrackerItemStore, StoringAgainMarksTheItemAddedAndTheFlagHidesIt) {
    AutotrackerItem first = item("a", 1, "2026-05-04T07:00:00Z", "2026-05-04T07:05:00Z");
    store->add(first);
    store->add(item("b", 2, "2026-05-04T08:00:00Z", "2026-05-04T08:05:00Z"));
    first.timeEntryAdded = true;
    // The same itemId updates the row instead of adding one, so the count below stays at 2. The
    // last argument of getAutotrackerItems, when true, leaves out items flagged as added.
    ASSERT_TRUE(store->add(first));
    EXPECT_EQ(rowCount("CDAutotrackerItem"), 2);
    const QDateTime day = at("2026-05-04T12:00:00Z");
    EXPECT_EQ(idsOf(store->getAutotrackerItems(day, QString(), true)), QStringList{"b"});
    EXPECT_EQ(idsOf(store->getAutotrackerItems(day, QString(), false)), (QStringList{"a", "b"}));
}

TEST_F(AutotrackerItemStore, ItemsReadBackWithTheirIcon) {
    AutotrackerItem withIcon = item("a", 1, "2026-05-04T07:00:00Z", "2026-05-04T07:05:00Z");
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(10, 20, 30));
    withIcon.icon = icon;
    store->add(withIcon);
    store->add(item("b", 2, "2026-05-04T08:00:00Z", "2026-05-04T08:05:00Z"));
    // Nulls the colour directly in the table, because item() fills it in. Reading such a row gives
    // "#000000".
    exec(QStringLiteral("UPDATE CDAutotrackerItem SET color = NULL WHERE id = 'b'"));
    const QList<AutotrackerItem> items = store->getAutotrackerItems(at("2026-05-04T12:00:00Z"), QString(), false);
    ASSERT_EQ(items.size(), 2);
    ASSERT_TRUE(items[0].icon);
    // The picture has a single colour, so one pixel stands for all. Its exact value must survive
    // storage.
    EXPECT_EQ(items[0].icon->pixelColor(3, 3), QColor(10, 20, 30));
    EXPECT_EQ(items[0].color, "#3F51B5");
    EXPECT_EQ(items[0].idleTime, 12.5);
    EXPECT_EQ(items[0].iconId, "org.example.editor");
    EXPECT_EQ(items[0].timeEnded, at("2026-05-04T07:05:00Z"));
    EXPECT_FALSE(items[1].icon);
    EXPECT_EQ(items[1].color, "#000000");
}

TEST_F(AutotrackerItemStore, RetentionAndRestoreUseTheCutoff) {
    store->add(item("dayBefore", 3, "2026-05-03T21:59:00Z", "2026-05-03T21:59:30Z"));
    store->add(item("atMidnight", 2, "2026-05-03T22:00:00Z", "2026-05-03T22:01:00Z"));
    store->add(item("later", 1, "2026-05-04T09:00:00Z"));
    const QDateTime cutoff = at("2026-05-03T22:00:00Z");
    // This overload takes a start time instead of a day. The cutoff is inclusive: "atMidnight"
    // starts exactly on it and is listed, and "later" is listed although it has no end.
    EXPECT_EQ(idsOf(store->getAutotrackerItems(cutoff)), (QStringList{"later", "atMidnight"}));
    // Removes what starts before the cutoff, here "dayBefore" at 21:59:00Z, and keeps the item
    // that starts exactly on it, in step with the query above.
    store->deleteAutotrackerItems(cutoff);
    EXPECT_EQ(rowCount("CDAutotrackerItem"), 2);
    // An id without a row does not turn the result into a failure.
    ASSERT_TRUE(store->deleteAutotrackerItems(QStringList{"later", "missing"}));
    EXPECT_EQ(idsOf(store->getAutotrackerItems(cutoff)), QStringList{"atMidnight"});
}

TEST_F(AutotrackerItemStore, AFailedAddReportsItself) {
    failWritesTo("CDAutotrackerItem");
    EXPECT_FALSE(store->add(item("a", 1, "2026-05-04T07:00:00Z")));
}

TEST_F(ScreenshotStore, FilesOutsideTheScreenshotsFolderStay) {
    // Lies outside the screenshots folder and is deleted with its content at the end of the test,
    // so the file that the store leaves behind does not pile up.
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("notes.jpg"));
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(store->add(screenshot("10:00:00_a", "e1", at("2026-05-04T10:00:00Z"), outside)));
    // Reports success although the image stays: a file that is left alone on purpose is not an
    // error.
    EXPECT_TRUE(store->deleteAllScreenshots());
    EXPECT_TRUE(QFile::exists(outside));
}
