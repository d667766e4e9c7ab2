#pragma once

#include <QString>

namespace hv {

// The system's log, where journald collects what the application reports.
class SystemLog {
public:
    enum class Type { debug, info, defaultType, error };

    virtual ~SystemLog() = default;
    virtual void write(Type type, const QString &entry) = 0;

    // The process's log; a test may install its own, and must uninstall it (nullptr) before it dies.
    static SystemLog &instance();
    static void setInstance(SystemLog *log);
};

// syslog(3), with the facility of user programs.
class SyslogSystemLog final : public SystemLog {
public:
    explicit SyslogSystemLog(const QString &identifier);
    ~SyslogSystemLog() override;
    void write(Type type, const QString &entry) override;

private:
    QByteArray m_identifier; // openlog keeps the pointer, so the bytes must outlive the connection
};

} // namespace hv
