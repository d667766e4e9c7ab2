#include "Data/TimeEntryFixture.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerBannerStore.h"

#include <QCoroTimer>
#include <QSignalSpy>

#include <chrono>

namespace hv::test {
namespace {

// Answers the update check as told, after a short wait so that the asker may be gone by then.
class UpdateCheckShell final : public TimeTrackerBannerView::Shell {
public:
    std::optional<AppUpdateType> outcome;
    std::optional<int> days;
    int checks = 0;
    int answers = 0;
    int daysAsked = 0;

    QCoro::Task<std::optional<AppUpdateType>> checkForAppUpdate() override {
        ++checks;
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        ++answers;
        co_return outcome;
    }
    std::optional<int> daysSinceUpdateNeglected() override {
        ++daysAsked;
        return days;
    }
    void updateNow() override {}
    void openAccountPreferences() override {}
};

// The banner strip's requests alone, without the strip, over a signed-in session of the stand-in service.
class TimeTrackerBannerStoreTest : public TimeEntryTest {
protected:
    using UpdateState = TimeTrackerBannerStore::UpdateState;

    void SetUp() override {
        TimeEntryTest::SetUp();
        store = std::make_unique<TimeTrackerBannerStore>(*provider, &shell);
    }
    void TearDown() override {
        store.reset();
        spinFor(30);
        TimeEntryTest::TearDown();
    }

    // The states announced by one check, once the shell has answered.
    QList<std::optional<UpdateState>> check() {
        QList<std::optional<UpdateState>> announced;
        const QMetaObject::Connection connection =
            QObject::connect(store.get(), &TimeTrackerBannerStore::updateChecked,
                             [&](std::optional<UpdateState> state) { announced.append(state); });
        const int before = shell.checks;
        store->checkForUpdate();
        EXPECT_EQ(shell.checks, before + 1);
        EXPECT_TRUE(spinUntil([&] { return shell.answers == shell.checks; }, 10000));
        spinFor(20);
        QObject::disconnect(connection);
        return announced;
    }

    void addServiceNotice(const char *id) {
        model.notifications[QString::fromLatin1(StandInService::userId)].append(
            QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)}});
    }

    UpdateCheckShell shell;
    std::unique_ptr<TimeTrackerBannerStore> store;
};

// An update that is needed is graded by the days it has been neglected; one not needed, or neglected for no
// known time, clears the notice; a check that could not be made announces nothing.
TEST_F(TimeTrackerBannerStoreTest, TheUpdateCheckGradesTheNeglectedDays) {
    using List = QList<std::optional<UpdateState>>;
    const struct {
        const char *name;
        std::optional<AppUpdateType> outcome;
        std::optional<int> days;
        List announced;
    } cases[] = {
        {"not needed", AppUpdateType::notNeeded, 40, List{std::nullopt}},
        {"fresh", AppUpdateType::desirable, 15, List{UpdateState::normal}},
        {"neglected", AppUpdateType::desirable, 16, List{UpdateState::warning}},
        {"long neglected", AppUpdateType::critical, 31, List{UpdateState::error}},
        {"neglected for no known time", AppUpdateType::critical, std::nullopt, List{std::nullopt}},
        {"no answer", std::nullopt, 20, List{}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        shell.outcome = row.outcome;
        shell.days = row.days;
        EXPECT_EQ(check(), row.announced);
    }
}

// Without a shell nothing is checked; a store gone before the answer hears nothing of it.
TEST_F(TimeTrackerBannerStoreTest, NoShellOrNoStoreNoAnnouncement) {
    TimeTrackerBannerStore alone(*provider, nullptr);
    QSignalSpy aloneChecked(&alone, &TimeTrackerBannerStore::updateChecked);
    alone.checkForUpdate();

    shell.outcome = AppUpdateType::critical;
    shell.days = 3;
    store->checkForUpdate();
    store.reset();
    ASSERT_TRUE(spinUntil([&] { return shell.answers == 1; }, 10000));
    spinFor(20);
    EXPECT_EQ(shell.checks, 1);
    EXPECT_EQ(shell.daysAsked, 0);
    EXPECT_EQ(aloneChecked.count(), 0);
}

// The notice goes only once the service has it as read: none stored asks nothing, one the service does not know
// stays; a known one is forgotten by the session, also when the store is gone before the answer.
TEST_F(TimeTrackerBannerStoreTest, TheScreenshotNoticeIsForgottenOnlyOnceTheServiceHasItAsRead) {
    QSignalSpy read(store.get(), &TimeTrackerBannerStore::screenshotNoticeRead);
    store->markScreenshotNoticeRead();
    spinFor(30);
    EXPECT_TRUE(service.requests().isEmpty());

    provider->setScreenshotClearanceNotificationId(QStringLiteral("n-unknown"));
    store->markScreenshotNoticeRead();
    ASSERT_TRUE(spinUntil([&] { return !service.requests().isEmpty(); }, 5000));
    spinFor(100);
    EXPECT_EQ(provider->screenshotClearanceNotificationId(), QStringLiteral("n-unknown"));
    EXPECT_EQ(read.count(), 0);

    addServiceNotice("n1");
    provider->setScreenshotClearanceNotificationId(QStringLiteral("n1"));
    store->markScreenshotNoticeRead();
    ASSERT_TRUE(spinUntil([&] { return read.count() == 1; }, 5000));
    EXPECT_FALSE(provider->screenshotClearanceNotificationId());

    addServiceNotice("n2");
    provider->setScreenshotClearanceNotificationId(QStringLiteral("n2"));
    store->markScreenshotNoticeRead();
    store.reset();
    ASSERT_TRUE(spinUntil([&] { return !provider->screenshotClearanceNotificationId(); }, 5000));
}

} // namespace
} // namespace hv::test
