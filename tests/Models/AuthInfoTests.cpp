/*
 * Checks how AuthInfo stores, loads, moves and removes one set of credentials across two places:
 * the Keychain, and UserDefaults, where plain entries may lie. The fixture installs FakeKeychain
 * as the Keychain instance, so saves and loads act on its in-memory items, and its switches
 * produce refusals, altered reads, session-only storage and a locked keyring. The load() and
 * save() helpers wait for the coroutines to end before a test looks at either place. Problems that
 * AuthInfo does not return to its caller are checked through the log.
 */
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Models/AuthInfo.h"
#include "Platform/Keychain.h"

#include "support/CoroutineTest.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using hv::AuthInfo;

namespace {

// These names serve both as Keychain accounts and as keys in the defaults, so a test can compare
// the two places entry by entry.
const QString accessKey = QStringLiteral("CurrentUserToken");
const QString refreshKey = QStringLiteral("CurrentUserRefreshToken");
const QString userIdKey = QStringLiteral("CurrentUserId");

// A protected storage the tests can make refuse, change what it gives back, keep values for the session only,
// or stay locked as after a dismissed unlock prompt.
class FakeKeychain final : public hv::Keychain {
public:
    // Tests fill and inspect this directly, past the switches below, so it shows what is really
    // stored even while locked.
    QHash<QString, QString> items;
    bool persistent = true;
    bool locked = false;
    // Refusal goes by account, so a save of three values can fail with some of them already
    // written.
    QSet<QString> refusedAccounts;
    // Only the value given back changes; items keeps what was written.
    QSet<QString> alteredReads;
    std::optional<QString> pendingNotice;
    // Each write waits a turn of the loop, as the Secret Service answers.
    bool slowWrites = false;

    // The strings are taken by value because the coroutine may suspend before using them, and
    // references could dangle by then.
    QCoro::Task<bool> setPassword(QString password, QString account) override {
        if (slowWrites) {
            co_await hv::sleep(0.01);
        }
        // Checked after the wait, so what counts is the state when the write resumes, not when it
        // was asked for.
        if (locked || refusedAccounts.contains(account)) {
            co_return false;
        }
        items.insert(account, password);
        co_return true;
    }
    QCoro::Task<Read> password(QString account) override {
        if (locked) {
            // The second member marks the read as locked, which keeps "cannot tell" apart from the
            // empty Read below, "nothing stored".
            co_return Read{std::nullopt, true};
        }
        if (!items.contains(account)) {
            co_return Read{};
        }
        co_return Read{alteredReads.contains(account) ? items.value(account) + QStringLiteral("-changed")
                                                      : items.value(account),
                       false};
    }
    QCoro::Task<bool> removePassword(QString account) override {
        if (locked) {
            // While locked, removal succeeds only when there is nothing to remove; a stored item
            // stays and the caller learns of it through false.
            co_return !items.contains(account);
        }
        items.remove(account);
        co_return true;
    }
    bool isPersistent() const override { return persistent; }
    // Taking the notice empties it, so a second call gets nullopt and one fallback yields one
    // notice.
    std::optional<QString> takeSessionOnlyNotice() override { return std::exchange(pendingNotice, std::nullopt); }
};

// Drops the keyringLocked flag; tests that need it await AuthInfo::load themselves.
std::optional<AuthInfo> load(hv::UserDefaults &from) {
    return hv::test::await(AuthInfo::load(from)).authInfo;
}

void save(std::optional<AuthInfo> authInfo, hv::UserDefaults &to) {
    hv::test::await(AuthInfo::save(std::move(authInfo), to));
}

class AuthInfoTest : public ::testing::Test {
protected:
    void SetUp() override { hv::Keychain::setInstance(&keychain); }
    // The instance points at a member of the fixture, so it is cleared before that member is
    // destroyed.
    void TearDown() override { hv::Keychain::setInstance(nullptr); }

    void storePlainEntries(const QString &access, const QString &refresh, const QString &userId) {
        // setObject takes the value first and the key second; both are strings here, so swapped
        // arguments would still compile.
        defaults.setObject(access, accessKey);
        defaults.setObject(refresh, refreshKey);
        defaults.setObject(userId, userIdKey);
    }
    bool hasPlainEntry(const QString &key) const { return defaults.object(key).has_value(); }
    static QStringList logLines() {
        // The log is read only after the logger's pending work is done, or a line just written
        // could be missed.
        hv::Logger::waitForPendingWork();
        return hv::Logger::logLines();
    }

    // Must stay declared before defaults, whose file path is built from it; members are
    // initialised in this order and destroyed in reverse.
    QTemporaryDir folder;
    hv::UserDefaults defaults{folder.path() + QStringLiteral("/defaults.cbor")};
    FakeKeychain keychain;
};

void expectInfo(const std::optional<AuthInfo> &info, const QString &access, const QString &refresh,
                const QString &userId) {
    // Ends this function before an empty optional is dereferenced; the calling test goes on.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->accessToken, access);
    EXPECT_EQ(info->refreshToken, refresh);
    EXPECT_EQ(info->userId, userId);
}

} // namespace

TEST_F(AuthInfoTest, SavedCredentialsLoadUnchangedAndOnlyFromTheProtectedStorage) {
    save(AuthInfo("access-ü 1", "refresh-1", ""), defaults);
    // Comparing the whole map also catches an account that should not be there.
    EXPECT_EQ(keychain.items,
              (QHash<QString, QString>{{accessKey, "access-ü 1"}, {refreshKey, "refresh-1"}, {userIdKey, ""}}));
    expectInfo(load(defaults), "access-ü 1", "refresh-1", "");
    EXPECT_FALSE(QFile::exists(defaults.filePath())); // nothing went into the defaults

    // A renewal replaces the set.
    save(AuthInfo("access-2", "refresh-2", "user-2"), defaults);
    expectInfo(load(defaults), "access-2", "refresh-2", "user-2");
}

TEST_F(AuthInfoTest, AnIncompleteSetIsNoCredentials) {
    // Both tokens without a user id are still no credentials.
    keychain.items = {{accessKey, "access-1"}, {refreshKey, "refresh-1"}};
    EXPECT_FALSE(load(defaults));

    // Incomplete plain entries, or one that is not text, are not used and stay where they are.
    keychain.items.clear();
    defaults.setObject(QStringLiteral("access-1"), accessKey);
    defaults.setObject(QStringLiteral("refresh-1"), refreshKey);
    EXPECT_FALSE(load(defaults));
    // Now all three keys exist, but the user id is a number, so the set still does not count.
    defaults.setInteger(42, userIdKey);
    EXPECT_FALSE(load(defaults));
    EXPECT_TRUE(hasPlainEntry(accessKey) && hasPlainEntry(refreshKey) && hasPlainEntry(userIdKey));
    EXPECT_TRUE(keychain.items.isEmpty());
}

TEST_F(AuthInfoTest, SavingNothingClearsEverythingAndNeverFails) {
    save(std::nullopt, defaults);
    EXPECT_FALSE(load(defaults));

    save(AuthInfo("access-1", "refresh-1", "user-1"), defaults);
    // Both places now hold a set, with different values; a sign-out must clear the two of them.
    storePlainEntries("old-access", "old-refresh", "old-user");
    save(std::nullopt, defaults);
    EXPECT_TRUE(keychain.items.isEmpty());
    EXPECT_FALSE(hasPlainEntry(accessKey) || hasPlainEntry(refreshKey) || hasPlainEntry(userIdKey));
    EXPECT_FALSE(load(defaults));
}

TEST_F(AuthInfoTest, PlainEntriesMoveOnceIntoTheProtectedStorage) {
    storePlainEntries("access-1", "refresh-1", "user-1");
    // The load itself makes the move, so one call returns the values and leaves them in the
    // Keychain.
    expectInfo(load(defaults), "access-1", "refresh-1", "user-1");
    EXPECT_EQ(keychain.items,
              (QHash<QString, QString>{{accessKey, "access-1"}, {refreshKey, "refresh-1"}, {userIdKey, "user-1"}}));
    EXPECT_FALSE(hasPlainEntry(accessKey) || hasPlainEntry(refreshKey) || hasPlainEntry(userIdKey));

    // The next start reads the same record from the protected storage.
    defaults.synchronize();
    // A second object on the same file sees what synchronize() wrote, which shows that the removal
    // reached the file.
    hv::UserDefaults reopened(defaults.filePath());
    EXPECT_FALSE(reopened.object(accessKey));
    expectInfo(load(reopened), "access-1", "refresh-1", "user-1");
}

TEST_F(AuthInfoTest, AMoveThatFailsKeepsThePlainEntriesAndLogsNoValue) {
    // The arrange function sets the fake's switches, and problem is a fragment of the log line
    // that the case must produce.
    struct Case {
        const char *name;
        std::function<void(FakeKeychain &)> arrange;
        const char *problem;
    };
    // Each case breaks another step: the write, the check by reading back ("plain-user" returns as
    // "plain-user-changed"), and the durability of the storage.
    const QList<Case> cases{
        {"store refuses", [](FakeKeychain &k) { k.refusedAccounts = {refreshKey}; }, "did not take them"},
        {"read-back differs", [](FakeKeychain &k) { k.alteredReads = {userIdKey}; },
         "did not give them back unchanged"},
        {"session only", [](FakeKeychain &k) { k.persistent = false; }, "for this session only"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a new value resets items and switches but keeps the object's address, so the
        // installed instance stays valid.
        keychain = FakeKeychain();
        c.arrange(keychain);
        storePlainEntries("plain-access", "plain-refresh", "plain-user");

        // The user stays signed in with the plain values ...
        expectInfo(load(defaults), "plain-access", "plain-refresh", "plain-user");
        // ... which stay, unchanged, as the one durable copy.
        EXPECT_EQ(defaults.value<QString>(accessKey), "plain-access");
        EXPECT_EQ(defaults.value<QString>(refreshKey), "plain-refresh");
        EXPECT_EQ(defaults.value<QString>(userIdKey), "plain-user");
        if (keychain.persistent) {
            // No partial or altered set is left to be taken for the stored one later.
            EXPECT_TRUE(keychain.items.isEmpty());
        }
        // The log gathers lines over the whole loop; the count stays at one because each case
        // looks for its own fragment.
        EXPECT_EQ(logLines().filter(QString::fromLatin1(c.problem)).size(), 1);
    }
    const QString log = logLines().join('\n');
    for (const char *value : {"plain-access", "plain-refresh", "plain-user"}) {
        EXPECT_FALSE(log.contains(QString::fromLatin1(value))) << value;
    }
}

TEST_F(AuthInfoTest, ALaterLoadRemovesPlainEntriesOnceTheValuesAreStoredDurably) {
    // The same values lie in both places, so only the durability of the Keychain decides whether
    // the plain ones may go.
    keychain.items = {{accessKey, "access-1"}, {refreshKey, "refresh-1"}, {userIdKey, "user-1"}};
    storePlainEntries("access-1", "refresh-1", "user-1");

    keychain.persistent = false;
    expectInfo(load(defaults), "access-1", "refresh-1", "user-1");
    EXPECT_TRUE(hasPlainEntry(accessKey)); // memory is no durable copy

    keychain.persistent = true;
    expectInfo(load(defaults), "access-1", "refresh-1", "user-1");
    EXPECT_FALSE(hasPlainEntry(accessKey) || hasPlainEntry(refreshKey) || hasPlainEntry(userIdKey));
}

TEST_F(AuthInfoTest, SavingKeepsPlainEntriesOnlyWhileTheyAreTheOnlyDurableCopy) {
    keychain.persistent = false;
    storePlainEntries("access-1", "refresh-1", "user-1");
    // The values equal the plain ones and the Keychain would lose them at the end of the session,
    // so the plain entries stay.
    save(AuthInfo("access-1", "refresh-1", "user-1"), defaults);
    EXPECT_TRUE(hasPlainEntry(accessKey));

    // Renewed tokens make the plain ones stale.
    save(AuthInfo("access-2", "refresh-2", "user-1"), defaults);
    // They go even though the Keychain is still session-only: keeping them would bring back
    // outdated tokens at the next start.
    EXPECT_FALSE(hasPlainEntry(accessKey) || hasPlainEntry(refreshKey) || hasPlainEntry(userIdKey));

    keychain.persistent = true;
    storePlainEntries("access-2", "refresh-2", "user-1");
    save(AuthInfo("access-2", "refresh-2", "user-1"), defaults);
    EXPECT_FALSE(hasPlainEntry(accessKey) || hasPlainEntry(refreshKey) || hasPlainEntry(userIdKey));
}

TEST_F(AuthInfoTest, AFailedSaveLeavesNoMixedSet) {
    save(AuthInfo("access-1", "refresh-1", "user-1"), defaults);
    // The second save fails on the user id alone. Leaving what was written could pair access-2 and
    // refresh-2 with user-1.
    keychain.refusedAccounts = {userIdKey};
    save(AuthInfo("access-2", "refresh-2", "user-2"), defaults);
    // The first set is gone as well: a failed save ends with no credentials, not with the earlier
    // ones.
    EXPECT_TRUE(keychain.items.isEmpty());
    EXPECT_FALSE(load(defaults));
    EXPECT_EQ(logLines().filter(QStringLiteral("could not be stored")).size(), 1);
}

TEST_F(AuthInfoTest, TheStorageFallingBackIsReportedOnce) {
    keychain.persistent = false;
    keychain.pendingNotice = QStringLiteral("no session bus here");
    save(AuthInfo("access-1", "refresh-1", "user-1"), defaults);
    load(defaults);
    save(std::nullopt, defaults);
    // Three operations ran, but the notice can be taken only once, so one line is logged.
    EXPECT_EQ(logLines().filter(QStringLiteral("no session bus here")).size(), 1);
}

// The storage falls back to memory when the keyring refuses the sign-in's write; that write alone tells the user.
TEST_F(AuthInfoTest, ASignInKeptOnlyForTheSessionIsToldToTheUserOnce) {
    QStringList told;
    AuthInfo::setSessionOnlyNotice([&told](const QString &message) { told << message; });
    // The callback holds a reference to told. The guard is declared after it and so runs first,
    // removing the callback before told is destroyed.
    const auto forget = qScopeGuard([] { AuthInfo::setSessionOnlyNotice({}); });

    save(AuthInfo("access-1", "refresh-1", "user-1"), defaults);
    EXPECT_TRUE(told.isEmpty());

    keychain.persistent = false;
    keychain.pendingNotice = QStringLiteral("the Secret Service did not store an item (dismissed)");
    save(AuthInfo("access-2", "refresh-2", "user-2"), defaults);
    // The storage is still session-only, but no notice is pending any more, so this save tells the
    // user nothing.
    save(AuthInfo("access-3", "refresh-3", "user-3"), defaults);
    // The user gets a fixed sentence, not the technical text of the notice.
    EXPECT_EQ(told, QStringList{"Your sign-in is kept only until you quit, because the keyring is locked"});

    // A sign-out is no sign-in to keep.
    told.clear();
    keychain.pendingNotice = QStringLiteral("again");
    save(std::nullopt, defaults);
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(AuthInfoTest, ALockedKeyringIsNoSignOut) {
    save(AuthInfo("access-1", "refresh-1", "user-1"), defaults);
    storePlainEntries("old-access", "old-refresh", "old-user");
    keychain.locked = true;

    const AuthInfo::Loaded loaded = hv::test::await(AuthInfo::load(defaults));
    EXPECT_TRUE(loaded.keyringLocked);
    // The differing plain entries are not used as a substitute while the keyring is locked.
    EXPECT_FALSE(loaded.authInfo);
    EXPECT_EQ(keychain.items.size(), 3);
    EXPECT_TRUE(hasPlainEntry(accessKey)); // nothing moved into a keyring that cannot be read
    EXPECT_EQ(logLines().filter(QStringLiteral("the keyring stayed locked")).size(), 1);

    keychain.locked = false;
    const AuthInfo::Loaded unlocked = hv::test::await(AuthInfo::load(defaults));
    EXPECT_FALSE(unlocked.keyringLocked);
    // Once readable, the stored set wins over the plain "old-" values.
    expectInfo(unlocked.authInfo, "access-1", "refresh-1", "user-1");
}

TEST_F(AuthInfoTest, ASignOutWhileLockedRemovesTheCredentialsBeforeTheNextRead) {
    const QString pending = QString::fromLatin1(AuthInfo::removalPendingKey);
    save(AuthInfo("access-1", "refresh-1", "user-1"), defaults);
    keychain.locked = true;
    save(std::nullopt, defaults);
    // The locked keyring refuses the removal, so the items remain and a mark in the defaults
    // records that they still have to go.
    EXPECT_EQ(keychain.items.size(), 3);
    EXPECT_EQ(defaults.value<bool>(pending), true);
    EXPECT_EQ(logLines().filter(QStringLiteral("removed at the next start")).size(), 1);

    // Still locked at the next start: signed out all the same, and the mark stays for the start after.
    defaults.synchronize(); // as the program does when it ends
    hv::UserDefaults nextStart(defaults.filePath());
    const AuthInfo::Loaded stillLocked = hv::test::await(AuthInfo::load(nextStart));
    EXPECT_FALSE(stillLocked.authInfo);
    // With a removal pending the answer is already "signed out", so the lock is not reported,
    // unlike a locked load without the mark.
    EXPECT_FALSE(stillLocked.keyringLocked);
    EXPECT_EQ(nextStart.value<bool>(pending), true);

    keychain.locked = false;
    // This load performs the overdue removal and then clears the mark; clearing it earlier could
    // leave the old set to be loaded again.
    EXPECT_FALSE(load(nextStart));
    EXPECT_TRUE(keychain.items.isEmpty());
    EXPECT_FALSE(nextStart.object(pending));

    // A sign-in after a sign-out that could not remove the old set replaces it, and is not removed later.
    save(AuthInfo("access-old", "refresh-old", "user-old"), nextStart);
    keychain.locked = true;
    save(std::nullopt, nextStart);
    ASSERT_EQ(nextStart.value<bool>(pending), true);
    keychain.locked = false;
    save(AuthInfo("access-2", "refresh-2", "user-2"), nextStart);
    // If the mark outlived this save, the next load would delete the new set as though it were the
    // old one.
    EXPECT_FALSE(nextStart.object(pending));
    expectInfo(load(nextStart), "access-2", "refresh-2", "user-2");
}

// A sign-out asked for while the sign-in's save still waits on the protected storage has the last word.
TEST_F(AuthInfoTest, ASaveAskedForLaterHasTheLastWord) {
    // Without the wait in each write the first save would finish before the second was asked for,
    // and nothing would overlap.
    keychain.slowWrites = true;
    // A QCoro task starts running when it is called and returns at its first suspension, so this
    // save is already under way when the sign-out below begins.
    QCoro::Task<> signIn = AuthInfo::save(AuthInfo("access", "refresh", "user-1"), defaults);
    QCoro::Task<> signOut = AuthInfo::save(std::nullopt, defaults);
    hv::test::await(std::move(signIn));
    hv::test::await(std::move(signOut));
    EXPECT_TRUE(keychain.items.isEmpty());
    EXPECT_FALSE(load(defaults));

    // Of two saves waiting behind a third, only the later writes.
    QCoro::Task<> first = AuthInfo::save(AuthInfo("a1", "r1", "user-1"), defaults);
    QCoro::Task<> replaced = AuthInfo::save(AuthInfo("a2", "r2", "user-2"), defaults);
    QCoro::Task<> last = AuthInfo::save(AuthInfo("a3", "r3", "user-3"), defaults);
    hv::test::await(std::move(first));
    // The overtaken save must still complete, or waiting for it here would not end.
    hv::test::await(std::move(replaced));
    hv::test::await(std::move(last));
    expectInfo(load(defaults), "a3", "r3", "user-3");
}
