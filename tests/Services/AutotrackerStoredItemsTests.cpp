#include "Services/AutotrackerTestSupport.h"

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"

#include <QCborMap>

namespace hv::test {

namespace {

QStringList namesOf(const QList<AutotrackerItem> &items) {
    QStringList names;
    for (const AutotrackerItem &item : items) {
        names.append(item.name);
    }
    return names;
}

} // namespace

TEST_F(AutotrackerTest, ThePreparationDeletesWhatStartedMoreThan45DaysBeforeToday) {
    storedItem(QStringLiteral("Old"), berlin(2026, 5, 5, 23, 59), berlin(2026, 5, 6, 0, 30));
    storedItem(QStringLiteral("Kept"), berlin(2026, 5, 6, 0, 0), berlin(2026, 5, 6, 0, 30));
    storedItem(QStringLiteral("Today"), berlin(2026, 6, 20, 9, 0), berlin(2026, 6, 20, 9, 30));
    make().prepareStoredItems();
    EXPECT_EQ(namesOf(storedItems()), (QStringList{QStringLiteral("Kept"), QStringLiteral("Today")}));
}

TEST_F(AutotrackerTest, AcrossSummerTimeTheCutOffIsAFixedSpanOfSeconds) {
    // 45 times 24 hours before 00:00 on 10 April (summer time) is 23:00 on 23 February (winter time), an hour
    // before the midnight 45 days back.
    now = berlin(2026, 4, 10, 12, 0);
    storedItem(QStringLiteral("Old"), berlin(2026, 2, 23, 22, 59), berlin(2026, 2, 23, 23, 30));
    storedItem(QStringLiteral("Kept"), berlin(2026, 2, 23, 23, 0), berlin(2026, 2, 23, 23, 30));
    make().prepareStoredItems();
    EXPECT_EQ(namesOf(storedItems()), QStringList{QStringLiteral("Kept")});
}

TEST_F(AutotrackerTest, ThePreparationGivesTheRecentApplicationsTheirStoredColoursAgain) {
    defaults->setObject(QCborMap{{QStringLiteral("Browser"), QStringLiteral("#444444")}},
                        QStringLiteral("autotrackerDataColors"));
    storedItem(QStringLiteral("Editor"), berlin(2026, 6, 1, 9, 0), berlin(2026, 6, 1, 9, 30),
               QStringLiteral("#111111"));
    storedItem(QStringLiteral("Editor"), berlin(2026, 5, 20, 9, 0), berlin(2026, 5, 20, 9, 30),
               QStringLiteral("#222222"));
    storedItem(QStringLiteral("Browser"), berlin(2026, 6, 1, 10, 0), berlin(2026, 6, 1, 10, 30),
               QStringLiteral("#333333"));
    storedItem(QStringLiteral("Gone"), berlin(2026, 1, 1, 9, 0), berlin(2026, 1, 1, 9, 30), QStringLiteral("#555555"));
    AutotrackerManager &tracker = make();
    tracker.prepareStoredItems();
    // The first by number gives the colour; one already known stays; deleted items give none.
    EXPECT_EQ(tracker.autotrackerDataColors(),
              (QHash<QString, QString>{{QStringLiteral("Editor"), QStringLiteral("#111111")},
                                       {QStringLiteral("Browser"), QStringLiteral("#444444")}}));
    observe(QStringLiteral("Editor"));
    EXPECT_EQ(tracker.currentlyWorkingOnItem()->color, "#111111");
}

TEST_F(AutotrackerTest, ADaysItemsAreFoundByNameDescriptionOrAddress) {
    AutotrackerItem report =
        storedItem(QStringLiteral("Browser"), berlin(2026, 6, 20, 9, 0), berlin(2026, 6, 20, 9, 30));
    report.itemURL = QStringLiteral("https://example.org/Résumé");
    provider->dbAdapter().add(report);
    AutotrackerItem added = storedItem(QStringLiteral("Editor"), berlin(2026, 6, 20, 8, 0), berlin(2026, 6, 20, 8, 30));
    added.timeEntryAdded = true;
    provider->dbAdapter().add(added);
    storedItem(QStringLiteral("Open"), berlin(2026, 6, 20, 9, 40), std::nullopt);
    storedItem(QStringLiteral("Yesterday"), berlin(2026, 6, 19, 9, 0), berlin(2026, 6, 19, 9, 30));

    struct Case {
        QString search;
        bool includeAdded;
        QStringList names;
    };
    const Case cases[] = {
        {QString(), false, {QStringLiteral("Browser")}},
        {QString(), true, {QStringLiteral("Editor"), QStringLiteral("Browser")}},
        {QStringLiteral("EXAMPLE.ORG/resume"), true, {QStringLiteral("Browser")}},
        {QStringLiteral("notes"), true, {QStringLiteral("Editor"), QStringLiteral("Browser")}},
        {QStringLiteral("edit"), false, {}},
    };
    AutotrackerManager &tracker = make();
    for (const Case &c : cases) {
        EXPECT_EQ(namesOf(tracker.items(berlin(2026, 6, 20, 23, 0), c.search, c.includeAdded)), c.names)
            << c.search.toStdString() << " " << c.includeAdded;
    }
}

TEST_F(AutotrackerTest, ItemsAreGroupedByNameOrByNameAndDescription) {
    AutotrackerManager &tracker = make();
    EXPECT_EQ(tracker.groupingKey(QStringLiteral("Safari"), QStringLiteral("News")), "Safari");
    EXPECT_EQ(tracker.groupingKey(QStringLiteral("Safari"), QStringLiteral("Mail")), "Safari");
    tracker.setGroupByDescription(true);
    EXPECT_EQ(tracker.groupingKey(QStringLiteral("Safari"), QStringLiteral("News")), "SafariNews");
    EXPECT_EQ(tracker.groupingKey(QStringLiteral("Safari"), QStringLiteral("Mail")), "SafariMail");
}

TEST_F(AutotrackerTest, RestoringTheRecordingStateAppliesTheStoredSwitchAndPrepares) {
    QObject context;
    int toggles = 0;
    NotificationCenter::defaultCenter().addObserver(&context, NotificationName::autotrackerToggled,
                                                    [&](const Notification &) { ++toggles; });
    defaults->setBool(true, QStringLiteral("timelineAutotrackerEnabled"));
    storedItem(QStringLiteral("Old"), berlin(2026, 1, 1, 9, 0), berlin(2026, 1, 1, 9, 30));
    AutotrackerManager &tracker = make();
    tracker.restoreRecordingState();
    EXPECT_TRUE(tracker.isObservingActivations());
    EXPECT_TRUE(tracker.areInputMonitorsRunning());
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(storedItems().isEmpty());
}

} // namespace hv::test
