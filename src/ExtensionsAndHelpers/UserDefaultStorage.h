#pragma once

#include "ExtensionsAndHelpers/JsonCoding.h"
#include "ExtensionsAndHelpers/UserDefaults.h"

#include <QString>

#include <optional>
#include <utility>

namespace hv {

// The bindings of a service's own settings to keys of a defaults store. The four write-through kinds read
// their key once, when they are made, answer from memory afterwards, and write every assignment through at
// once, also of the value they already hold; a value another writer stores under the key later is not seen.
// Nothing is written while only the default has been read. Storage instead goes to the shared store at every
// access. A stored value of another kind, or data that does not decode, reads as the default (or nothing) and
// stays in the store until the next write.

namespace detail {

// How a binding finds its value under the key, and how it stores one; nothing removes the key.
template <DefaultsStorable T> struct StoredObject {
    static std::optional<T> read(const UserDefaults &store, const QString &key) { return store.value<T>(key); }
    static void write(UserDefaults &store, const QString &key, const std::optional<T> &value) {
        store.setOptional(value, key);
    }
};

template <JsonCodable T> struct StoredJson {
    static std::optional<T> read(const UserDefaults &store, const QString &key) { return store.codable<T>(key); }
    static void write(UserDefaults &store, const QString &key, const std::optional<T> &value) {
        store.setCodable(value, key);
    }
};

template <typename T, typename Form> class WriteThroughStorage {
public:
    WriteThroughStorage(T wrappedValue, QString key, UserDefaults &container = UserDefaults::shared())
        : m_container(&container), m_key(std::move(key)),
          m_wrappedValue(Form::read(container, m_key).value_or(std::move(wrappedValue))) {}

    const T &wrappedValue() const { return m_wrappedValue; }
    void setWrappedValue(T value) {
        m_wrappedValue = std::move(value);
        Form::write(*m_container, m_key, m_wrappedValue);
    }
    UserDefaults &container() const { return *m_container; }
    const QString &key() const { return m_key; }

private:
    UserDefaults *m_container;
    QString m_key;
    T m_wrappedValue;
};

template <typename T, typename Form> class OptionalWriteThroughStorage {
public:
    explicit OptionalWriteThroughStorage(QString key, UserDefaults &container = UserDefaults::shared())
        : m_container(&container), m_key(std::move(key)), m_wrappedValue(Form::read(container, m_key)) {}

    const std::optional<T> &wrappedValue() const { return m_wrappedValue; }
    void setWrappedValue(std::optional<T> value) {
        m_wrappedValue = std::move(value);
        Form::write(*m_container, m_key, m_wrappedValue);
    }
    UserDefaults &container() const { return *m_container; }
    const QString &key() const { return m_key; }

private:
    UserDefaults *m_container;
    QString m_key;
    std::optional<T> m_wrappedValue;
};

} // namespace detail

// A value the store holds as it is (a Boolean, a number, a text, ...), with a default.
template <DefaultsStorable T> using UserDefaultStorage = detail::WriteThroughStorage<T, detail::StoredObject<T>>;
// The same without a default: nothing when the key holds no such value; assigning nothing removes the key.
template <DefaultsStorable T>
using UserDefaultOptionalStorage = detail::OptionalWriteThroughStorage<T, detail::StoredObject<T>>;
// A value kept as its JSON data, with a default; a value that cannot be encoded removes the key.
template <JsonCodable T> using UserDefaultCodableStorage = detail::WriteThroughStorage<T, detail::StoredJson<T>>;
// The same without a default; assigning nothing removes the key.
template <JsonCodable T>
using UserDefaultCodableOptionalStorage = detail::OptionalWriteThroughStorage<T, detail::StoredJson<T>>;

// A value kept as its JSON data in the shared store, decoded at every read and encoded at every write.
template <JsonCodable T> class Storage {
public:
    Storage(QString key, T defaultValue) : m_key(std::move(key)), m_defaultValue(std::move(defaultValue)) {}

    T wrappedValue() const { return UserDefaults::shared().codable<T>(m_key).value_or(m_defaultValue); }
    void setWrappedValue(const T &value) { UserDefaults::shared().setCodable(std::optional<T>(value), m_key); }
    const QString &key() const { return m_key; }
    const T &defaultValue() const { return m_defaultValue; }

private:
    QString m_key;
    T m_defaultValue;
};

} // namespace hv
