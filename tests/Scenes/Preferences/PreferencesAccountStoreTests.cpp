#include "PreferencesAccountTestSupport.h"

#include "Scenes/Preferences/Account/PreferencesAccountStore.h"

#include <QSignalSpy>

namespace hv::test {
namespace {

// The Account tab's store alone, without the tab, over the stand-in's user in Berlin (24-hour clock, day from
// 09:00).
class PreferencesAccountStoreTest : public AccountTabTest {
protected:
    void SetUp() override {
        AccountTabTest::SetUp();
        store = std::make_unique<PreferencesAccountStore>(*provider);
    }
    void TearDown() override {
        store.reset();
        AccountTabTest::TearDown();
    }

    // Until the work the store started has ended and the alerts it asked for have come.
    void settleStore() {
        EXPECT_TRUE(spinUntil([this] { return !store->isBusy(); }, 15000));
        spinFor(50);
    }

    std::unique_ptr<PreferencesAccountStore> store;
};

// The first showing loads the full record; a choice is sent at once, covering the tab until it is saved.
TEST_F(PreferencesAccountStoreTest, AppearLoadsTheRecordAndAChoiceIsSaved) {
    setServiceSetting("timeFormat", QStringLiteral("HOUR12"));
    store->appear();
    settleStore();
    ASSERT_TRUE(store->fullUser());
    EXPECT_FALSE(store->use24HourClock());
    EXPECT_EQ(store->selectedTimeZoneItem().id, "Europe/Berlin");

    QSignalSpy loading(store.get(), &PreferencesAccountStore::isLoadingChanged);
    store->chooseDateFormat(DateFormat::dd_mm_yyyy_period);
    EXPECT_TRUE(store->isLoading());
    settleStore();
    EXPECT_FALSE(store->isLoading());
    EXPECT_GE(loading.count(), 2);
    ASSERT_EQ(to(settingsPath).size(), 1);
    const QJsonObject sent = to(settingsPath).last().jsonBody().value(QStringLiteral("settings")).toObject();
    EXPECT_EQ(sent.value(QStringLiteral("dateFormat")).toString(), "DD.MM.YYYY");
    EXPECT_EQ(store->dateFormat(), DateFormat::dd_mm_yyyy_period);
    EXPECT_EQ(provider->dateFormat(), DateFormat::dd_mm_yyyy_period);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// Refused by the service or offline, a choice is said to have failed and the values go back to the stored user's.
TEST_F(PreferencesAccountStoreTest, ARefusedOrOfflineChoiceIsSaidAndPutBack) {
    store->appear();
    settleStore();
    const struct {
        const char *name;
        bool online;
        qsizetype sent;
    } cases[] = {{"refused", true, 1}, {"offline", false, 0}};
    service.on("PUT", QString::fromLatin1(settingsPath),
               Answer::error(400, std::nullopt, QStringLiteral("Not allowed")));
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        alerts.alerts.clear();
        service.clearRequests();
        setReachable(row.online);
        QSignalSpy putBack(store.get(), &PreferencesAccountStore::use24HourClockChanged);
        store->chooseUse24HourClock(false);
        settleStore();
        waitForAlerts(1);
        EXPECT_TRUE(store->use24HourClock());
        EXPECT_GE(putBack.count(), 1);
        EXPECT_FALSE(store->isLoading());
        EXPECT_EQ(to(settingsPath).size(), row.sent);
    }
    EXPECT_EQ(reloads, 0);
}

} // namespace
} // namespace hv::test
