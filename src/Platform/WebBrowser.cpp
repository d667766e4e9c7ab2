/*
 * Hands web addresses to xdg-open and reports those it could not open. Once installed,
 * QDesktopServices calls open() for both schemes; each call runs a process of its own, with a flag
 * shared by its callbacks so that the outcome is settled once.
 */
#include "Platform/WebBrowser.h"

#include <QDesktopServices>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace hv {

namespace {

const QStringList handledSchemes{QStringLiteral("http"), QStringLiteral("https")};

} // namespace

WebBrowser::WebBrowser(NotOpened notOpened, QObject *parent) : QObject(parent), m_notOpened(std::move(notOpened)) {}

WebBrowser::~WebBrowser() {
    // An object that was never installed must not remove handlers that others have set.
    if (m_installed) {
        for (const QString &scheme : handledSchemes) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }
}

void WebBrowser::install() {
    for (const QString &scheme : handledSchemes) {
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    m_installed = true;
}

QString WebBrowser::shownAddress(const QUrl &url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toDisplayString();
}

void WebBrowser::open(const QUrl &url) {
    auto *process = new QProcess(this);
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Decided once: a failure, or the decision time passing, settles it.
    const auto decided = std::make_shared<bool>(false);
    // Keeps only the showable form of the address for the report.
    const auto fail = [this, decided, shown = shownAddress(url)] {
        if (!std::exchange(*decided, true) && m_notOpened) {
            m_notOpened(shown);
        }
    };
    // A process that fails to start emits no finished(), so it is reported and deleted here; a
    // crash is left to the handler below.
    connect(process, &QProcess::errorOccurred, this, [process, fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            fail();
            process->deleteLater();
        }
    });
    connect(process, &QProcess::finished, this, [process, fail, decided](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            fail();
        }
        *decided = true;
        process->deleteLater();
    });
    // An exit with code 3 after 2 seconds is reported, after 20 seconds it is not. The process as
    // context drops the timer if it goes first.
    QTimer::singleShot(decisionMs, process, [decided] { *decided = true; });
    process->start();
}

} // namespace hv
