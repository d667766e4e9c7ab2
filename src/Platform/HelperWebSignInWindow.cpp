#include "Platform/HelperWebSignInWindow.h"

#include "Platform/SystemLog.h"
#include "Platform/WebSignInMessages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QProcess>
#include <QSet>

namespace hv {

namespace {

void logError(const QString &entry) {
    SystemLog::instance().write(SystemLog::Type::error, entry);
}

// The window icon the program's own windows show, for the helper's windows to show too.
QByteArray windowIconPng() {
    const QPixmap pixmap = QGuiApplication::windowIcon().pixmap(64, 64);
    if (pixmap.isNull()) {
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return png;
}

} // namespace

// The helper process and the channel to it; it lives as long as the application.
class WebSignInHelperProcess final : public QObject {
public:
    static WebSignInHelperProcess &shared() {
        if (!instance()) {
            instance() = new WebSignInHelperProcess(QCoreApplication::instance());
        }
        return *instance();
    }
    static QPointer<WebSignInHelperProcess> &instance() {
        static QPointer<WebSignInHelperProcess> process;
        return process;
    }

    ~WebSignInHelperProcess() override {
        if (m_process) {
            m_process->disconnect(this);
            // It ends by itself once its input closes; a helper stuck in the web engine is stopped.
            m_process->closeWriteChannel();
            if (!m_process->waitForFinished(3000)) {
                m_process->kill();
                m_process->waitForFinished(1000);
            }
        }
    }

    QString helperPath;
    QStringList ownSchemes;

    qint64 processId() const { return m_process ? m_process->processId() : 0; }

    void add(HelperWebSignInWindow *window) { m_windows.insert(window->m_id, window); }

    void remove(qint64 id) {
        m_windows.remove(id);
        if (m_opened.remove(id)) {
            write({{QStringLiteral("kind"), webSignIn::release}, {QStringLiteral("window"), id}});
        }
    }

    // Starts the helper when none runs, and makes the window there before its first message.
    void send(qint64 id, QCborMap message) {
        if (!m_process) {
            start();
        }
        if (!m_opened.contains(id)) {
            m_opened.insert(id);
            write({{QStringLiteral("kind"), webSignIn::open}, {QStringLiteral("window"), id}});
        }
        message.insert(QStringLiteral("window"), id);
        write(message);
    }

private:
    explicit WebSignInHelperProcess(QObject *parent) : QObject(parent) {}

    void start() {
        m_reader = {};
        m_opened.clear();
        m_process = new QProcess(this);
        // Its messages come on its output; what it logs goes where the program's own log output goes.
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("--display-name"), QGuiApplication::applicationDisplayName()};
        for (const QString &scheme : std::as_const(ownSchemes)) {
            arguments << QStringLiteral("--scheme") << scheme;
        }
        connect(m_process, &QProcess::readyReadStandardOutput, this, &WebSignInHelperProcess::read);
        connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                ended(m_process->errorString());
            }
        });
        connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            ended(status == QProcess::CrashExit ? QStringLiteral("it crashed")
                                                : QStringLiteral("it ended with status %1").arg(code));
        });
        m_process->start(helperPath, arguments);
    }

    void write(const QCborMap &message) {
        if (m_process) {
            m_process->write(webSignIn::frame(message));
        }
    }

    void read() {
        m_reader.append(m_process->readAllStandardOutput());
        while (m_process) {
            const std::optional<QCborMap> message = m_reader.next();
            if (!message) {
                break;
            }
            handle(*message);
        }
        if (m_process && m_reader.isBroken()) {
            m_process->kill();
        }
    }

    void handle(const QCborMap &message) {
        const QString kind = message.value(QStringLiteral("kind")).toString();
        const QPointer<HelperWebSignInWindow> window =
            m_windows.value(message.value(QStringLiteral("window")).toInteger());
        if (kind == webSignIn::navigate) {
            const WebSignInWindow::Navigation navigation{
                .url = QUrl(message.value(QStringLiteral("url")).toString(), QUrl::StrictMode),
                .isRedirect = message.value(QStringLiteral("redirect")).toBool(),
                .isMainFrame = message.value(QStringLiteral("mainFrame")).toBool(true)};
            const qint64 request = message.value(QStringLiteral("request")).toInteger();
            // A window that is gone has nothing left to load.
            const bool allow = window && window->decide(navigation) == WebSignInWindow::Policy::allow;
            write({{QStringLiteral("kind"), webSignIn::decision},
                   {QStringLiteral("request"), request},
                   {QStringLiteral("allow"), allow}});
        } else if (kind == webSignIn::closedByUser && window) {
            window->m_open = false;
            emit window->closedByUser();
        } else if (kind == webSignIn::loadFailed && window) {
            emit window->loadFailed(message.value(QStringLiteral("description")).toString(),
                                    message.value(QStringLiteral("cancelled")).toBool());
        }
    }

    void ended(const QString &reason) {
        if (!m_process) {
            return;
        }
        logError(QStringLiteral("The web sign-in helper ended: ") + reason);
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
        m_opened.clear();
        const QList<QPointer<HelperWebSignInWindow>> windows = m_windows.values();
        for (const QPointer<HelperWebSignInWindow> &window : windows) {
            if (window) {
                window->helperEnded(reason);
            }
        }
    }

    QProcess *m_process = nullptr;
    webSignIn::MessageReader m_reader;
    QHash<qint64, QPointer<HelperWebSignInWindow>> m_windows;
    // The windows made in the running helper.
    QSet<qint64> m_opened;
};

namespace {

qint64 nextWindowId() {
    static qint64 id = 0;
    return ++id;
}

} // namespace

HelperWebSignInWindow::HelperWebSignInWindow() : m_id(nextWindowId()) {
    WebSignInHelperProcess::shared().add(this);
}

HelperWebSignInWindow::~HelperWebSignInWindow() {
    if (WebSignInHelperProcess *process = WebSignInHelperProcess::instance()) {
        process->remove(m_id);
    }
}

void HelperWebSignInWindow::install(const QString &helperPath, const QStringList &ownSchemes) {
    WebSignInHelperProcess &process = WebSignInHelperProcess::shared();
    process.helperPath = helperPath;
    process.ownSchemes = ownSchemes;
    setFactory([] { return std::make_unique<HelperWebSignInWindow>(); });
}

qint64 HelperWebSignInWindow::helperProcessId() {
    const WebSignInHelperProcess *process = WebSignInHelperProcess::instance();
    return process ? process->processId() : 0;
}

void HelperWebSignInWindow::send(QLatin1StringView kind, QCborMap message) {
    message.insert(QStringLiteral("kind"), kind);
    WebSignInHelperProcess::shared().send(m_id, std::move(message));
}

void HelperWebSignInWindow::show(const Style &style) {
    m_open = true;
    send(webSignIn::show, {{QStringLiteral("title"), style.title},
                           {QStringLiteral("width"), style.size.width()},
                           {QStringLiteral("height"), style.size.height()},
                           {QStringLiteral("resizable"), style.resizable},
                           {QStringLiteral("icon"), windowIconPng()}});
}

void HelperWebSignInWindow::load(const QUrl &url) {
    send(webSignIn::load, {{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}});
}

void HelperWebSignInWindow::post(const QUrl &url, const QByteArray &form) {
    send(webSignIn::post, {{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}, {QStringLiteral("form"), form}});
}

void HelperWebSignInWindow::setHtml(const QString &html) {
    send(webSignIn::setHtml, {{QStringLiteral("html"), html}});
}

void HelperWebSignInWindow::close() {
    if (m_open) {
        m_open = false;
        send(webSignIn::close);
    }
}

QCoro::Task<> HelperWebSignInWindow::clearAllWebsiteData() {
    // The helper takes its messages in order: the pages this window loads next see the cleared data.
    send(webSignIn::clearWebsiteData);
    co_return;
}

void HelperWebSignInWindow::helperEnded(const QString &reason) {
    if (m_open) {
        m_open = false;
        // The window went with the helper, and the flow that shows it says why: a helper that cannot run (the web
        // engine refuses root with its sandbox on) must not look like a sign-in the user cancelled. On the next
        // turn, since the helper's end may be reported inside one of this window's calls.
        QMetaObject::invokeMethod(
            this, [this, reason] { emit failed(reason); }, Qt::QueuedConnection);
    }
}

} // namespace hv
