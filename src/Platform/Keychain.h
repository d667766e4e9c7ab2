#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace hv {

// The protected storage of the signed-in user's credentials: small secret texts of this application, each
// under an account name. A call may wait for another process, and for the user when the storage asks for its
// unlock password, so calls are awaited on the main loop, at start-up, sign-in, token renewal and sign-out.
class Keychain {
public:
    // What reading an account found. A keyring that stayed locked (its unlock was dismissed or failed) says
    // nothing about what it holds: that is never "none stored".
    struct Read {
        std::optional<QString> value; // nothing when none is stored or it could not be read
        bool locked = false;
    };

    virtual ~Keychain() = default;

    // Stores the text under the account, replacing an earlier one; false when it was not kept.
    virtual QCoro::Task<bool> setPassword(QString password, QString account) = 0;
    // The text stored under the account, or why there is none.
    virtual QCoro::Task<Read> password(QString account) = 0;
    // Removes the text stored under the account; true also when there was none, false when it may still be
    // stored (the keyring stayed locked, or the service failed).
    virtual QCoro::Task<bool> removePassword(QString account) = 0;
    // Begins reading the accounts' texts ahead of their first use where the storage can do so without the main
    // loop, so that a start does not wait on it; the next password() of each account takes what was read, unless
    // the account was written in between.
    virtual void readAhead(const QStringList &accounts) { Q_UNUSED(accounts); }
    // False while what is stored lasts only until the process ends.
    virtual bool isPersistent() const = 0;
    // Why the values are kept for this session only, handed out once after that became so, so that it is
    // reported once.
    virtual std::optional<QString> takeSessionOnlyNotice() { return std::nullopt; }

    // Where a call reports what it is waiting for, or why it failed, while it runs; this layer has no log of
    // its own, so a higher one installs the process's log here.
    static void setReport(std::function<void(const QString &)> report);
    static void report(const QString &text);

    // The process's storage: the session's Secret Service, made on first use. A test may install its own and
    // must uninstall it (nullptr) before it dies.
    static Keychain &instance();
    static void setInstance(Keychain *keychain);
};

// Values held in memory until the process ends; never written anywhere.
class MemoryKeychain final : public Keychain {
public:
    QCoro::Task<bool> setPassword(QString password, QString account) override;
    QCoro::Task<Read> password(QString account) override;
    QCoro::Task<bool> removePassword(QString account) override;
    bool isPersistent() const override { return false; }

    // The same, for the Secret Service's own fallback, without a turn of the main loop.
    void insert(const QString &password, const QString &account) { m_items.insert(account, password); }
    Read find(const QString &account) const {
        const auto found = m_items.constFind(account);
        return {found == m_items.constEnd() ? std::nullopt : std::optional(*found), false};
    }
    void remove(const QString &account) { m_items.remove(account); }

private:
    QHash<QString, QString> m_items;
};

} // namespace hv
