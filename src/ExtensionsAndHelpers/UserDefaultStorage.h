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

// A value the store holds as it is (a Boolean, a number, a text, ...).
template <DefaultsStorable T> class UserDefaultStorage {
public:
    UserDefaultStorage(T wrappedValue, QString key, UserDefaults &container = UserDefaults::shared())
        : m_container(&container), m_key(std::move(key)),
          m_wrappedValue(container.value<T>(m_key).value_or(std::move(wrappedValue))) {}

    const T &wrappedValue() const { return m_wrappedValue; }
    void setWrappedValue(T value) {
        m_wrappedValue = std::move(value);
        m_container->setObject(DefaultsValue<T>::to(m_wrappedValue), m_key);
    }
    UserDefaults &container() const { return *m_container; }
    const QString &key() const { return m_key; }

private:
    UserDefaults *m_container;
    QString m_key;
    T m_wrappedValue;
};

// The same without a default: nothing when the key holds no such value; assigning nothing removes the key.
template <DefaultsStorable T> class UserDefaultOptionalStorage {
public:
    explicit UserDefaultOptionalStorage(QString key, UserDefaults &container = UserDefaults::shared())
        : m_container(&container), m_key(std::move(key)), m_wrappedValue(container.value<T>(m_key)) {}

    const std::optional<T> &wrappedValue() const { return m_wrappedValue; }
    void setWrappedValue(std::optional<T> value) {
        m_wrappedValue = std::move(value);
        m_container->setOptional(m_wrappedValue, m_key);
    }
    UserDefaults &container() const { return *m_container; }
    const QString &key() const { return m_key; }

private:
    UserDefaults *m_container;
    QString m_key;
    std::optional<T> m_wrappedValue;
};

// A value kept as its JSON data; a value that cannot be encoded removes the key.
template <JsonCodable T> class UserDefaultCodableStorage {
public:
    UserDefaultCodableStorage(T wrappedValue, QString key, UserDefaults &container = UserDefaults::shared())
        : m_container(&container), m_key(std::move(key)),
          m_wrappedValue(container.codable<T>(m_key).value_or(std::move(wrappedValue))) {}

    const T &wrappedValue() const { return m_wrappedValue; }
    void setWrappedValue(T value) {
        m_wrappedValue = std::move(value);
        m_container->setCodable(std::optional<T>(m_wrappedValue), m_key);
    }
    UserDefaults &container() const { return *m_container; }
    const QString &key() const { return m_key; }

private:
    UserDefaults *m_container;
    QString m_key;
    T m_wrappedValue;
};

// The same without a default; assigning nothing removes the key.
template <JsonCodable T> class UserDefaultCodableOptionalStorage {
public:
    explicit UserDefaultCodableOptionalStorage(QString key, UserDefaults &container = UserDefaults::shared())
        : m_container(&container), m_key(std::move(key)), m_wrappedValue(container.codable<T>(m_key)) {}

    const std::optional<T> &wrappedValue() const { return m_wrappedValue; }
    void setWrappedValue(std::optional<T> value) {
        m_wrappedValue = std::move(value);
        m_container->setCodable(m_wrappedValue, m_key);
    }
    UserDefaults &container() const { return *m_container; }
    const QString &key() const { return m_key; }

private:
    UserDefaults *m_container;
    QString m_key;
    std::optional<T> m_wrappedValue;
};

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
