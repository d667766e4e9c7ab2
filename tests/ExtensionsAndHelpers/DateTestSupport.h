#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>

// Readable failures: texts and instants printed as such (internal, so that no other test file's printer clashes).
[[maybe_unused]] static void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
[[maybe_unused]] static void PrintTo(const QDateTime &date, std::ostream *out) {
    *out << date.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

namespace hv::test {

// Sets an environment variable (TZ, LC_ALL ...) for one test and puts the old value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const char *value) : m_name(name) {
        if (const char *old = std::getenv(name)) {
            m_old = QByteArray(old);
        }
        set(value);
    }
    ~ScopedEnvironment() { set(m_old ? m_old->constData() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    void set(const char *value) {
        if (value) {
            setenv(m_name, value, 1);
        } else {
            unsetenv(m_name);
        }
        tzset();
    }
    const char *m_name;
    std::optional<QByteArray> m_old;
};

} // namespace hv::test
