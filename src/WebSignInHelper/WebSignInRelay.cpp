#include "WebSignInRelay.h"

#include "Platform/WebEngine/WebEngineSignInWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace hv {

namespace {

// A program that does not answer a navigation in this time is taken to refuse it.
constexpr int decisionTimeoutMs = 30000;

QString text(const QCborMap &message, const char *key) {
    return message.value(QLatin1StringView(key)).toString();
}

} // namespace

WebSignInRelay::WebSignInRelay(int input, int output, QObject *parent)
    : QObject(parent), m_input(input), m_output(output), m_notifier(input, QSocketNotifier::Read) {
    fcntl(m_input, F_SETFL, fcntl(m_input, F_GETFL) | O_NONBLOCK);
    connect(&m_notifier, &QSocketNotifier::activated, this, &WebSignInRelay::readAvailable);
}

WebSignInRelay::~WebSignInRelay() = default;

void WebSignInRelay::readAvailable() {
    if (!readSome()) {
        end();
    }
    handleQueued();
}

bool WebSignInRelay::readSome() {
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(m_input, buffer, sizeof buffer);
        if (count > 0) {
            m_reader.append(QByteArray(buffer, count));
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void WebSignInRelay::handleQueued() {
    for (;;) {
        while (std::optional<QCborMap> next = m_reader.next()) {
            m_queued.append(*next);
        }
        if (m_reader.isBroken()) {
            std::fprintf(stderr, "The program's messages to the web sign-in helper are broken.\n");
            end();
        }
        if (m_queued.isEmpty() || m_ended) {
            return;
        }
        handle(m_queued.takeFirst());
    }
}

void WebSignInRelay::handle(const QCborMap &message) {
    const QString kind = text(message, "kind");
    const qint64 id = message.value(QLatin1StringView("window")).toInteger();
    if (kind == webSignIn::open) {
        auto window = std::make_unique<WebEngineSignInWindow>();
        window->navigationPolicy = [this, id](const WebSignInWindow::Navigation &navigation) {
            return decide(id, navigation);
        };
        connect(window.get(), &WebSignInWindow::closedByUser, this, [this, id] {
            write({{QStringLiteral("kind"), webSignIn::closedByUser}, {QStringLiteral("window"), id}});
        });
        connect(window.get(), &WebSignInWindow::loadFailed, this,
                [this, id](const QString &description, bool cancelled) {
                    write({{QStringLiteral("kind"), webSignIn::loadFailed},
                           {QStringLiteral("window"), id},
                           {QStringLiteral("description"), description},
                           {QStringLiteral("cancelled"), cancelled}});
                });
        m_windows[id] = std::move(window);
        return;
    }
    const auto found = m_windows.find(id);
    if (found == m_windows.end()) {
        return;
    }
    WebEngineSignInWindow &window = *found->second;
    if (kind == webSignIn::show) {
        QPixmap icon;
        if (icon.loadFromData(message.value(QLatin1StringView("icon")).toByteArray(), "PNG")) {
            QApplication::setWindowIcon(QIcon(icon));
        }
        window.show({.title = text(message, "title"),
                     .size = QSize(int(message.value(QLatin1StringView("width")).toInteger()),
                                   int(message.value(QLatin1StringView("height")).toInteger())),
                     .resizable = message.value(QLatin1StringView("resizable")).toBool()});
    } else if (kind == webSignIn::load) {
        window.load(QUrl(text(message, "url"), QUrl::StrictMode));
    } else if (kind == webSignIn::post) {
        window.post(QUrl(text(message, "url"), QUrl::StrictMode),
                    message.value(QLatin1StringView("form")).toByteArray());
    } else if (kind == webSignIn::setHtml) {
        window.setHtml(text(message, "html"));
    } else if (kind == webSignIn::close) {
        window.close();
    } else if (kind == webSignIn::clearWebsiteData) {
        QCoro::connect(window.clearAllWebsiteData(), this, [] {});
    } else if (kind == webSignIn::release) {
        m_windows.erase(found);
    }
}

WebSignInWindow::Policy WebSignInRelay::decide(qint64 window, const WebSignInWindow::Navigation &navigation) {
    if (m_ended) {
        return WebSignInWindow::Policy::cancel;
    }
    const qint64 request = ++m_lastRequest;
    write({{QStringLiteral("kind"), webSignIn::navigate},
           {QStringLiteral("window"), window},
           {QStringLiteral("request"), request},
           {QStringLiteral("url"), navigation.url.toString(QUrl::FullyEncoded)},
           {QStringLiteral("redirect"), navigation.isRedirect},
           {QStringLiteral("mainFrame"), navigation.isMainFrame}});
    // What arrives before the decision is handled after it, in its order, once the web engine has its answer.
    QTimer::singleShot(0, this, &WebSignInRelay::handleQueued);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        while (std::optional<QCborMap> next = m_reader.next()) {
            if (text(*next, "kind") == webSignIn::decision &&
                next->value(QLatin1StringView("request")).toInteger() == request) {
                return next->value(QLatin1StringView("allow")).toBool() ? WebSignInWindow::Policy::allow
                                                                        : WebSignInWindow::Policy::cancel;
            }
            m_queued.append(*next);
        }
        const qint64 left = decisionTimeoutMs - waited.elapsed();
        if (m_reader.isBroken() || left <= 0) {
            std::fprintf(stderr, "The program did not decide a navigation of a web sign-in.\n");
            return WebSignInWindow::Policy::cancel;
        }
        pollfd fd{.fd = m_input, .events = POLLIN, .revents = 0};
        if (::poll(&fd, 1, int(left)) < 0 && errno != EINTR) {
            return WebSignInWindow::Policy::cancel;
        }
        if (!readSome()) {
            QTimer::singleShot(0, this, &WebSignInRelay::end);
            return WebSignInWindow::Policy::cancel;
        }
    }
}

void WebSignInRelay::write(const QCborMap &message) {
    if (m_ended) {
        return;
    }
    const QByteArray bytes = webSignIn::frame(message);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(m_output, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            end();
            return;
        }
        written += count;
    }
}

void WebSignInRelay::end() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_notifier.setEnabled(false);
    emit ended();
}

} // namespace hv
