#pragma once

#include "ExtensionsAndHelpers/GlobalKeybindPreferences.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/JsonCoding.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <concepts>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace hv {

class SerialQueue;

// A record kept in the defaults in its property-list form: a map of its own keys.
template <typename T>
concept PropertyListRecord = requires(const T &value, const QCborMap &map) {
    { T::fromPropertyList(map) } -> std::same_as<T>;
    { value.toPropertyList() } -> std::convertible_to<QCborMap>;
};

// The exact kinds a stored object converts to: a value of another kind converts to nothing. A whole number
// also serves as a floating-point number.
template <typename T> struct DefaultsValue;

template <> struct DefaultsValue<bool> {
    static std::optional<bool> from(const QCborValue &object) {
        return object.isBool() ? std::optional(object.toBool()) : std::nullopt;
    }
    static QCborValue to(bool value) { return value; }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct DefaultsValue<T> {
    static std::optional<T> from(const QCborValue &object) {
        if (!object.isInteger() || !std::in_range<T>(object.toInteger())) {
            return std::nullopt;
        }
        return T(object.toInteger());
    }
    static QCborValue to(T value) { return qint64(value); }
};

template <> struct DefaultsValue<double> {
    static std::optional<double> from(const QCborValue &object) {
        if (object.isDouble()) {
            return object.toDouble();
        }
        return object.isInteger() ? std::optional(double(object.toInteger())) : std::nullopt;
    }
    static QCborValue to(double value) { return value; }
};

template <> struct DefaultsValue<QString> {
    static std::optional<QString> from(const QCborValue &object) {
        return object.isString() ? std::optional(object.toString()) : std::nullopt;
    }
    static QCborValue to(const QString &value) { return value; }
};

template <> struct DefaultsValue<QByteArray> {
    static std::optional<QByteArray> from(const QCborValue &object) {
        return object.isByteArray() ? std::optional(object.toByteArray()) : std::nullopt;
    }
    static QCborValue to(const QByteArray &value) { return value; }
};

template <> struct DefaultsValue<QDateTime> {
    static std::optional<QDateTime> from(const QCborValue &object) {
        return object.isDateTime() ? std::optional(object.toDateTime().toUTC()) : std::nullopt;
    }
    static QCborValue to(const QDateTime &value) { return QCborValue(value.toUTC()); }
};

template <> struct DefaultsValue<QStringList> {
    static std::optional<QStringList> from(const QCborValue &object);
    static QCborValue to(const QStringList &value) { return QCborArray::fromStringList(value); }
};

template <> struct DefaultsValue<QCborArray> {
    static std::optional<QCborArray> from(const QCborValue &object) {
        return object.isArray() ? std::optional(object.toArray()) : std::nullopt;
    }
    static QCborValue to(const QCborArray &value) { return value; }
};

template <> struct DefaultsValue<QCborMap> {
    static std::optional<QCborMap> from(const QCborValue &object) {
        return object.isMap() ? std::optional(object.toMap()) : std::nullopt;
    }
    static QCborValue to(const QCborMap &value) { return value; }
};

template <typename T>
concept DefaultsStorable = requires(const T &value, const QCborValue &object) {
    { DefaultsValue<T>::from(object) } -> std::same_as<std::optional<T>>;
    { DefaultsValue<T>::to(value) } -> std::convertible_to<QCborValue>;
};

// The user's preferences and the small records kept between runs: typed values (Booleans, integers,
// floating-point numbers, texts, dates, data, arrays and maps of these) under text keys, in one CBOR file.
// The whole store is read once, on first use, and held in memory, so reads see every change at once. The
// changes of one turn of the main loop reach the file together, in one atomic rewrite on a thread of the
// store's own, so a crash leaves either the old or the new file and loses at most that turn's changes; what
// is still pending is written when the store goes, and for the shared store when the application object
// does. Without a main loop every change is written at once. A file that cannot be read counts as an empty
// store. Safe to use from any thread.
//
// The readers follow the usual rules of a defaults store: boolForKey, integerForKey, doubleForKey and
// stringForKey convert between numbers, Booleans and texts ("YES" is true), the other readers give nothing
// for a value of another kind.
class UserDefaults {
public:
    explicit UserDefaults(QString filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // The store of the process, in the user's configuration folder.
    static UserDefaults &shared();
    static QString standardFilePath();

    const QString &filePath() const { return m_filePath; }

    // The stored object, or nothing when the key is absent.
    std::optional<QCborValue> object(const QString &key) const;
    // A Boolean as it is; a number is true when it is not zero; a text is true when it starts, after blanks,
    // with Y, y, T, t or a digit other than 0 (after a sign and leading zeros); anything else is false.
    bool boolForKey(const QString &key) const;
    // An integer as it is; a Boolean as 0 or 1; a floating-point number cut towards zero; a text by its
    // leading decimal digits; anything else is 0.
    qint64 integerForKey(const QString &key) const;
    // A number as it is; a Boolean as 0 or 1; a text by its leading decimal number; anything else is 0.
    double doubleForKey(const QString &key) const;
    // A text as it is, a number as its decimal text, a Boolean as 1 or 0; anything else is nothing.
    std::optional<QString> stringForKey(const QString &key) const;
    std::optional<QByteArray> dataForKey(const QString &key) const;
    std::optional<QCborArray> arrayForKey(const QString &key) const;
    std::optional<QCborMap> dictionaryForKey(const QString &key) const;

    // Stores the object under the key; an undefined or null object removes the key.
    void setObject(const QCborValue &object, const QString &key);
    void setBool(bool value, const QString &key) { setObject(value, key); }
    void setInteger(qint64 value, const QString &key) { setObject(value, key); }
    void setDouble(double value, const QString &key) { setObject(value, key); }
    void removeObject(const QString &key);
    // Forgets every key and deletes the file.
    void removePersistentDomain();
    // Writes the changes not yet in the file now, on the calling thread.
    void synchronize();

    // The stored value when it is of the exact kind, else nothing.
    template <DefaultsStorable T> std::optional<T> value(const QString &key) const {
        const auto stored = object(key);
        return stored ? DefaultsValue<T>::from(*stored) : std::nullopt;
    }
    std::optional<bool> optionalBool(const QString &key) const { return value<bool>(key); }
    std::optional<qint64> optionalInt(const QString &key) const { return value<qint64>(key); }
    // Nothing removes the key.
    template <DefaultsStorable T> void setOptional(const std::optional<T> &value, const QString &key) {
        if (value) {
            setObject(DefaultsValue<T>::to(*value), key);
        } else {
            removeObject(key);
        }
    }

    // A value kept as the bytes of its JSON text: nothing when the key is absent, holds no data, or the data
    // does not decode; data that does not decode stays as it is.
    template <JsonCodable T> std::optional<T> codable(const QString &key) const {
        const auto data = dataForKey(key);
        if (!data) {
            return std::nullopt;
        }
        try {
            return decodeJson<T>(*data);
        } catch (const HourvaneError &) {
            return std::nullopt;
        }
    }
    // Nothing, or a value that cannot be encoded, removes the key.
    template <JsonCodable T> void setCodable(const std::optional<T> &value, const QString &key) {
        std::optional<QByteArray> data;
        if (value) {
            try {
                data = encodeJson(*value);
            } catch (const HourvaneError &) {
            }
        }
        setOptional(data, key);
    }

    // A record kept as the CBOR bytes of its property-list map, with the same rules as codable.
    template <PropertyListRecord T> std::optional<T> propertyListCodable(const QString &key) const {
        const auto map = propertyListMap(key);
        if (!map) {
            return std::nullopt;
        }
        try {
            return T::fromPropertyList(*map);
        } catch (const HourvaneError &) {
            return std::nullopt;
        }
    }
    template <PropertyListRecord T> void setPropertyListCodable(const std::optional<T> &value, const QString &key) {
        std::optional<QByteArray> data;
        if (value) {
            try {
                data = QCborValue(value->toPropertyList()).toCbor();
            } catch (const HourvaneError &) {
            }
        }
        setOptional(data, key);
    }

    // The workspace the user works in.
    std::optional<QString> workspaceId() const;
    void setWorkspaceId(const std::optional<QString> &workspaceId);

    // The addresses of the service's servers, as the JSON bytes of their record; the network layer decodes
    // them.
    std::optional<QByteArray> networkSettingsData() const;
    void setNetworkSettingsData(const std::optional<QByteArray> &data);

    // When the user last put off the update a prompt offered; none: not put off, or cleared.
    static constexpr const char *updateNeglectedDateKey = "updateNeglectedDateKey";
    std::optional<QDateTime> updateNeglectedDate() const;
    void setUpdateNeglectedDate(const std::optional<QDateTime> &date);

    // The recorded global shortcuts; nothing clears one.
    std::optional<GlobalKeybindPreferences> showHideAppGlobalShortcutKeybind() const;
    void setShowHideAppGlobalShortcutKeybind(const std::optional<GlobalKeybindPreferences> &keybind);
    std::optional<GlobalKeybindPreferences> startStopTimerGlobalShortcutKeybind() const;
    void setStartStopTimerGlobalShortcutKeybind(const std::optional<GlobalKeybindPreferences> &keybind);

private:
    struct WriteGate;

    std::optional<QCborMap> propertyListMap(const QString &key) const;
    // Both run with m_mutex held. scheduleWrite() tells whether the caller must write at once, after
    // releasing the mutex.
    void loadIfNeeded() const;
    bool scheduleWrite();
    void writePendingChanges();
    using Values = QMap<QString, QCborValue>;
    bool writeFile(const Values &values) const;

    QString m_filePath;
    mutable std::mutex m_mutex;
    mutable bool m_loaded = false;
    // Each value apart: one CBOR map keeps every text it was given in one buffer, and a value replaced there left its
    // old bytes behind, half a megabyte after the list's totals were stored a few hundred times.
    mutable Values m_values;
    bool m_changed = false;        // changes not yet in the file
    bool m_writeScheduled = false; // a write waits for the main loop or the writer
    bool m_writesAtOnce = false;   // the application object is gone
    // Held by every write and removal of the file, before m_mutex.
    std::mutex m_fileMutex;
    std::shared_ptr<WriteGate> m_gate;
    std::unique_ptr<SerialQueue> m_writer;
};

} // namespace hv
