#pragma once

#include <QStringList>

#include <mutex>

namespace hv {

// Keeps the most recent log messages in memory, so that a crash report can tell what happened last.
class CrashReporter {
public:
    static constexpr qsizetype capacity = 200;

    static CrashReporter &shared();

    void log(const QString &message);
    QStringList recentMessages() const;

private:
    mutable std::mutex m_mutex;
    QStringList m_messages;
};

} // namespace hv
