#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace hv {

// The protected storage of the signed-in user's credentials: small secret texts of this application, each
// under an account name. A call may wait for another process, so calls belong at start-up, sign-in, token
// renewal and sign-out, on the main thread, never on a path that runs often.
class Keychain {
public:
    virtual ~Keychain() = default;

    // Stores the text under the account, replacing an earlier one; false when it was not kept.
    virtual bool setPassword(const QString &password, const QString &account) = 0;
    // The text stored under the account; nothing when there is none or it cannot be read.
    virtual std::optional<QString> password(const QString &account) = 0;
    // Removes the text stored under the account; true also when there was none.
    virtual bool removePassword(const QString &account) = 0;
    // False while what is stored lasts only until the process ends.
    virtual bool isPersistent() const = 0;
    // Why the values are kept for this session only, handed out once after that became so, so that it is
    // reported once.
    virtual std::optional<QString> takeSessionOnlyNotice() { return std::nullopt; }

    // The process's storage: the session's Secret Service, made on first use. A test may install its own and
    // must uninstall it (nullptr) before it dies.
    static Keychain &instance();
    static void setInstance(Keychain *keychain);
};

// Values held in memory until the process ends; never written anywhere.
class MemoryKeychain final : public Keychain {
public:
    bool setPassword(const QString &password, const QString &account) override {
        m_items.insert(account, password);
        return true;
    }
    std::optional<QString> password(const QString &account) override {
        const auto found = m_items.constFind(account);
        return found == m_items.constEnd() ? std::nullopt : std::optional(*found);
    }
    bool removePassword(const QString &account) override {
        m_items.remove(account);
        return true;
    }
    bool isPersistent() const override { return false; }

private:
    QHash<QString, QString> m_items;
};

} // namespace hv
