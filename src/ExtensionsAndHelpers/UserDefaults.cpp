/*
 * Keeps settings as CBOR values in a map in memory, read from one file at the first access and
 * written back whole. A change marks the map as changed and asks for a write, which goes through
 * the main loop to a serial queue, so that changes made close together share one write. Without an
 * application object, or once it is going, the changing thread writes at once. m_mutex guards the
 * values and flags, m_fileMutex the file; where both are needed, m_fileMutex is taken first. The
 * typed getters convert between kinds of value while reading and leave the stored value as it is.
 */
#include "ExtensionsAndHelpers/UserDefaults.h"

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/Cbor.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/SerialQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace hv {

namespace {

// These strings are the keys in users' files: a changed one leaves the value stored under the old
// key unread.
const QString workspaceIdKey = QStringLiteral("hourvane.userdefaults.workspaceId");
const QString networkSettingsKey = QStringLiteral("networkSettings");
const QString showHideAppGlobalShortcutKeybindKey = QStringLiteral("ShowHideAppGlobalShortcutKeybind");
const QString startStopTimerGlobalShortcutKeybindKey = QStringLiteral("StartStopTimerGlobalShortcutKeybind");

qsizetype skipBlanks(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) {
        ++i;
    }
    return i;
}

// True for a text that begins, after blanks, with Y, y, T or t, or with a number whose first digit
// after sign and leading zeros is 1 to 9. So "yes" and "-007" are true, while "on", "00" and "0.5"
// are false, the last because the scan stops at the point.
bool textIsTrue(const QString &text) {
    qsizetype i = skipBlanks(text);
    if (i < text.size() && QStringLiteral("YyTt").contains(text.at(i))) {
        return true;
    }
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-')) {
        ++i;
    }
    while (i < text.size() && text.at(i) == '0') {
        ++i;
    }
    return i < text.size() && text.at(i) >= '1' && text.at(i) <= '9';
}

// Reads the leading whole number and ignores what follows: " -12abc" gives -12, "abc" gives 0.
qint64 textInteger(const QString &text) {
    qsizetype i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-')) {
        negative = text.at(i) == '-';
        ++i;
    }
    // Accumulated negatively, so that the smallest integer fits; a longer number stops at the limit.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // value; the second test keeps to ASCII.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tests before multiplying, since signed overflow is undefined. The division rounds
        // towards zero: at -922337203685477580 a next digit 8 still fits and gives exactly the
        // lowest value, while a 9 stops at the limit.
        if (value < (lowest + digit) / 10) {
            return negative ? lowest : std::numeric_limits<qint64>::max();
        }
        value = value * 10 - digit;
    }
    if (negative) {
        return value;
    }
    // The lowest value has no positive counterpart, so "9223372036854775808" gives the largest
    // integer instead of being negated.
    return value == lowest ? std::numeric_limits<qint64>::max() : -value;
}

// Takes the longest leading decimal number and ignores the rest: "3.5 h" gives 3.5 and ".5e1"
// gives 5. The C locale keeps the point as the decimal sign whatever the user's language.
double textDouble(const QString &text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const auto match = number.match(text);
    if (!match.hasMatch()) {
        return 0;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(match.capturedView(1), &ok);
    return ok ? value : 0;
}

// Drops the fraction, so 3.9 gives 3 and -3.9 gives -3. Casting a value that does not fit is
// undefined, hence the tests before it.
qint64 truncatedInteger(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // As a double this literal rounds up to 2^63, the first value too large for the type, so >=
    // catches exactly those that do not fit.
    if (value >= 9223372036854775807.0) {
        return std::numeric_limits<qint64>::max();
    }
    if (value <= -9223372036854775808.0) {
        return std::numeric_limits<qint64>::min();
    }
    return qint64(value);
}

} // namespace

// One element that is not a text rejects the whole list rather than being skipped; an empty array
// gives an empty list.
std::optional<QStringList> DefaultsValue<QStringList>::from(const QCborValue &object) {
    if (!object.isArray()) {
        return std::nullopt;
    }
    QStringList result;
    for (const QCborValue &element : object.toArray()) {
        if (!element.isString()) {
            return std::nullopt;
        }
        result.append(element.toString());
    }
    return result;
}

// What the main loop and the writer reach the store through: a store that has gone is no longer reached.
struct UserDefaults::WriteGate {
    explicit WriteGate(UserDefaults *open) : store(open) {}
    // Held by the writer for the whole of its write, so clearing the pointer waits until a running
    // write is over.
    std::mutex mutex;
    UserDefaults *store;
};

UserDefaults::UserDefaults(QString filePath)
    : m_filePath(std::move(filePath)), m_gate(std::make_shared<WriteGate>(this)) {}

// The order matters. Closing the gate first turns the writer's remaining items into no-ops, and
// releasing its lock lets them run, since they take the same mutex while the queue is being
// destroyed. Only then does this thread write what is left.
UserDefaults::~UserDefaults() {
    {
        const std::lock_guard lock(m_gate->mutex);
        m_gate->store = nullptr;
    }
    m_writer.reset();
    writePendingChanges();
}

UserDefaults &UserDefaults::shared() {
    // Never destroyed: services may still write a setting while static objects are torn down. What is pending
    // when the application object goes is written then; later changes are written at once.
    static auto *const store = [] {
        auto *made = new UserDefaults(standardFilePath());
        qAddPostRoutine([] {
            {
                // The lock ends before synchronize(), which takes m_fileMutex and then m_mutex;
                // holding m_mutex across that call would reverse the order and could deadlock.
                const std::lock_guard lock(shared().m_mutex);
                shared().m_writesAtOnce = true;
            }
            shared().synchronize();
        });
        return made;
    }();
    return *store;
}

QString UserDefaults::standardFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
           QString::fromUtf8(BuildInfo::bundleIdentifier) + QStringLiteral("/UserDefaults.cbor");
}

// Called with m_mutex held, by each method that looks at or changes the values. The flag is set
// before reading, so a missing or damaged file is tried once and the store then goes on empty.
void UserDefaults::loadIfNeeded() const {
    if (m_loaded) {
        return;
    }
    m_loaded = true;
    QFile file(m_filePath);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::log(QStringLiteral("The preferences file %1 cannot be read (%2); starting with no preferences")
                        .arg(m_filePath, file.errorString()),
                    Logger::Level::error);
        return;
    }
    const auto contents = parseCbor(file.readAll());
    if (!contents || !contents->isMap()) {
        Logger::log(QStringLiteral("The preferences file %1 is damaged; starting with no preferences").arg(m_filePath),
                    Logger::Level::error);
        return;
    }
    // Keys that are not texts cannot be asked for; they are dropped with the next write.
    for (const auto &[key, value] : contents->toMap()) {
        if (key.isString()) {
            m_values.insert(key.toString(), value);
        }
    }
}

// Called with m_mutex held. Returns true when no write could be handed over, and the caller must
// then release the lock and write itself. Otherwise the first change posts one call to the main
// loop and further ones rely on it: three changes in the same turn lead to one write.
bool UserDefaults::scheduleWrite() {
    m_changed = true;
    QCoreApplication *const application = QCoreApplication::instance();
    if (m_writesAtOnce || !application) {
        return true;
    }
    if (m_writeScheduled) {
        return false;
    }
    m_writeScheduled = true;
    if (!m_writer) {
        m_writer = std::make_unique<SerialQueue>("hourvane.userdefaults.queue");
    }
    // At the next turn of the main loop, so that the changes made until then are written together.
    QMetaObject::invokeMethod(
        application,
        [gate = std::weak_ptr(m_gate)] {
            // The weak pointer lets this call arrive after the store is gone, when it does
            // nothing.
            const auto open = gate.lock();
            if (!open) {
                return;
            }
            const std::lock_guard lock(open->mutex);
            if (open->store) {
                // The disk work runs on the queue's thread, so the main loop does not wait for it.
                // The item checks the gate again, because the store may go between this call and
                // the item's turn.
                open->store->m_writer->async([gate] {
                    if (const auto stillOpen = gate.lock()) {
                        const std::lock_guard lock(stillOpen->mutex);
                        if (stillOpen->store) {
                            stillOpen->store->writePendingChanges();
                        }
                    }
                });
            }
        },
        Qt::QueuedConnection);
    return false;
}

// Writes on the calling thread, after any write in progress, and returns when the attempt is over;
// a failure is only logged.
void UserDefaults::synchronize() {
    writePendingChanges();
}

// m_fileMutex is held throughout, so writes happen one after another and an older copy cannot
// replace a newer one. m_mutex is held just for the copy, which keeps getters and setters from
// waiting for the disk.
void UserDefaults::writePendingChanges() {
    const std::lock_guard fileLock(m_fileMutex);
    Values values;
    {
        const std::lock_guard lock(m_mutex);
        // Cleared together with taking the copy: a change made later schedules a write of its own.
        m_writeScheduled = false;
        if (!m_changed) {
            return;
        }
        // Cleared before the file is written, so that a change arriving meanwhile sets it again
        // and is not lost.
        m_changed = false;
        values = m_values;
    }
    if (!writeFile(values)) {
        // Still to be written: by the next change's write, or the last one.
        const std::lock_guard lock(m_mutex);
        m_changed = true;
    }
}

bool UserDefaults::writeFile(const Values &values) const {
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        Logger::log(QStringLiteral("The folder of the preferences file %1 cannot be made").arg(m_filePath),
                    Logger::Level::error);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failure on
    // the way leaves the previous preferences intact.
    QSaveFile file(m_filePath);
    QCborMap map;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        map.insert(it.key(), it.value());
    }
    const QByteArray data = QCborValue(map).toCbor();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        Logger::log(QStringLiteral("Writing the preferences file %1 failed: %2").arg(m_filePath, file.errorString()),
                    Logger::Level::error);
        return false;
    }
    // Set by path, hence after the commit has put the file under its final name.
    QFile::setPermissions(m_filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Returns a copy made under the lock, so the typed getters convert it without holding m_mutex.
std::optional<QCborValue> UserDefaults::object(const QString &key) const {
    const std::lock_guard lock(m_mutex);
    loadIfNeeded();
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd()) {
        return std::nullopt;
    }
    return it.value();
}

// A missing key and a value of a kind that does not convert both read as false. The kind matters:
// the number 0.5 is true, the text "0.5" is false.
bool UserDefaults::boolForKey(const QString &key) const {
    const auto stored = object(key);
    if (!stored) {
        return false;
    }
    if (stored->isBool()) {
        return stored->toBool();
    }
    if (stored->isInteger()) {
        return stored->toInteger() != 0;
    }
    if (stored->isDouble()) {
        return stored->toDouble() != 0;
    }
    if (stored->isString()) {
        return textIsTrue(stored->toString());
    }
    return false;
}

qint64 UserDefaults::integerForKey(const QString &key) const {
    const auto stored = object(key);
    if (!stored) {
        return 0;
    }
    if (stored->isInteger()) {
        return stored->toInteger();
    }
    if (stored->isBool()) {
        return stored->toBool() ? 1 : 0;
    }
    if (stored->isDouble()) {
        // Goes through the limits because a stored double may lie outside the integer range.
        return truncatedInteger(stored->toDouble());
    }
    if (stored->isString()) {
        return textInteger(stored->toString());
    }
    return 0;
}

double UserDefaults::doubleForKey(const QString &key) const {
    const auto stored = object(key);
    if (!stored) {
        return 0;
    }
    if (stored->isDouble()) {
        return stored->toDouble();
    }
    if (stored->isInteger()) {
        return double(stored->toInteger());
    }
    if (stored->isBool()) {
        return stored->toBool() ? 1 : 0;
    }
    if (stored->isString()) {
        return textDouble(stored->toString());
    }
    return 0;
}

// Numbers and Booleans come back as text, the latter as "1" or "0", which boolForKey() would read
// the same way; data, arrays and maps give nothing.
std::optional<QString> UserDefaults::stringForKey(const QString &key) const {
    const auto stored = object(key);
    if (!stored) {
        return std::nullopt;
    }
    if (stored->isString()) {
        return stored->toString();
    }
    if (stored->isInteger()) {
        return QString::number(stored->toInteger());
    }
    if (stored->isDouble()) {
        // The shortest form that reads back as the same double: 0.1 gives "0.1", without trailing
        // digits.
        return QString::number(stored->toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    if (stored->isBool()) {
        return stored->toBool() ? QStringLiteral("1") : QStringLiteral("0");
    }
    return std::nullopt;
}

std::optional<QByteArray> UserDefaults::dataForKey(const QString &key) const {
    return value<QByteArray>(key);
}

std::optional<QCborArray> UserDefaults::arrayForKey(const QString &key) const {
    return value<QCborArray>(key);
}

std::optional<QCborMap> UserDefaults::dictionaryForKey(const QString &key) const {
    return value<QCborMap>(key);
}

void UserDefaults::setObject(const QCborValue &object, const QString &key) {
    // Storing an empty kind of value means removing the key.
    if (object.isUndefined() || object.isNull() || object.isInvalid()) {
        removeObject(key);
        return;
    }
    std::unique_lock lock(m_mutex);
    loadIfNeeded();
    const auto it = m_values.constFind(key);
    // Storing an equal value again costs no write. The type is compared as well, so a change of
    // kind alone counts as a change.
    if (it != m_values.constEnd() && it.value() == object && it.value().type() == object.type()) {
        return;
    }
    m_values.insert(key, object);
    if (scheduleWrite()) {
        // Released first because writePendingChanges() takes m_fileMutex before m_mutex.
        lock.unlock();
        writePendingChanges();
    }
}

void UserDefaults::removeObject(const QString &key) {
    std::unique_lock lock(m_mutex);
    loadIfNeeded();
    if (!m_values.contains(key)) {
        return;
    }
    m_values.remove(key);
    if (scheduleWrite()) {
        lock.unlock();
        writePendingChanges();
    }
}

// Holding m_fileMutex across both steps lets a running write finish first and keeps a new one from
// starting until the file is deleted.
void UserDefaults::removePersistentDomain() {
    const std::lock_guard fileLock(m_fileMutex);
    {
        const std::lock_guard lock(m_mutex);
        // Marked as loaded so that the next access does not read the old file back; with m_changed
        // cleared below, a write still scheduled finds nothing to do.
        m_loaded = true;
        m_values.clear();
        m_changed = false;
    }
    if (QFile::exists(m_filePath) && !QFile::remove(m_filePath)) {
        Logger::log(QStringLiteral("The preferences file %1 cannot be deleted").arg(m_filePath), Logger::Level::error);
    }
}

// The stored value is a byte string that itself holds an encoded map, so it is decoded a second
// time here; anything else gives nothing.
std::optional<QCborMap> UserDefaults::propertyListMap(const QString &key) const {
    const auto data = dataForKey(key);
    if (!data) {
        return std::nullopt;
    }
    const auto parsed = parseCbor(*data);
    if (!parsed || !parsed->isMap()) {
        return std::nullopt;
    }
    return parsed->toMap();
}

// Read through stringForKey(), so an id stored as the integer 42 comes back as "42".
std::optional<QString> UserDefaults::workspaceId() const {
    return stringForKey(workspaceIdKey);
}

void UserDefaults::setWorkspaceId(const std::optional<QString> &workspaceId) {
    setOptional(workspaceId, workspaceIdKey);
}

std::optional<QByteArray> UserDefaults::networkSettingsData() const {
    return dataForKey(networkSettingsKey);
}

void UserDefaults::setNetworkSettingsData(const std::optional<QByteArray> &data) {
    setOptional(data, networkSettingsKey);
}

// Kept as JSON data, unlike the key bindings below, which use the property-list coding; getter and
// setter must stay on the same one.
std::optional<QDateTime> UserDefaults::updateNeglectedDate() const {
    return codable<QDateTime>(QString::fromLatin1(updateNeglectedDateKey));
}

void UserDefaults::setUpdateNeglectedDate(const std::optional<QDateTime> &date) {
    setCodable(date, QString::fromLatin1(updateNeglectedDateKey));
}

std::optional<GlobalKeybindPreferences> UserDefaults::showHideAppGlobalShortcutKeybind() const {
    return propertyListCodable<GlobalKeybindPreferences>(showHideAppGlobalShortcutKeybindKey);
}

void UserDefaults::setShowHideAppGlobalShortcutKeybind(const std::optional<GlobalKeybindPreferences> &keybind) {
    setPropertyListCodable(keybind, showHideAppGlobalShortcutKeybindKey);
}

std::optional<GlobalKeybindPreferences> UserDefaults::startStopTimerGlobalShortcutKeybind() const {
    return propertyListCodable<GlobalKeybindPreferences>(startStopTimerGlobalShortcutKeybindKey);
}

void UserDefaults::setStartStopTimerGlobalShortcutKeybind(const std::optional<GlobalKeybindPreferences> &keybind) {
    setPropertyListCodable(keybind, startStopTimerGlobalShortcutKeybindKey);
}

} // namespace hv
