#include "Services/AutotrackerTestSupport.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"

#include <QSet>

namespace hv::test {

namespace {
const QString editor = QStringLiteral("Editor");
const QString browser = QStringLiteral("Browser");
} // namespace

class AutotrackerRecordingTest : public AutotrackerTest {
protected:
    void SetUp() override {
        AutotrackerTest::SetUp();
        make();
        manager->enableAutotracker();
    }

    // Observations of the application every 5 seconds, from now until `seconds` later, both included.
    void keep(const QString &name, int seconds, const QString &title = QStringLiteral("Notes")) {
        observe(name, title);
        for (int elapsed = 5; elapsed <= seconds; elapsed += 5) {
            advance(5);
            observe(name, title);
        }
    }

    const AutotrackerItem &current() { return *manager->currentlyWorkingOnItem(); }
};

TEST_F(AutotrackerRecordingTest, TheFirstObservationStartsAnItemAndStoresNothing) {
    const AutotrackerItem stored = storedItem(editor, now.addSecs(-120), now.addSecs(-30));
    advance(0.4);
    observe(editor);
    EXPECT_NE(current().itemId, stored.itemId);
    EXPECT_EQ(current().timeStarted, withoutFractionalSeconds(now));
    EXPECT_FALSE(current().timeEnded.has_value());
    EXPECT_EQ(current().iconId, editor);
    EXPECT_EQ(manager->timeWhenLastActiveForAutotracker(), withoutFractionalSeconds(now));
    EXPECT_EQ(storedItems().size(), 1);
}

TEST_F(AutotrackerRecordingTest, AnItemIsStoredOnceItHasLastedTheMinimum) {
    struct Case {
        int keptFor;
        qsizetype stored;
    };
    for (const Case c : {Case{55, 0}, Case{60, 1}}) {
        provider->dbAdapter().deleteAllAutotrackerItems();
        make();
        const QDateTime start = now;
        keep(editor, c.keptFor - 5);
        advance(5);
        observe(browser);
        const auto items = storedItems();
        ASSERT_EQ(items.size(), c.stored) << c.keptFor;
        if (c.stored) {
            EXPECT_EQ(items[0].timeStarted, start);
            EXPECT_EQ(items[0].timeEnded, start.addSecs(c.keptFor));
        }
        EXPECT_EQ(current().name, browser);
    }
}

TEST_F(AutotrackerRecordingTest, AnItemKeptInFrontIsOneRowThatEndsAtTheLastObservation) {
    const QDateTime start = now;
    keep(editor, 600);
    const auto items = storedItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].itemId, current().itemId);
    EXPECT_EQ(items[0].timeStarted, start);
    EXPECT_EQ(items[0].timeEnded, start.addSecs(600));
}

TEST_F(AutotrackerRecordingTest, AShortExcursionContinuesTheItemStoredBefore) {
    const QDateTime start = now;
    keep(editor, 60, QStringLiteral("  Notes "));
    manager->inputActivityDetected();
    advance(2);
    observe(browser); // 62 s: the editor's item ends here
    advance(5);
    observe(browser);
    EXPECT_EQ(manager->autotrackerTimeOffProjectCounter(), 5);
    // Back within 10 seconds, with a blank title: the editor's item goes on.
    advance(3);
    observe(editor, QStringLiteral(" "));
    const AutotrackerItem stored = storedItems().value(0);
    EXPECT_EQ(current().itemId, stored.itemId);
    EXPECT_EQ(current().timeStarted, start);
    EXPECT_EQ(current().itemDescription, "Notes");
    EXPECT_DOUBLE_EQ(current().idleTime, stored.idleTime);
    EXPECT_EQ(manager->autotrackerTimeOffProjectCounter(), 0);
    advance(5);
    observe(editor);
    const auto items = storedItems();
    ASSERT_EQ(items.size(), 1); // the browser left no trace
    EXPECT_EQ(items[0].itemId, stored.itemId);
    EXPECT_EQ(items[0].timeEnded, now);
}

TEST_F(AutotrackerRecordingTest, AnExcursionGoesOnToAnotherApplicationAsAnItemOfItsOwn) {
    keep(editor, 60);
    advance(2);
    observe(browser);
    advance(3);
    observe(QStringLiteral("Terminal"), QStringLiteral("Notes"));
    EXPECT_NE(current().itemId, storedItems().value(0).itemId);
    EXPECT_EQ(current().name, "Terminal");
    EXPECT_EQ(current().timeStarted, now);
}

TEST_F(AutotrackerRecordingTest, ALongerExcursionReplacesTheShortItemWithWhatIsInFront) {
    keep(editor, 60);
    advance(5);
    observe(browser); // 65 s
    const AutotrackerItem excursion = current();
    QList<qint64> counters;
    for (int i = 0; i < 3; ++i) {
        advance(5);
        observe(browser);
        counters.append(manager->autotrackerTimeOffProjectCounter());
    }
    EXPECT_EQ(counters, (QList<qint64>{5, 10, 15}));
    EXPECT_EQ(current().itemId, excursion.itemId);
    advance(5);
    observe(browser, QStringLiteral("Other page")); // 20 s after the switch
    EXPECT_NE(current().itemId, excursion.itemId);
    EXPECT_EQ(current().timeStarted, excursion.timeStarted);
    EXPECT_EQ(current().itemDescription, "Other page");
    EXPECT_EQ(manager->autotrackerTimeOffProjectCounter(), 0);
    EXPECT_FALSE(manager->shouldWatchLastFromDB());
    // The watch is off: the counter stays 0 and nothing replaces the item again.
    advance(5);
    observe(browser, QStringLiteral("Other page"));
    EXPECT_EQ(manager->autotrackerTimeOffProjectCounter(), 0);
    // Back to the editor while the replacing item is short: its stored item goes on.
    advance(5);
    observe(editor);
    EXPECT_EQ(current().itemId, storedItems().value(0).itemId);
    EXPECT_EQ(storedItems().size(), 1);
}

TEST_F(AutotrackerRecordingTest, AnItemStoredBeforeRecordingStartedIsNotTakenUpAgain) {
    storedItem(editor, now.addSecs(-300), now.addSecs(-10));
    observe(browser);
    advance(5);
    observe(editor);
    EXPECT_NE(current().itemId, storedItems().value(0).itemId);
    EXPECT_EQ(current().timeStarted, now);
}

TEST_F(AutotrackerRecordingTest, ANewTitleStartsANewItemButABlankOneDoesNot) {
    observe(editor, QStringLiteral("Notes"));
    advance(5);
    observe(editor, QStringLiteral("Other"));
    EXPECT_EQ(current().itemDescription, "Other");
    EXPECT_EQ(current().timeStarted, now);
    const QString other = current().itemId;
    for (const QString &blank : {QString(), QStringLiteral(" \n\t")}) {
        advance(5);
        observe(editor, blank);
        EXPECT_EQ(current().itemId, other);
    }
    // Another address is another item, whatever the title.
    advance(5);
    manager->handleApplicationChanged(QString(), editor, QStringLiteral("https://example.org"), std::nullopt, false);
    EXPECT_NE(current().itemId, other);
}

TEST_F(AutotrackerRecordingTest, AnItemNeverSpansMidnight) {
    advanceTo(berlin(2026, 6, 20, 23, 59, 30));
    make();
    manager->enableAutotracker();
    // In use all the time, up to 00:00:25.
    for (int second = 0; second < 60; second += 5) {
        observe(editor);
        manager->inputActivityDetected();
        advance(5);
    }
    observe(editor); // 00:00:30: the minimum is reached
    const auto items = storedItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].timeStarted, berlin(2026, 6, 20, 23, 59, 30));
    EXPECT_EQ(items[0].timeEnded, berlin(2026, 6, 20, 23, 59, 59));
    EXPECT_DOUBLE_EQ(items[0].idleTime, 0);
    EXPECT_EQ(items[1].itemId, current().itemId);
    EXPECT_EQ(items[1].name, editor);
    EXPECT_EQ(items[1].itemDescription, "Notes");
    EXPECT_EQ(items[1].timeStarted, berlin(2026, 6, 21, 0, 0));
    EXPECT_EQ(items[1].timeEnded, berlin(2026, 6, 21, 0, 0));
    EXPECT_DOUBLE_EQ(items[1].idleTime, 31);
    // The new day's item is extended by the observations that follow, under its own id.
    const QString continued = current().itemId;
    for (int second = 35; second <= 60; second += 5) {
        advance(5);
        observe(editor);
        EXPECT_EQ(manager->autotrackerTimeOffProjectCounter(), 0);
    }
    EXPECT_EQ(current().itemId, continued);
    EXPECT_EQ(storedItems().size(), 2);
    EXPECT_EQ(storedItems().value(1).timeEnded, berlin(2026, 6, 21, 0, 1));
}

TEST_F(AutotrackerRecordingTest, TheSilenceBeforeMidnightIsIdleTimeOfTheOldDay) {
    advanceTo(berlin(2026, 6, 20, 23, 59, 0));
    make();
    manager->enableAutotracker();
    keep(editor, 55); // 23:59:55, no input since 23:59:00
    advance(10);
    observe(editor); // 00:00:05
    const auto items = storedItems();
    ASSERT_EQ(items.size(), 2);
    // 59 s of silence up to the day's end; the 6 s after it, and then the 65 s of silence, go to the new item.
    EXPECT_DOUBLE_EQ(items[0].idleTime, 59);
    EXPECT_DOUBLE_EQ(items[1].idleTime, 6 + 65);
}

TEST_F(AutotrackerRecordingTest, ASilenceBeforeASwitchIsIdleTimeOfTheItemItEnds) {
    struct Case {
        int inputAt;
        int switchAt;
        double endedIdle; // of the stored item, when it was long enough to be stored
        double nextIdle;
    };
    const Case cases[] = {{15, 60, 45, 0}, {30, 60, 0, 0}, {0, 45, 0, 45}};
    for (const Case &c : cases) {
        provider->dbAdapter().deleteAllAutotrackerItems();
        now = berlin(2026, 6, 20, 10, 0);
        make();
        observe(editor);
        for (int second = 5; second < c.switchAt; second += 5) {
            advance(5);
            observe(editor);
            if (second == c.inputAt) {
                manager->inputActivityDetected();
            }
        }
        advanceTo(berlin(2026, 6, 20, 10, 0).addSecs(c.switchAt));
        observe(browser);
        if (c.switchAt >= 60) {
            EXPECT_DOUBLE_EQ(storedItems().value(0).idleTime, c.endedIdle) << c.inputAt;
        } else {
            EXPECT_TRUE(storedItems().isEmpty());
        }
        EXPECT_DOUBLE_EQ(current().idleTime, c.nextIdle) << c.inputAt;
        EXPECT_EQ(manager->timeWhenLastActiveForAutotracker(), now);
    }
}

TEST_F(AutotrackerRecordingTest, TakingUpAnItemMadeIntoATimeEntryMarksItOpenAgain) {
    keep(editor, 60);
    advance(2);
    observe(browser);
    // The window made a time entry of the editor's item.
    AutotrackerItem marked = storedItems().value(0);
    marked.timeEntryAdded = true;
    manager->save(marked);
    advance(5);
    observe(editor);
    EXPECT_FALSE(current().timeEntryAdded);
    advance(5);
    observe(editor);
    EXPECT_FALSE(storedItems().value(0).timeEntryAdded);
}

TEST_F(AutotrackerRecordingTest, EveryApplicationGetsAColourOfItsOwn) {
    const QSet<QString> &palette = colors::autotrackerPalette();
    QSet<QString> given;
    for (int i = 0; i < 90; ++i) {
        advance(1);
        observe(QStringLiteral("App %1").arg(i));
        EXPECT_TRUE(palette.contains(current().color)) << current().color.toStdString();
        given.insert(current().color);
    }
    EXPECT_EQ(given.size(), 90);
    advance(1);
    observe(QStringLiteral("App 90"));
    EXPECT_FALSE(given.contains(current().color));
    EXPECT_TRUE(QColor::isValidColorName(current().color));
    EXPECT_EQ(manager->autotrackerDataColors().size(), 91);
    // A name seen before keeps its colour.
    const QString first = manager->autotrackerDataColors().value(QStringLiteral("App 0"));
    advance(1);
    observe(QStringLiteral("App 0"));
    EXPECT_EQ(current().color, first);
}

TEST_F(AutotrackerRecordingTest, WithoutItsProviderNothingIsStored) {
    provider.reset();
    keep(editor, 90);
    advance(5);
    observe(browser);
    EXPECT_EQ(current().name, browser);
    EXPECT_TRUE(manager->shouldWatchLastFromDB());
    EXPECT_TRUE(manager->items(now, QString(), true).isEmpty());
    manager->prepareStoredItems();
}

} // namespace hv::test
