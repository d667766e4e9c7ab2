/*
 * Covers what the provider keeps beyond a single load: credentials, preferences, organizations and
 * the local store, and what becomes of work in progress when the provider or its workspace goes
 * away. Persistence is checked by loading from storage directly or by making another provider over
 * the same defaults. The tests of overlapping work delay a keychain write or an answer, change the
 * state meanwhile, and then look for effects of the outdated operation.
 */
#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/WebSocketManager.h"
#include "Storage/StoreMigration.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace hv::test {
namespace {

class DataProviderCore : public DataProviderTest {};

// Values in memory whose writes take the given times, one after another, then none.
class SlowKeychain final : public Keychain {
public:
    QList<double> writeDelays;

    // The arguments are taken by value because the coroutine suspends before it uses them;
    // references could outlive what the caller passed.
    QCoro::Task<bool> setPassword(QString password, QString account) override {
        const double delay = writeDelays.isEmpty() ? 0 : writeDelays.takeFirst();
        // The value is stored only after the wait, so a write that starts later with a shorter
        // delay can finish first. That is the overtaking the provider has to prevent.
        co_await sleep(delay);
        co_return co_await m_values.setPassword(password, account);
    }
    QCoro::Task<Read> password(QString account) override { return m_values.password(std::move(account)); }
    QCoro::Task<bool> removePassword(QString account) override { return m_values.removePassword(std::move(account)); }
    bool isPersistent() const override { return true; }

private:
    MemoryKeychain m_values;
};

TEST_F(DataProviderCore, ConstructionSavesTheCredentialsAndTheWorkspaceId) {
    // The fixture has already made a provider, so this only reads back what its construction
    // saved.
    const AuthInfo::Loaded loaded = await(AuthInfo::load(*defaults));
    ASSERT_TRUE(loaded.authInfo);
    EXPECT_EQ(loaded.authInfo->accessToken, accessToken);
    EXPECT_EQ(loaded.authInfo->refreshToken, refreshToken);
    EXPECT_EQ(loaded.authInfo->userId, QString::fromLatin1(StandInService::userId));
    EXPECT_EQ(defaults->stringForKey(QString::fromLatin1(DataProvider::workspaceIdKey)), QStringLiteral("w1"));

    // The network client reads the provider's credentials, whatever they are now.
    const auto token = await(provider->networkManager()->tokenProvider().accessToken());
    EXPECT_EQ(token, accessToken);
}

TEST_F(DataProviderCore, NewCredentialsAreSavedAndTheFeedRegistersAgain) {
    const QString newAccess = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(7200));
    provider->update(AuthInfo(newAccess, QStringLiteral("refresh-2"), QString::fromLatin1(StandInService::userId)));

    // Loading right after the update, with no pause in between, must already give the new
    // credentials.
    const AuthInfo::Loaded loaded = await(AuthInfo::load(*defaults));
    ASSERT_TRUE(loaded.authInfo);
    EXPECT_EQ(loaded.authInfo->accessToken, newAccess);
    EXPECT_EQ(loaded.authInfo->refreshToken, QStringLiteral("refresh-2"));
    // The feed did not exist before; it is made and registers with the new token.
    ASSERT_TRUE(spinUntil([&] { return !service.openFeedConnections().isEmpty(); }));
    // Two calls give the same object: the feed is made once and then kept.
    EXPECT_EQ(&provider->webSocketManager(), &provider->webSocketManager());
}

TEST_F(DataProviderCore, ASlowSaveNeverOverwritesNewerCredentials) {
    SlowKeychain slow;
    Keychain::setInstance(&slow);
    // Only the first write is slow. If the two saves ran side by side, access-1 would land after
    // access-2 and replace it.
    slow.writeDelays = {0.2};
    const QString userId = QString::fromLatin1(StandInService::userId);
    provider->update(AuthInfo(QStringLiteral("access-1"), QStringLiteral("refresh-1"), userId));
    provider->update(AuthInfo(QStringLiteral("access-2"), QStringLiteral("refresh-2"), userId));
    // Twice the length of the slow write, so an outdated save would have done its damage before
    // the credentials are loaded.
    spinFor(400);

    const AuthInfo::Loaded loaded = await(AuthInfo::load(*defaults));
    // The shared instance is put back before the assertions, because a failed ASSERT_TRUE leaves
    // the test at once and slow is destroyed with it.
    Keychain::setInstance(&keychain);
    ASSERT_TRUE(loaded.authInfo);
    EXPECT_EQ(loaded.authInfo->accessToken, QStringLiteral("access-2"));
    EXPECT_EQ(loaded.authInfo->refreshToken, QStringLiteral("refresh-2"));
}

TEST_F(DataProviderCore, OrganizationsAreReadFromTheDefaultsAndWrittenOnEveryChange) {
    EXPECT_TRUE(provider->organizations().isEmpty());

    Organization organization;
    organization.id = QStringLiteral("org-1");
    organization.name = QStringLiteral("Acme");
    organization.isAdmin = true;
    provider->setOrganizations({organization});
    // A second provider over the same defaults sees the list, so setOrganizations wrote it at once
    // and not when the first provider ends.
    EXPECT_EQ(makeProvider(QStringLiteral("-second"))->organizations(), QList<Organization>{organization});

    // Stored bytes that cannot be parsed count as no organizations; making the provider must not
    // fail over them.
    defaults->setObject(QByteArray("not json"), QString::fromLatin1(DataProvider::organizationsKey));
    EXPECT_TRUE(makeProvider(QStringLiteral("-third"))->organizations().isEmpty());
}

TEST_F(DataProviderCore, PreferenceBackedFlagsOutliveTheProvider) {
    EXPECT_FALSE(provider->wasRegionalEverAllowed());
    EXPECT_FALSE(provider->screenshotClearanceNotificationId());

    provider->setWasRegionalEverAllowed(true);
    provider->setScreenshotClearanceNotificationId(QStringLiteral("notice-7"));
    auto next = makeProvider(QStringLiteral("-next"));
    EXPECT_TRUE(next->wasRegionalEverAllowed());
    EXPECT_EQ(next->screenshotClearanceNotificationId(), QStringLiteral("notice-7"));

    next->setScreenshotClearanceNotificationId(std::nullopt);
    // Setting nullopt removes the key itself and does not store an empty value, so later providers
    // read no id.
    EXPECT_FALSE(defaults->object(QString::fromLatin1(DataProvider::screenshotClearanceNotificationIdKey)));
    EXPECT_FALSE(makeProvider(QStringLiteral("-last"))->screenshotClearanceNotificationId());
}

TEST_F(DataProviderCore, EachProviderHasItsOwnSessionIdThatIsNoCredential) {
    const QString first = provider->analyticsSessionId();
    // QUuid gives a null id for text it cannot parse, so this also checks the format.
    EXPECT_FALSE(QUuid(first).isNull());
    EXPECT_NE(makeProvider(QStringLiteral("-other"))->analyticsSessionId(), first);
    EXPECT_FALSE(accessToken.contains(first));
    EXPECT_FALSE(refreshToken.contains(first));
}

TEST_F(DataProviderCore, TheStoreMigrationRunsOnce) {
    provider->migrateStoreIfNeeded();
    EXPECT_TRUE(defaults->boolForKey(QString::fromLatin1(StoreMigration::defaultsKey)));
}

TEST_F(DataProviderCore, DeletingTheLocalDataKeepsOnlyTheSignedInUser) {
    CoreDataDBAdapter &store = provider->dbAdapter();
    // A second user, so that the deletion has someone to remove besides the signed-in user, whose
    // record must stay.
    User other;
    other.id = QStringLiteral("user-2");
    ASSERT_TRUE(store.add(provider->user()));
    ASSERT_TRUE(store.add(other));
    TimeEntry entry;
    entry.id = QStringLiteral("e1");
    entry.userId = provider->user().id;
    entry.workspaceId = QStringLiteral("w1");
    entry.start = QDateTime::currentDateTimeUtc().addSecs(-600);
    entry.end = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(store.add(entry));
    AutotrackerItem item;
    item.itemId = QStringLiteral("item-1");
    item.name = QStringLiteral("Editor");
    item.timeStarted = QDateTime::currentDateTimeUtc().addSecs(-60);
    item.timeEnded = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(store.add(item));
    // Captures live in the screenshots folder, the only place their files are removed from.
    const QString folder = screenshotsDirectory().value_or(home.path());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString imagePath = folder + QStringLiteral("/SC_1_1.jpg");
    // A real file is needed: without it the last check would pass even if the deletion never
    // touched the disk.
    QFile image(imagePath);
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write("jpeg");
    image.close();
    ASSERT_TRUE(store.add(Screenshot{QStringLiteral("10:00:00_abcde"), QStringLiteral("e1"),
                                     QDateTime::currentDateTimeUtc(), QStringLiteral("SC_1_1.jpg"),
                                     QUrl::fromLocalFile(imagePath), Screenshot::Kind::thumbnail, 1}));

    provider->deleteLocalData();

    EXPECT_TRUE(store.userExists(provider->user().id));
    EXPECT_FALSE(store.userExists(QStringLiteral("user-2")));
    EXPECT_TRUE(store
                    .getTimeEntries(QStringLiteral("w1"), provider->user().id, 1, true, std::nullopt,
                                    TimeViewMode::timeSensitiveView)
                    ->isEmpty());
    EXPECT_TRUE(store.getAutotrackerItems(QDateTime::currentDateTimeUtc().addDays(-1)).isEmpty());
    // The entry, the autotracker item and the screenshot record go even though they belong to the
    // user who is kept.
    EXPECT_TRUE(store.getScreenshots(QStringLiteral("e1")).isEmpty());
    EXPECT_FALSE(QFile::exists(imagePath));
}

TEST_F(DataProviderCore, AProviderDroppedMidBootDoesNothingAfterwards) {
    // The delay leaves the boot waiting for the workspace, which gives the test a moment to drop
    // the provider in the middle of it.
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1"),
               Answer::json(model.workspaces[QStringLiteral("w1")].json).delayed(300));
    bool ended = false;
    // The coroutine holds a plain pointer, so it does not keep the provider alive. It is used only
    // to start the boot, before the reset below.
    launch(
        [&, booting = provider.get()]() -> QCoro::Task<> {
            // The dropped boot may end normally or with an error; the test accepts both, as long
            // as it does end.
            try {
                co_await booting->boot();
            } catch (...) {
            }
            ended = true;
        },
        nullptr);
    // The provider is dropped only once the request has arrived; earlier, the boot might not have
    // reached the load.
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/api/v1/workspaces/w1")).isEmpty(); }));
    provider.reset();

    // Whoever awaits the boot must still be resumed after the provider is gone, not left hanging.
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    // Longer than the 300 ms delay, so the late answer has come in and a boot that carried on
    // would have sent its next requests.
    spinFor(400);
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/v1/users/memberships")).isEmpty());
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/v1/workspaces/w1/custom-field")).isEmpty());
}

TEST_F(DataProviderCore, ALoadOfAReplacedWorkspaceWritesNothing) {
    setFeatures({QStringLiteral("CUSTOM_FIELDS")});
    model.addCustomField(QStringLiteral("w1"), QStringLiteral("Cost centre"));
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/custom-field"),
               Answer::json(QJsonArray{model.customFields.first()}).delayed(200));
    // Stays empty if the fetch returns normally, in which case the wait below fails.
    std::optional<HourvaneError> outcome;
    launch(
        [&]() -> QCoro::Task<> {
            try {
                co_await provider->fetchCustomFields();
            } catch (const HourvaneError &error) {
                outcome = error;
            }
        },
        nullptr);
    // The launched fetch is suspended on its delayed answer here, so the workspace changes from w1
    // to w2 while the fields of w1 are still on their way.
    Workspace other = provider->workspace();
    other.id = QStringLiteral("w2");
    provider->setWorkspace(other);

    ASSERT_TRUE(spinUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->kind(), HourvaneError::Kind::cancelled);
    // The answer for w1 did arrive, but after the change it is dropped: the caller gets the
    // cancelled error and the store stays empty.
    EXPECT_TRUE(provider->dbAdapter().getCustomFields(QStringLiteral("w1")).isEmpty());
}

} // namespace
} // namespace hv::test
