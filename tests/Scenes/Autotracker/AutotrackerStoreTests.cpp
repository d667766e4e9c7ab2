#include "AutotrackerWindowTestSupport.h"

namespace hv::test {
namespace {

// The store alone, with no window over it: what it announces and in which order, since the views rely on it
// (the tables take the settings before the rows change, and bring their selection in step after both models).
class AutotrackerStoreAlone : public AutotrackerWindowTest {
protected:
    void SetUp() override {
        AutotrackerWindowTest::SetUp();
        store.setup(*provider);
        for (auto [signal, name] : {std::pair{&AutotrackerStore::dayChanged, "day"},
                                    {&AutotrackerStore::dayWillLoad, "will load"},
                                    {&AutotrackerStore::itemsChanged, "items"},
                                    {&AutotrackerStore::groupsChanged, "groups"},
                                    {&AutotrackerStore::dayLoaded, "loaded"},
                                    {&AutotrackerStore::searchTextChanged, "search"}}) {
            QObject::connect(&store, signal, &store, [this, name = QString(name)] { heard << name; });
        }
    }

    AutotrackerStore store;
    QStringList heard;
};

TEST_F(AutotrackerStoreAlone, ADayLoadsWithoutWidgetsAndAnnouncesItsStepsInOrder) {
    addDay();
    add("Mail", "Yesterday", 9, 0, 600, 0, {}, false, QDate(2026, 6, 19));
    store.showDay(now);
    EXPECT_EQ(heard, (QStringList{"day", "will load", "items", "groups", "loaded"}));
    ASSERT_EQ(store.allItems().size(), 3);
    EXPECT_EQ(store.groups().size(), 2);
    EXPECT_EQ(store.daySummary().totalSeconds, 1200);
    EXPECT_EQ(store.daySummary().started, store.allItems().last().timeStarted) << "the tracker's order of the day";
    EXPECT_EQ(store.daySummary().finished, store.allItems().first().timeEnded);
    EXPECT_FALSE(store.daySummary().inProgress);

    // A selection made, then another day shown: it starts empty.
    store.enterIntoSelection(store.allItems().first());
    ASSERT_EQ(store.selectedCount(), 1);
    heard.clear();
    store.showDay(now.addDays(-1));
    EXPECT_EQ(store.selectedCount(), 0);
    EXPECT_EQ(store.allItems().size(), 1);
    EXPECT_EQ(heard.first(), "day");
}

TEST_F(AutotrackerStoreAlone, ASearchFiltersThenAnnouncesItselfOnlyWhenTheTextChanges) {
    addDay();
    store.showDay(now);
    heard.clear();
    store.setSearchText("Drafts");
    EXPECT_EQ(heard, (QStringList{"items", "search"}));
    EXPECT_EQ(store.displayedItems().size(), 1);
    EXPECT_EQ(store.allItems().size(), 3) << "the day keeps all its items";
    heard.clear();
    store.setSearchText("Drafts");
    EXPECT_TRUE(heard.isEmpty());
}

} // namespace
} // namespace hv::test
