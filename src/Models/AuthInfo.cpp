#include "Models/AuthInfo.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Platform/Keychain.h"

#include <QCoroSignal>
#include <QMetaObject>
#include <QObject>

#include <array>
#include <functional>
#include <utility>

namespace hv {

namespace {

struct Item {
    const char *key;
    QString AuthInfo::*field;
};

// In the order they are read and written.
constexpr std::array<Item, 3> items{Item{AuthInfo::accessTokenKey, &AuthInfo::accessToken},
                                    Item{AuthInfo::refreshTokenKey, &AuthInfo::refreshToken},
                                    Item{AuthInfo::userIdKey, &AuthInfo::userId}};

QString keyOf(const Item &item) {
    return QString::fromLatin1(item.key);
}

std::function<void(const QString &)> &sessionOnlyNotice() {
    static std::function<void(const QString &)> notice;
    return notice;
}

// Logs once, when the storage has started to keep the values for this session only; true then.
bool reportSessionOnly(Keychain &keychain) {
    const auto notice = keychain.takeSessionOnlyNotice();
    if (notice) {
        Logger::log(QStringLiteral("No protected storage for the credentials: %1; they are kept for this session "
                                   "only and the user signs in again at the next start")
                        .arg(*notice),
                    Logger::Level::warning);
    }
    return notice.has_value();
}

// The logged form of what the storage reports while a call waits or fails.
void logKeychainReport(const QString &text) {
    Logger::log(QStringLiteral("Protected storage: %1").arg(text), Logger::Level::warning);
}

Keychain &keychainWithReport() {
    static const bool installed = [] {
        Keychain::setReport(logKeychainReport);
        return true;
    }();
    Q_UNUSED(installed);
    return Keychain::instance();
}

// The three items; nothing when one is missing, or when the keyring stayed locked (then said so).
QCoro::Task<AuthInfo::Loaded> readKeychain(Keychain &keychain) {
    AuthInfo info{QString(), QString(), QString()};
    for (const Item &item : items) {
        Keychain::Read read = co_await keychain.password(keyOf(item));
        if (!read.value) {
            co_return AuthInfo::Loaded{std::nullopt, read.locked};
        }
        info.*item.field = std::move(*read.value);
    }
    co_return AuthInfo::Loaded{std::move(info), false};
}

// The entries of an earlier installation; only a complete set of texts counts.
std::optional<AuthInfo> readPlainEntries(const UserDefaults &defaults) {
    AuthInfo info{QString(), QString(), QString()};
    for (const Item &item : items) {
        auto value = defaults.value<QString>(keyOf(item));
        if (!value) {
            return std::nullopt;
        }
        info.*item.field = std::move(*value);
    }
    return info;
}

bool hasPlainEntries(const UserDefaults &defaults) {
    for (const Item &item : items) {
        if (defaults.object(keyOf(item))) {
            return true;
        }
    }
    return false;
}

void removePlainEntries(UserDefaults &defaults) {
    for (const Item &item : items) {
        defaults.removeObject(keyOf(item));
    }
}

// Writes the three items; on a failure removes what was written, so that no mixed set is left behind.
QCoro::Task<bool> writeKeychain(Keychain &keychain, AuthInfo info) {
    for (const Item &item : items) {
        const bool stored = co_await keychain.setPassword(info.*item.field, keyOf(item));
        if (!stored) {
            for (const Item &written : items) {
                co_await keychain.removePassword(keyOf(written));
            }
            co_return false;
        }
    }
    co_return true;
}

QCoro::Task<bool> removeKeychainItems(Keychain &keychain) {
    bool removed = true;
    for (const Item &item : items) {
        removed = co_await keychain.removePassword(keyOf(item)) && removed;
    }
    co_return removed;
}

// Removes what a sign-out left in a locked keyring; true when nothing of it is left.
QCoro::Task<bool> finishPendingRemoval(Keychain &keychain, UserDefaults &defaults) {
    if (!defaults.value<bool>(QString::fromLatin1(AuthInfo::removalPendingKey)).value_or(false)) {
        co_return true;
    }
    const bool removed = co_await removeKeychainItems(keychain);
    if (!removed) {
        Logger::log(QStringLiteral("The credentials of a signed-out user are still in the protected storage; "
                                   "they are not used and their removal is tried again at the next start"),
                    Logger::Level::error);
        co_return false;
    }
    defaults.removeObject(QString::fromLatin1(AuthInfo::removalPendingKey));
    Logger::log(QStringLiteral("Removed the credentials of a signed-out user from the protected storage"),
                Logger::Level::info);
    co_return true;
}

bool sameValues(const AuthInfo &a, const AuthInfo &b) {
    return a.accessToken == b.accessToken && a.refreshToken == b.refreshToken && a.userId == b.userId;
}

// Moves the plain entries into the protected storage. They stay where they are unless the storage keeps the
// values durably and reads them back unchanged: a half-done move must never cost the user the credentials.
QCoro::Task<> migrate(Keychain &keychain, UserDefaults &defaults, AuthInfo plain) {
    QString problem;
    const bool written = co_await writeKeychain(keychain, plain);
    if (!written) {
        problem = QStringLiteral("the protected storage did not take them");
    } else if (!keychain.isPersistent()) {
        problem = QStringLiteral("the protected storage keeps them for this session only");
    } else if (const auto readBack = co_await readKeychain(keychain);
               !readBack.authInfo || !sameValues(*readBack.authInfo, plain)) {
        problem = QStringLiteral("the protected storage did not give them back unchanged");
        co_await removeKeychainItems(keychain);
    }
    reportSessionOnly(keychain);
    if (!problem.isEmpty()) {
        Logger::log(QStringLiteral("The credentials of an earlier installation stay in the defaults: %1").arg(problem),
                    Logger::Level::error);
        co_return;
    }
    removePlainEntries(defaults);
    Logger::log(QStringLiteral("Moved the credentials of an earlier installation into the protected storage"),
                Logger::Level::info);
}

// The saves run one after the other, in the order they were asked for, and one that a later save replaces before
// it starts writes nothing: a sign-out asked for while the sign-in's save still waits on the protected storage has
// the last word, and a save of a session that ended writes nothing after it. Main thread only.
class SaveLine final : public QObject {
    Q_OBJECT

public:
    static SaveLine &shared() {
        static SaveLine line;
        return line;
    }
    quint64 issue() { return ++m_issued; }
    bool isLatest(quint64 ticket) const { return ticket == m_issued; }
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) {
        m_busy = busy;
        if (!busy) {
            // On the next turn: the waiters must not resume inside the ending save.
            QMetaObject::invokeMethod(this, &SaveLine::idle, Qt::QueuedConnection);
        }
    }

signals:
    void idle();

private:
    quint64 m_issued = 0;
    bool m_busy = false;
};

// Holds the line while a save writes.
class SaveTurn {
public:
    SaveTurn() { SaveLine::shared().setBusy(true); }
    ~SaveTurn() { SaveLine::shared().setBusy(false); }
    SaveTurn(const SaveTurn &) = delete;
    SaveTurn &operator=(const SaveTurn &) = delete;
};

} // namespace

AuthInfo::AuthInfo(QString accessToken, QString refreshToken, QString userId)
    : accessToken(std::move(accessToken)), refreshToken(std::move(refreshToken)), userId(std::move(userId)) {}

AuthInfo::AuthInfo(const AuthResponse::Access &access) : AuthInfo(access.token, access.refreshToken, access.user.id) {}

void AuthInfo::setSessionOnlyNotice(std::function<void(const QString &message)> notice) {
    sessionOnlyNotice() = std::move(notice);
}

void AuthInfo::readAhead() {
    QStringList accounts;
    for (const Item &item : items) {
        accounts.append(keyOf(item));
    }
    keychainWithReport().readAhead(accounts);
}

QCoro::Task<AuthInfo::Loaded> AuthInfo::load(UserDefaults &from) {
    Keychain &keychain = keychainWithReport();
    // A signed-out user's credentials are never read back, whatever the removal manages.
    // (Awaited into a name: GCC 12 leaks the frame of a task awaited in a condition.)
    const bool nothingLeft = co_await finishPendingRemoval(keychain, from);
    if (!nothingLeft) {
        reportSessionOnly(keychain);
        co_return Loaded{};
    }
    Loaded stored = co_await readKeychain(keychain);
    reportSessionOnly(keychain);
    if (stored.keyringLocked) {
        Logger::log(QStringLiteral("The stored credentials could not be read: the keyring stayed locked; they are "
                                   "kept for the next start"),
                    Logger::Level::warning);
        co_return stored;
    }
    if (stored.authInfo) {
        // What an earlier, interrupted move left behind is no longer needed once the storage holds the values
        // durably.
        if (keychain.isPersistent() && hasPlainEntries(from)) {
            removePlainEntries(from);
            Logger::log(QStringLiteral("Removed the plain credentials of an earlier installation"),
                        Logger::Level::info);
        }
        co_return stored;
    }
    auto plain = readPlainEntries(from);
    if (!plain) {
        co_return Loaded{};
    }
    co_await migrate(keychain, from, *plain);
    co_return Loaded{std::move(plain), false};
}

QCoro::Task<> AuthInfo::save(std::optional<AuthInfo> authInfo, UserDefaults &to) {
    SaveLine &line = SaveLine::shared();
    const quint64 ticket = line.issue();
    while (line.isBusy()) {
        co_await qCoro(&line, &SaveLine::idle);
    }
    if (!line.isLatest(ticket)) {
        co_return;
    }
    const SaveTurn turn;
    Keychain &keychain = keychainWithReport();
    if (!authInfo) {
        removePlainEntries(to);
        const bool removed = co_await removeKeychainItems(keychain);
        if (!line.isLatest(ticket)) {
            co_return;
        }
        if (!removed) {
            // Removed before anything reads them at the next start, so the old account is not signed in again.
            to.setBool(true, QString::fromLatin1(removalPendingKey));
            Logger::log(QStringLiteral("The stored credentials could not all be removed from the protected "
                                       "storage; they are removed at the next start"),
                        Logger::Level::error);
        }
        reportSessionOnly(keychain);
        co_return;
    }
    const bool written = co_await writeKeychain(keychain, *authInfo);
    if (!line.isLatest(ticket)) {
        co_return;
    }
    // The storage that refused this very write (its keyring stayed locked) keeps the sign-in in memory: the user
    // would otherwise learn it only at the next start, signed out.
    const bool nowSessionOnly = reportSessionOnly(keychain);
    if (nowSessionOnly && written && !keychain.isPersistent() && sessionOnlyNotice()) {
        sessionOnlyNotice()(localized("Your sign-in is kept only until you quit, because the keyring is locked"));
    }
    if (!written) {
        Logger::log(QStringLiteral("The credentials could not be stored in the protected storage"),
                    Logger::Level::error);
        co_return;
    }
    // The new set replaced the signed-out one where the storage keeps it durably; in memory only, the old set
    // is still stored and must still go.
    if (keychain.isPersistent()) {
        to.removeObject(QString::fromLatin1(removalPendingKey));
    }
    // Plain entries of an earlier installation go once the storage holds credentials durably, or once newer
    // credentials replace theirs; until then they are the only copy that outlives this session.
    const auto plain = readPlainEntries(to);
    if (keychain.isPersistent() || !plain || !sameValues(*plain, *authInfo)) {
        removePlainEntries(to);
    }
}

} // namespace hv

#include "AuthInfo.moc"
