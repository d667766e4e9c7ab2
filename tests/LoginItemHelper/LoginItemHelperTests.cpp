#include "Platform/LoginItem.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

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

    int applicationStarts() const {
        QFile file(startsFile());
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    void startHelper(const QString &program = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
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

    QTRY_COMPARE_WITH_TIMEOUT(applicationStarts(), 1, generousMs);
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

// A socket file left by an application that ended answers nobody: the application is started.
TEST_F(LoginItemHelper, ASocketLeftByAnApplicationThatEndedStartsIt) {
    QFile stale(socketIn(runtime(), QStringLiteral(HV_APPLICATION_IDENTIFIER)));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    startHelper();

    QTRY_COMPARE_WITH_TIMEOUT(applicationStarts(), 1, generousMs);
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

    QTRY_COMPARE_WITH_TIMEOUT(applicationStarts(), 1, generousMs);
    expectHelperStillRunsAndEndsOnTermination();
}

} // namespace
