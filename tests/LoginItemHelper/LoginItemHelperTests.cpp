#include "Platform/LoginItem.h"
#include "TestPaths.h"
#include "support/MainLoopWaits.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int generousMs = 30000;

QString socketIn(const QString &folder, const QString &identifier) {
    return folder + u'/' + identifier + u'-' + QString::number(getuid()) + QStringLiteral(".socket");
}

// The helper as the desktop starts it, from a folder of its own beside a stand-in of the application that
// records each start, with a runtime folder of its own.
class LoginItemHelper : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(programs()));
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(HV_LOGIN_ITEM_HELPER), helperPath()));
        QFile application(programs() + QStringLiteral("/Hourvane_Desktop"));
        ASSERT_TRUE(application.open(QIODevice::WriteOnly));
        application.write("#!/bin/sh\necho started >> \"$HV_TEST_STARTS\"\n");
        application.close();
        application.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override {
        if (m_helper.state() != QProcess::NotRunning) {
            m_helper.kill();
            m_helper.waitForFinished(generousMs);
        }
    }

    QString programs() const { return m_root.path() + QStringLiteral("/bin"); }
    QString runtime() const { return m_root.path() + QStringLiteral("/runtime"); }
    QString helperPath() const { return programs() + QStringLiteral("/HourvaneDesktopHelperSA"); }
    QString startsFile() const { return m_root.path() + QStringLiteral("/starts"); }
    QString sharedTemporary() const { return m_root.path() + QStringLiteral("/tmp"); }

    int applicationStarts() const {
        QFile file(startsFile());
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    // With no runtime folder of its own given, the helper finds none (the desktop's is someone else's) and looks in
    // the shared temporary folder of the test's.
    void startHelper(const QString &program = {}, bool withRuntimeFolder = true) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (withRuntimeFolder) {
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        } else {
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            environment.insert(QStringLiteral("TMPDIR"), sharedTemporary());
        }
        environment.insert(QStringLiteral("HV_TEST_STARTS"), startsFile());
        m_helper.setProcessEnvironment(environment);
        m_helper.setProcessChannelMode(QProcess::ForwardedChannels);
        m_helper.start(program.isEmpty() ? helperPath() : program, {});
        ASSERT_TRUE(m_helper.waitForStarted(generousMs));
    }

    // The session ends: the helper quits cleanly on SIGTERM.
    void expectHelperStillRunsAndEndsOnTermination() {
        EXPECT_EQ(m_helper.state(), QProcess::Running);
        m_helper.terminate();
        ASSERT_TRUE(m_helper.waitForFinished(generousMs));
        EXPECT_EQ(m_helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_helper.exitCode(), 0);
    }

    QTemporaryDir m_root;
    QProcess m_helper;
};

TEST_F(LoginItemHelper, WithTheApplicationRunningNothingIsStartedAndTheApplicationReceivesNothing) {
    QLocalServer application;
    ASSERT_TRUE(application.listen(socketIn(runtime(), QStringLiteral(HV_APPLICATION_IDENTIFIER))));
    startHelper();

    ASSERT_TRUE(application.waitForNewConnection(generousMs));
    QLocalSocket *probe = application.nextPendingConnection();
    ASSERT_NE(probe, nullptr);
    // The probe ends the connection without writing: the application has nothing to act on.
    if (probe->state() == QLocalSocket::ConnectedState) {
        QSignalSpy closed(probe, &QLocalSocket::disconnected);
        EXPECT_TRUE(closed.wait(generousMs));
    }
    EXPECT_EQ(probe->readAll(), QByteArray());

    EXPECT_EQ(applicationStarts(), 0);
    expectHelperStillRunsAndEndsOnTermination();
    EXPECT_EQ(applicationStarts(), 0);
}

// Each case: the sockets present in the runtime folder; the application is started once in each.
class LoginItemHelperWithoutApplication : public LoginItemHelper, public ::testing::WithParamInterface<const char *> {};

TEST_P(LoginItemHelperWithoutApplication, TheApplicationIsStartedOnce) {
    QLocalServer other;
    const QString identifier = QString::fromUtf8(GetParam());
    if (!identifier.isEmpty()) {
        ASSERT_TRUE(other.listen(socketIn(runtime(), identifier)));
    }
    startHelper();

    ASSERT_TRUE(hv::test::spinUntil([this] { return applicationStarts() >= 1; }, generousMs));
    expectHelperStillRunsAndEndsOnTermination();
    EXPECT_EQ(applicationStarts(), 1);
}

INSTANTIATE_TEST_SUITE_P(, LoginItemHelperWithoutApplication,
                         ::testing::Values("", HV_HELPER_IDENTIFIER, HV_APPLICATION_IDENTIFIER "Helper2"),
                         [](const auto &info) {
                             return info.index == 0   ? std::string("NoSocket")
                                    : info.index == 1 ? std::string("OnlyTheHelpersOwnSocket")
                                                      : std::string("ASocketThatOnlyBeginsWithTheName");
                         });

// The application's socket where someone else may have put it is no sign that the application runs: a folder that
// others may enter, or a server of another user. Each case: what stands where the application would listen; the
// application is started once.
enum class ForeignSocket { inAnOpenFolder, ofAnotherUser };

class LoginItemHelperWithForeignSocket : public LoginItemHelper, public ::testing::WithParamInterface<ForeignSocket> {};

TEST_P(LoginItemHelperWithForeignSocket, TheApplicationIsStartedOnce) {
    const QString identifier = QStringLiteral(HV_APPLICATION_IDENTIFIER);
    QLocalServer listening;
    QProcess otherUser;
    if (GetParam() == ForeignSocket::inAnOpenFolder) {
        // In the shared temporary folder, where anyone may make the folders first and leave them open: the
        // runtime folder Qt would take there, and the application's own folder with a server in it.
        const QString own = identifier + u'-' + QString::number(getuid());
        for (const QString &folder :
             {sharedTemporary() + QStringLiteral("/runtime-") + QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name),
              sharedTemporary() + u'/' + own}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther));
        }
        ASSERT_TRUE(listening.listen(socketIn(sharedTemporary() + u'/' + own, identifier)));
        startHelper({}, false);
    } else {
        if (::getuid() != 0) {
            GTEST_SKIP() << "a server of another user needs root to start";
        }
        // Bound by root in the private runtime folder, listening as nobody.
        otherUser.start(QStringLiteral(HV_FOREIGN_LISTENER_PROBE), {socketIn(runtime(), identifier), "nobody"});
        ASSERT_TRUE(otherUser.waitForReadyRead(generousMs));
        ASSERT_EQ(otherUser.readLine().trimmed(), "listening");
        startHelper();
    }

    ASSERT_TRUE(hv::test::spinUntil([this] { return applicationStarts() >= 1; }, generousMs));
    expectHelperStillRunsAndEndsOnTermination();
    EXPECT_EQ(applicationStarts(), 1);
    if (otherUser.state() != QProcess::NotRunning) {
        // It heard nothing: the helper wrote nothing to a stranger.
        ASSERT_TRUE(otherUser.waitForFinished(generousMs));
        EXPECT_EQ(otherUser.readAll().trimmed(), "received 0");
    }
}

INSTANTIATE_TEST_SUITE_P(, LoginItemHelperWithForeignSocket,
                         ::testing::Values(ForeignSocket::inAnOpenFolder, ForeignSocket::ofAnotherUser),
                         [](const auto &info) {
                             return info.param == ForeignSocket::inAnOpenFolder ? std::string("InAnOpenFolder")
                                                                                : std::string("OfAnotherUser");
                         });

// A socket file left by an application that ended answers nobody: the application is started.
TEST_F(LoginItemHelper, ASocketLeftByAnApplicationThatEndedStartsIt) {
    QFile stale(socketIn(runtime(), QStringLiteral(HV_APPLICATION_IDENTIFIER)));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    startHelper();

    ASSERT_TRUE(hv::test::spinUntil([this] { return applicationStarts() >= 1; }, generousMs));
    expectHelperStillRunsAndEndsOnTermination();
}

// The autostart entry that the preferences write starts this program, which starts the application.
TEST_F(LoginItemHelper, TheAutostartEntrysCommandStartsTheHelper) {
    const std::optional<QByteArray> entry = hv::LoginItem::entryContents(helperPath());
    ASSERT_TRUE(entry);
    QString exec;
    for (const QByteArray &line : entry->split('\n')) {
        if (line.startsWith("Exec=")) {
            exec = QString::fromUtf8(line.mid(5));
        }
    }
    const QStringList command = QProcess::splitCommand(exec);
    ASSERT_EQ(command.size(), 1) << exec.toStdString();
    EXPECT_EQ(command.first(), helperPath());
    startHelper(command.first());

    ASSERT_TRUE(hv::test::spinUntil([this] { return applicationStarts() >= 1; }, generousMs));
    expectHelperStillRunsAndEndsOnTermination();
}

} // namespace
