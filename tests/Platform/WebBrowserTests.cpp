#include "Platform/WebBrowser.h"

#include "support/MainLoopWaits.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace hv::test {
namespace {

const QUrl
    tokenAddress(QStringLiteral("https://app.example.test/settings/profile?exchangeToken=SECRET-42#t=SECRET-43"));

// A folder that stands for PATH while a test runs, with an opener of our making in it or none.
class Opener {
public:
    Opener() : m_oldPath(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(m_folder.path())); }
    ~Opener() { qputenv("PATH", m_oldPath); }
    Opener(const Opener &) = delete;
    Opener &operator=(const Opener &) = delete;

    // An xdg-open that prints the address on both outputs, as the desktop's does when it finds no browser, and
    // ends with the code.
    void install(int exitCode) const {
        QFile script(m_folder.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"opening $1\"\necho \"xdg-open: no method available for "
                                    "opening '$1'\" >&2\nexit %1\n")
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_oldPath;
};

// What this process writes on its own outputs while the action runs.
QByteArray terminalOutputOf(const std::function<void()> &action) {
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath("terminal"));
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
    const int out = ::dup(STDOUT_FILENO);
    const int err = ::dup(STDERR_FILENO);
    ::dup2(file, STDOUT_FILENO);
    ::dup2(file, STDERR_FILENO);
    action();
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::close(out);
    ::close(err);
    ::close(file);
    QFile written(folder.filePath("terminal"));
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray("unreadable");
}

TEST(WebBrowser, AnAddressNoBrowserTakesIsReportedWithoutItsTokenAndNothingReachesTheTerminal) {
    const struct {
        const char *name;
        std::optional<int> exitCode; // no opener at all without one
        bool reported;
    } cases[] = {
        {"no browser", 3, true}, {"opener failed", 4, true}, {"no opener", std::nullopt, true}, {"opened", 0, false}};
    for (const auto &c : cases) {
        const Opener opener;
        if (c.exitCode) {
            opener.install(*c.exitCode);
        }
        QStringList reported;
        WebBrowser browser([&reported](const QString &shown) { reported << shown; });
        browser.install();
        bool settled = false;
        const QByteArray terminal = terminalOutputOf([&] {
            QDesktopServices::openUrl(tokenAddress);
            // The opener's end settles it; nothing else tells of the one that opened.
            settled = spinUntil([&] {
                const QList<QProcess *> openers = browser.findChildren<QProcess *>();
                return !reported.isEmpty() || std::all_of(openers.begin(), openers.end(), [](const QProcess *p) {
                    return p->state() == QProcess::NotRunning;
                });
            });
        });
        EXPECT_TRUE(settled) << c.name;
        EXPECT_FALSE(terminal.contains("SECRET")) << c.name << ": " << terminal.toStdString();
        EXPECT_EQ(reported, c.reported ? QStringList{"https://app.example.test/settings/profile"} : QStringList())
            << c.name;
    }
}

} // namespace
} // namespace hv::test
