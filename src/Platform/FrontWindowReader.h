#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace hv {

// An application that shows a window on the user's desktop, as the front-window reader names it.
struct RunningApplication {
    // The name the desktop shows for it; nothing when the reader has none.
    std::optional<QString> localizedName;
    // What tells it from other applications (the id of its desktop entry, say); nothing when unknown.
    std::optional<QString> bundleIdentifier;
    // 0 when the window does not tell its process.
    qint64 processIdentifier = 0;
    std::optional<QImage> icon;
};

// The front window of one application: its title and the document it shows (a file address); each is empty
// when the window does not tell it.
struct ApplicationWindow {
    QString title;
    QString document;

    friend bool operator==(const ApplicationWindow &, const ApplicationWindow &) = default;
};

// Which application is in front of the user and what its window shows. The titles and names it gives are the
// other programs' own texts: outside input. Main thread only.
class FrontWindowReader : public QObject {
    Q_OBJECT
public:
    // False once it is known that this session never shows other applications' windows.
    virtual bool isAvailable() const = 0;
    // Why it is not available, in a few words for the log.
    virtual QString unavailableReason() const { return {}; }

    // The front window of the application with this identifier; nothing when no such application runs or its
    // windows may not be read. An application whose windows tell nothing gives an empty window.
    virtual std::optional<ApplicationWindow> frontWindow(const QString &bundleIdentifier) = 0;

    // The reader for the session the process runs in: the window manager's properties on X11, none elsewhere.
    static std::unique_ptr<FrontWindowReader> forCurrentSession();

    // The process's reader, made by forCurrentSession() on first use. A test may install its own and must
    // uninstall it (nullptr) before it dies.
    static FrontWindowReader &instance();
    static void setInstance(FrontWindowReader *reader);
    // False when the process's reader is known to see no other windows, without opening the session's reader
    // for it (which would start following the X server): only X11 sessions may show them.
    static bool sessionMayShowOtherWindows();

signals:
    // Another application than before came to the front; not sent for a second window of the same one.
    void applicationActivated(const hv::RunningApplication &application);
};

// A session that shows no other windows.
class NoFrontWindowReader final : public FrontWindowReader {
    Q_OBJECT
public:
    explicit NoFrontWindowReader(QString reason) : m_reason(std::move(reason)) {}

    bool isAvailable() const override { return false; }
    QString unavailableReason() const override { return m_reason; }
    std::optional<ApplicationWindow> frontWindow(const QString &) override { return std::nullopt; }

private:
    const QString m_reason;
};

// Applications and windows that tests set by hand; activate() sends what a window manager's change would.
class ManualFrontWindowReader final : public FrontWindowReader {
    Q_OBJECT
public:
    bool isAvailable() const override { return m_available; }
    QString unavailableReason() const override { return m_available ? QString() : QStringLiteral("set by the test"); }
    std::optional<ApplicationWindow> frontWindow(const QString &bundleIdentifier) override {
        m_requests.append(bundleIdentifier);
        const auto found = m_windows.constFind(bundleIdentifier);
        return found == m_windows.constEnd() ? std::nullopt : *found;
    }

    void setAvailable(bool available) { m_available = available; }
    // Nothing makes the application's windows unreadable.
    void setWindow(const QString &bundleIdentifier, std::optional<ApplicationWindow> window) {
        m_windows.insert(bundleIdentifier, std::move(window));
    }
    void activate(const RunningApplication &application) { emit applicationActivated(application); }
    // The identifiers asked for, in order.
    const QStringList &requests() const { return m_requests; }

private:
    QHash<QString, std::optional<ApplicationWindow>> m_windows;
    QStringList m_requests;
    bool m_available = true;
};

} // namespace hv
