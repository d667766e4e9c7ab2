#include "Platform/SecretServiceKeychain.h"

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <condition_variable>
#include <coroutine>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace hv {

namespace {

const char *const accountAttribute = "account";

// The end of one asynchronous call. GLib calls back on the main loop (Qt's event loop runs GLib's on the
// main thread), and the callback resumes the awaiting coroutine. Shared with the callback, so that a wait
// given up on early leaves the late callback something to write to.
struct AsyncCall {
    GAsyncResult *result = nullptr;
    bool givenUp = false;
    std::vector<std::coroutine_handle<>> waiters;

    AsyncCall() = default;
    AsyncCall(const AsyncCall &) = delete;
    AsyncCall &operator=(const AsyncCall &) = delete;
    ~AsyncCall() {
        if (result) {
            g_object_unref(result);
        }
    }

    void resume() {
        for (const std::coroutine_handle<> waiting : std::exchange(waiters, {})) {
            waiting.resume();
        }
    }
};

using SharedCall = std::shared_ptr<AsyncCall>;

void finished(GObject *, GAsyncResult *result, gpointer data) {
    const std::unique_ptr<SharedCall> call(static_cast<SharedCall *>(data));
    (*call)->result = G_ASYNC_RESULT(g_object_ref(result));
    (*call)->resume();
}

// Starts a call with (callback, user data) and awaits its result: nothing when it was given up on.
struct Awaited {
    SharedCall call = std::make_shared<AsyncCall>();

    gpointer userData() const { return new SharedCall(call); }
    // Gives up on the call after the time, leaving it to finish alone.
    void giveUpAfter(std::chrono::milliseconds timeout) const {
        QTimer::singleShot(timeout, [call = call] {
            call->givenUp = !call->result;
            call->resume();
        });
    }

    bool await_ready() const noexcept { return call->result; }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { call->waiters.push_back(waiter); }
    GAsyncResult *await_resume() const noexcept { return call->givenUp ? nullptr : call->result; }
};

// What went wrong, for the log: the service's own words, never a value. Frees the error.
QString describe(GError *error) {
    if (!error) {
        return QStringLiteral("no reason given");
    }
    QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

// Overwrites a secret's bytes before they are freed.
void wipe(QByteArray &bytes) {
    bytes.fill('\0');
}

// The keychain's end as one of its calls sees it: a reference of the call's own to the keychain's cancellable,
// which outlives the keychain, so that a call resumed after the keychain went can tell, and touch nothing of it.
class Ending {
public:
    explicit Ending(GCancellable *cancellable) : m_cancellable(G_CANCELLABLE(g_object_ref(cancellable))) {}
    Ending(const Ending &) = delete;
    Ending &operator=(const Ending &) = delete;
    ~Ending() { g_object_unref(m_cancellable); }

    GCancellable *cancellable() const { return m_cancellable; }
    bool reached() const { return g_cancellable_is_cancelled(m_cancellable); }

private:
    GCancellable *const m_cancellable;
};

// The items a search found, freed with the list.
struct ItemList {
    GList *items = nullptr;
    ItemList() = default;
    explicit ItemList(GList *found) : items(found) {}
    ItemList(ItemList &&other) noexcept : items(std::exchange(other.items, nullptr)) {}
    ItemList &operator=(ItemList &&other) noexcept {
        std::swap(items, other.items);
        return *this;
    }
    ~ItemList() { g_list_free_full(items, g_object_unref); }

    GList *locked() const {
        GList *result = nullptr;
        for (GList *at = items; at; at = at->next) {
            if (secret_item_get_locked(SECRET_ITEM(at->data))) {
                result = g_list_append(result, at->data);
            }
        }
        return result;
    }
};

// The application's items: found by the schema's name and the account.
SecretSchema accountSchema(const QByteArray &name) {
    SecretSchema schema{};
    schema.name = name.constData();
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {accountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return schema;
}

// The texts of the accounts read ahead of their first use, on a thread of GLib's pool: the start's read then
// waits neither for the main loop, which builds and shows the window meanwhile, nor for a round trip per item.
// Only a text found in an unlocked item, the account's only one, is kept; whatever else the service says (none
// stored, a locked keyring, a failure) is left to the ordinary read, which knows how to answer it. Each text is
// handed out once, and none after its account was written.
class EarlyReads {
public:
    EarlyReads(const QStringList &accounts, std::chrono::milliseconds busTimeout)
        : busTimeout(busTimeout), m_wanted(accounts.begin(), accounts.end()) {}

    // Worker thread. Keeps nothing of the accounts no one asked for.
    void finish(QHash<QString, QString> values) {
        const std::scoped_lock lock(m_mutex);
        for (auto at = values.cbegin(); at != values.cend(); ++at) {
            if (m_wanted.contains(at.key())) {
                m_values.insert(at.key(), at.value());
            }
        }
        m_done = true;
    }
    // Worker thread, last of all: the thread holds nothing of the bus any more.
    void end() {
        {
            const std::scoped_lock lock(m_mutex);
            m_ended = true;
        }
        m_endedChanged.notify_all();
    }

    // Main thread.
    bool isWanted(const QString &account) const {
        const std::scoped_lock lock(m_mutex);
        return m_wanted.contains(account);
    }
    bool isDone() const {
        const std::scoped_lock lock(m_mutex);
        return m_done;
    }
    // Waits, as long as the bus may take, for the thread to let go of the bus: a keychain that goes leaves no
    // thread behind that still holds the shared connection, which the next keychain would be handed.
    void waitForEnd() {
        std::unique_lock lock(m_mutex);
        m_endedChanged.wait_for(lock, busTimeout, [this] { return m_ended; });
    }
    // Once per account: a read that was given up on is not waited for again.
    std::optional<QString> take(const QString &account) {
        const std::scoped_lock lock(m_mutex);
        if (!m_wanted.remove(account) || !m_done || !m_values.contains(account)) {
            return std::nullopt;
        }
        return m_values.take(account);
    }
    void forget(const QString &account) {
        const std::scoped_lock lock(m_mutex);
        m_wanted.remove(account);
        m_values.remove(account);
    }
    // Completed on the main loop once the thread is done.
    const SharedCall call = std::make_shared<AsyncCall>();
    // How long a read waits for the thread, and a keychain that goes for its end.
    const std::chrono::milliseconds busTimeout;

private:
    mutable std::mutex m_mutex;
    QSet<QString> m_wanted;
    QHash<QString, QString> m_values;
    bool m_done = false;
    bool m_ended = false;
    std::condition_variable m_endedChanged;
};

// The unlocked texts of the application's items by account, read with the blocking calls: worker thread only.
QHash<QString, QString> readUnlockedTexts(const QByteArray &schemaName, GCancellable *cancellable) {
    QHash<QString, QString> texts;
    GDBusConnection *const bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, nullptr);
    if (!bus) {
        return texts;
    }
    // The shared connection would end the process when the bus goes away.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    SecretService *const service =
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, cancellable, nullptr);
    if (service) {
        const SecretSchema schema = accountSchema(schemaName);
        GHashTable *const anyAccount = g_hash_table_new(g_str_hash, g_str_equal);
        const ItemList found(secret_service_search_sync(
            service, &schema, anyAccount, SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
            cancellable, nullptr));
        g_hash_table_unref(anyAccount);
        QSet<QString> seen;
        for (GList *at = found.items; at; at = at->next) {
            SecretItem *const item = SECRET_ITEM(at->data);
            GHashTable *const attributes = secret_item_get_attributes(item);
            const auto *const account = static_cast<const char *>(g_hash_table_lookup(attributes, accountAttribute));
            const QString name = account ? QString::fromUtf8(account) : QString();
            g_hash_table_unref(attributes);
            SecretValue *const value = secret_item_get_locked(item) ? nullptr : secret_item_get_secret(item);
            if (account && !seen.contains(name) && value) {
                texts.insert(name, QString::fromUtf8(secret_value_get_text(value)));
            } else {
                texts.remove(name);
            }
            seen.insert(name);
            if (value) {
                secret_value_unref(value);
            }
        }
        g_object_unref(service);
    }
    g_object_unref(bus);
    return texts;
}

struct ReadAheadJob {
    QByteArray schemaName;
    std::shared_ptr<EarlyReads> reads;
};

void readAheadInThread(GTask *task, gpointer, gpointer data, GCancellable *cancellable) {
    const auto &job = *static_cast<const ReadAheadJob *>(data);
    // The blocking calls' proxies deliver to this thread's own context, never to the main loop's.
    GMainContext *const context = g_main_context_new();
    g_main_context_push_thread_default(context);
    job.reads->finish(readUnlockedTexts(job.schemaName, cancellable));
    // The proxies' last callbacks are due on this context, which only this thread turns: what they hold is freed
    // there.
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    job.reads->end();
    g_task_return_boolean(task, TRUE);
}

// The account's text read ahead, or nothing (the ordinary read answers then). Waits for the read ahead while it
// runs, as long as the bus may take. Touches nothing of the keychain, which may go while it waits.
QCoro::Task<std::optional<QString>> takeEarlyRead(std::shared_ptr<EarlyReads> reads, QString account) {
    if (!reads || !reads->isWanted(account)) {
        co_return std::nullopt;
    }
    if (!reads->isDone()) {
        const Awaited wait{reads->call};
        wait.giveUpAfter(reads->busTimeout);
        co_await wait;
    }
    co_return reads->take(account);
}

} // namespace

struct SecretServiceKeychain::Service {
    QByteArray schemaName;
    QString labelPrefix;
    SecretSchema schema{};
    GDBusConnection *bus = nullptr;
    SecretService *service = nullptr;
    // Cancelled when the keychain goes, so that no call resumes into it.
    GCancellable *const ending = g_cancellable_new();
    std::shared_ptr<EarlyReads> early;

    ~Service() {
        // Cancelled, the read-ahead's blocking calls end at once; only the bus's handshake takes no cancellation.
        g_cancellable_cancel(ending);
        if (early) {
            early->waitForEnd();
        }
        g_object_unref(ending);
        if (service) {
            g_object_unref(service);
        }
        if (bus) {
            g_object_unref(bus);
            // Drops libsecret's shared proxy of this bus, so that a later keychain starts afresh.
            secret_service_disconnect();
        }
    }

    GHashTable *attributes(const QByteArray &account) const {
        return secret_attributes_build(&schema, accountAttribute, account.constData(), nullptr);
    }

    // The items of the account: with all, every one, else the first. Nothing (with the error) on a failure.
    QCoro::Task<std::optional<ItemList>> search(QByteArray account, bool all, GError **error) {
        GHashTable *const query = attributes(account);
        const Awaited call;
        secret_service_search(service, &schema, query, all ? SECRET_SEARCH_ALL : SECRET_SEARCH_NONE, ending, finished,
                              call.userData());
        g_hash_table_unref(query);
        GAsyncResult *const result = co_await call;
        GList *const found = secret_service_search_finish(service, result, error);
        if (*error) {
            g_list_free_full(found, g_object_unref);
            co_return std::nullopt;
        }
        co_return ItemList(found);
    }

    // The default collection (a reference of the caller's), or nothing; `failed` when the service could not say.
    QCoro::Task<SecretCollection *> defaultCollection(bool &failed) {
        const Awaited call;
        secret_collection_for_alias(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, ending, finished,
                                    call.userData());
        GAsyncResult *const result = co_await call;
        GError *error = nullptr;
        SecretCollection *const collection = secret_collection_for_alias_finish(result, &error);
        failed = error != nullptr;
        describe(error);
        co_return collection;
    }

    // Whether the default collection is locked; also true when the service cannot say, since only an
    // unlocked collection answers a search with everything it holds.
    QCoro::Task<bool> defaultCollectionLocked() {
        bool failed = false;
        SecretCollection *const collection = co_await defaultCollection(failed);
        if (!collection) {
            co_return failed;
        }
        const bool locked = secret_collection_get_locked(collection);
        g_object_unref(collection);
        co_return locked;
    }

    // Unlocks the default collection when it is locked, which may wait for the user at the unlock prompt; true
    // when it was locked and is unlocked now.
    QCoro::Task<bool> unlockDefaultCollection(GError **error) {
        bool failed = false;
        SecretCollection *const collection = co_await defaultCollection(failed);
        if (!collection) {
            co_return false;
        }
        if (!secret_collection_get_locked(collection)) {
            g_object_unref(collection);
            co_return false;
        }
        const bool unlocked = co_await unlock(g_list_append(nullptr, collection), error);
        g_object_unref(collection);
        co_return unlocked;
    }

    // Asks the service to unlock the items, which may wait for the user at the unlock prompt; true when all
    // of them are unlocked. Takes the list, not its items.
    QCoro::Task<bool> unlock(GList *items, GError **error) {
        const guint wanted = g_list_length(items);
        const Awaited call;
        secret_service_unlock(service, items, ending, finished, call.userData());
        g_list_free(items);
        GAsyncResult *const result = co_await call;
        const gint unlocked = secret_service_unlock_finish(service, result, nullptr, error);
        co_return !*error && unlocked >= 0 && guint(unlocked) >= wanted;
    }
};

SecretServiceKeychain::SecretServiceKeychain(const QString &schemaName, const QString &labelPrefix,
                                             std::chrono::milliseconds busTimeout)
    : m_service(std::make_unique<Service>()), m_busTimeout(busTimeout) {
    m_service->schemaName = schemaName.toUtf8();
    m_service->labelPrefix = labelPrefix;
    m_service->schema = accountSchema(m_service->schemaName);
}

SecretServiceKeychain::~SecretServiceKeychain() = default;

void SecretServiceKeychain::readAhead(const QStringList &accounts) {
    if (m_service->early || m_sessionOnly) {
        return;
    }
    m_service->early = std::make_shared<EarlyReads>(accounts, m_busTimeout);
    // The task's end comes back on the main loop, where it completes the call the reads wait on.
    GTask *const task = g_task_new(nullptr, m_service->ending, finished, new SharedCall(m_service->early->call));
    g_task_set_task_data(task, new ReadAheadJob{m_service->schemaName, m_service->early},
                         [](gpointer job) { delete static_cast<ReadAheadJob *>(job); });
    g_task_run_in_thread(task, readAheadInThread);
    g_object_unref(task);
}

QCoro::Task<bool> SecretServiceKeychain::connect() {
    if (m_sessionOnly) {
        co_return false;
    }
    if (m_service->service) {
        co_return true;
    }
    const Ending ending(m_service->ending);

    // GDBus lets no cancellable end the handshake with the bus, so a bus that never answers is given up on.
    const Awaited busCall;
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, finished, busCall.userData());
    busCall.giveUpAfter(m_busTimeout);
    GAsyncResult *const busResult = co_await busCall;
    if (ending.reached()) {
        co_return false;
    }
    if (!busResult) {
        fallBack(QStringLiteral("no session bus (no answer within %1 ms)").arg(m_busTimeout.count()));
        co_return false;
    }
    GError *error = nullptr;
    GDBusConnection *const bus = g_bus_get_finish(busResult, &error);
    if (!bus) {
        fallBack(QStringLiteral("no session bus (%1)").arg(describe(error)));
        co_return false;
    }
    // The shared connection would end the process when the bus goes away; losing the bus must cost the
    // application its protected storage, not its life.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    m_service->bus = bus;

    const Awaited serviceCall;
    secret_service_get(SECRET_SERVICE_OPEN_SESSION, ending.cancellable(), finished, serviceCall.userData());
    GAsyncResult *const serviceResult = co_await serviceCall;
    SecretService *const service = secret_service_get_finish(serviceResult, &error);
    if (ending.reached()) {
        if (service) {
            g_object_unref(service);
        }
        if (error) {
            g_error_free(error);
        }
        co_return false;
    }
    if (!service) {
        fallBack(QStringLiteral("no Secret Service (%1)").arg(describe(error)));
        co_return false;
    }
    m_service->service = service;
    co_return true;
}

void SecretServiceKeychain::fallBack(const QString &reason) {
    m_sessionOnly = true;
    m_reason = reason;
}

std::optional<QString> SecretServiceKeychain::takeSessionOnlyNotice() {
    if (!m_sessionOnly || m_noticeTaken) {
        return std::nullopt;
    }
    m_noticeTaken = true;
    return m_reason;
}

QCoro::Task<bool> SecretServiceKeychain::setPassword(QString password, QString account) {
    const Ending ending(m_service->ending);
    forgetEarlyRead(account);
    const bool connected = co_await connect();
    if (ending.reached()) {
        co_return false;
    }
    if (connected) {
        const QByteArray name = account.toUtf8();
        const QByteArray label = (m_service->labelPrefix + QStringLiteral(": ") + account).toUtf8();
        QByteArray secret = password.toUtf8();
        SecretValue *const value = secret_value_new(secret.constData(), secret.size(), "text/plain");
        wipe(secret);
        GHashTable *const attributes = m_service->attributes(name);
        const Awaited call;
        // A locked default collection is unlocked first, which may wait for the user at the unlock prompt.
        secret_service_store(m_service->service, &m_service->schema, attributes, SECRET_COLLECTION_DEFAULT,
                             label.constData(), value, ending.cancellable(), finished, call.userData());
        g_hash_table_unref(attributes);
        secret_value_unref(value);
        GAsyncResult *const result = co_await call;
        GError *error = nullptr;
        const bool stored = secret_service_store_finish(m_service->service, result, &error);
        if (ending.reached()) {
            describe(error);
            co_return false;
        }
        if (stored) {
            co_return true;
        }
        fallBack(QStringLiteral("the Secret Service did not store an item (%1)").arg(describe(error)));
    }
    m_memory.insert(password, account);
    co_return true;
}

void SecretServiceKeychain::forgetEarlyRead(const QString &account) {
    if (m_service->early) {
        m_service->early->forget(account);
    }
}

QCoro::Task<Keychain::Read> SecretServiceKeychain::password(QString account) {
    const Ending ending(m_service->ending);
    std::optional<QString> early = co_await takeEarlyRead(m_service->early, account);
    if (ending.reached()) {
        co_return Read{};
    }
    if (early) {
        co_return Read{std::move(*early), false};
    }
    const bool connected = co_await connect();
    if (ending.reached()) {
        co_return Read{};
    }
    if (connected) {
        GError *error = nullptr;
        const std::optional<ItemList> found = co_await m_service->search(account.toUtf8(), false, &error);
        if (ending.reached()) {
            describe(error);
            co_return Read{};
        }
        if (!found) {
            fallBack(QStringLiteral("the Secret Service did not read an item (%1)").arg(describe(error)));
            co_return m_memory.find(account);
        }
        std::optional<ItemList> foundUnlocked;
        if (!found->items) {
            // A keyring whose file is still locked cannot match the items' schema: an empty answer from it says
            // nothing about what it holds. Only an unlocked keyring's empty answer means that nothing is stored.
            const bool locked = co_await m_service->defaultCollectionLocked();
            if (ending.reached()) {
                co_return Read{};
            }
            if (!locked) {
                co_return Read{};
            }
            report(QStringLiteral("Reading \"%1\": waiting for the keyring to be unlocked").arg(account));
            const bool unlocked = co_await m_service->unlockDefaultCollection(&error);
            if (ending.reached()) {
                describe(error);
                co_return Read{};
            }
            if (!unlocked) {
                report(QStringLiteral("Reading \"%1\": keyring locked (%2); the keyring stayed locked and what it "
                                      "holds is kept")
                           .arg(account, error ? describe(error) : QStringLiteral("the unlock was dismissed")));
                co_return Read{std::nullopt, true};
            }
            foundUnlocked = co_await m_service->search(account.toUtf8(), false, &error);
            if (ending.reached()) {
                describe(error);
                co_return Read{};
            }
            if (!foundUnlocked) {
                fallBack(QStringLiteral("the Secret Service did not read an item (%1)").arg(describe(error)));
                co_return m_memory.find(account);
            }
            if (!foundUnlocked->items) {
                co_return Read{};
            }
        }
        const ItemList &items = foundUnlocked ? *foundUnlocked : *found;
        SecretItem *const item = SECRET_ITEM(items.items->data);
        if (secret_item_get_locked(item)) {
            report(QStringLiteral("Reading \"%1\": waiting for the keyring to be unlocked").arg(account));
            const bool unlocked = co_await m_service->unlock(items.locked(), &error);
            if (ending.reached()) {
                describe(error);
                co_return Read{};
            }
            if (!unlocked) {
                report(QStringLiteral("Reading \"%1\": the keyring stayed locked (%2); what it holds is kept")
                           .arg(account, error ? describe(error) : QStringLiteral("the unlock was dismissed")));
                co_return Read{std::nullopt, true};
            }
        }
        const Awaited call;
        secret_item_load_secret(item, ending.cancellable(), finished, call.userData());
        GAsyncResult *const result = co_await call;
        const bool loaded = secret_item_load_secret_finish(item, result, &error);
        if (ending.reached()) {
            describe(error);
            co_return Read{};
        }
        SecretValue *const value = loaded ? secret_item_get_secret(item) : nullptr;
        if (value) {
            Read read{QString::fromUtf8(secret_value_get_text(value)), false};
            secret_value_unref(value);
            co_return read;
        }
        fallBack(QStringLiteral("the Secret Service did not read an item (%1)").arg(describe(error)));
    }
    co_return m_memory.find(account);
}

QCoro::Task<bool> SecretServiceKeychain::removePassword(QString account) {
    m_memory.remove(account);
    forgetEarlyRead(account);
    const Ending ending(m_service->ending);
    const bool connected = co_await connect();
    if (ending.reached()) {
        co_return false;
    }
    if (!connected) {
        co_return true;
    }
    GError *error = nullptr;
    const std::optional<ItemList> found = co_await m_service->search(account.toUtf8(), true, &error);
    if (ending.reached()) {
        describe(error);
        co_return false;
    }
    if (!found) {
        // The item may still be in the service, where this session can no longer reach it.
        fallBack(QStringLiteral("the Secret Service did not remove an item (%1)").arg(describe(error)));
        co_return false;
    }
    if (!found->items) {
        // A locked keyring has been seen to answer a search with nothing while it still held the item; a removal
        // that cannot be confirmed is a failure, so that the caller tries again rather than keep a session alive.
        const bool locked = co_await m_service->defaultCollectionLocked();
        if (ending.reached()) {
            co_return false;
        }
        if (locked) {
            report(QStringLiteral("Removing \"%1\": the keyring is locked, so the removal cannot be confirmed")
                       .arg(account));
            co_return false;
        }
        co_return true;
    }
    if (GList *const locked = found->locked()) {
        report(QStringLiteral("Removing \"%1\": waiting for the keyring to be unlocked").arg(account));
        const bool unlocked = co_await m_service->unlock(locked, &error);
        if (ending.reached()) {
            describe(error);
            co_return false;
        }
        if (!unlocked) {
            report(QStringLiteral("Removing \"%1\": the keyring stayed locked (%2); the item is still stored")
                       .arg(account, error ? describe(error) : QStringLiteral("the unlock was dismissed")));
            co_return false;
        }
    }
    for (GList *at = found->items; at; at = at->next) {
        const Awaited call;
        secret_item_delete(SECRET_ITEM(at->data), ending.cancellable(), finished, call.userData());
        GAsyncResult *const result = co_await call;
        const bool deleted = secret_item_delete_finish(SECRET_ITEM(at->data), result, &error);
        if (ending.reached()) {
            describe(error);
            co_return false;
        }
        if (!deleted) {
            fallBack(QStringLiteral("the Secret Service did not remove an item (%1)").arg(describe(error)));
            co_return false;
        }
    }
    co_return true;
}

} // namespace hv
