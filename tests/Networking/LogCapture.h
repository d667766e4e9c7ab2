#pragma once

#include "ExtensionsAndHelpers/Logger.h"
#include "Platform/SystemLog.h"

#include <QStringList>

#include <mutex>

namespace hv::test {

// Collects the messages the logger hands to the system log while it is alive.
class LogCapture : public SystemLog {
public:
    LogCapture() {
        Logger::waitForPendingWork();
        SystemLog::setInstance(this);
    }
    ~LogCapture() override {
        Logger::waitForPendingWork();
        SystemLog::setInstance(nullptr);
    }

    void write(Type type, const QString &entry) override {
        const std::lock_guard lock(m_mutex);
        m_entries.append({type, entry});
    }

    // The entries so far, each "file.function[line]: message".
    QStringList entries() {
        Logger::waitForPendingWork();
        const std::lock_guard lock(m_mutex);
        QStringList result;
        for (const auto &[type, entry] : m_entries) {
            result.append(entry);
        }
        return result;
    }
    // The messages (the part after "]: ") of the entries so far.
    QStringList messages() {
        QStringList result;
        for (const QString &entry : entries()) {
            result.append(entry.mid(entry.indexOf(QStringLiteral("]: ")) + 3));
        }
        return result;
    }
    // The messages of the given type.
    QStringList messages(Type type) {
        Logger::waitForPendingWork();
        const std::lock_guard lock(m_mutex);
        QStringList result;
        for (const auto &[entryType, entry] : m_entries) {
            if (entryType == type) {
                result.append(entry.mid(entry.indexOf(QStringLiteral("]: ")) + 3));
            }
        }
        return result;
    }
    bool contains(const QString &text) {
        for (const QString &entry : entries()) {
            if (entry.contains(text)) {
                return true;
            }
        }
        return false;
    }
    void clear() {
        Logger::waitForPendingWork();
        const std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    std::mutex m_mutex;
    QList<std::pair<Type, QString>> m_entries;
};

} // namespace hv::test
