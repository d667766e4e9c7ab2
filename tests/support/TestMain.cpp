#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>

#include <cstdlib>

namespace {

// Work that a test cancels as it ends (its fixture destroys the owner of a timer, say) ends on the main loop's next
// turn, and deleteLater() needs a loop too. Each test ends with those turns, so such work unwinds and frees its
// coroutine frames, timers and connections before the process exits, where the leak checker would count them.
class SettleAfterEachTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo &) override {
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace

#ifdef HV_TEST_BEFORE_APPLICATION
// What a test program must do before the application exists (WebEngine learns the application's schemes).
void hvTestBeforeApplication();
#endif

// Every test process gets a home of its own, so no test reads or writes a real user's settings, store,
// keychain or log, and tests running side by side never see each other's files.
int main(int argc, char **argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/hourvane-test-XXXXXX"));
    if (!home.isValid()) {
        return 2;
    }
    const QByteArray root = home.path().toLocal8Bit();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No session bus from the host, neither by its address nor by the socket in the user's runtime folder:
    // tests that need D-Bus start their own.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = root + "/runtime";
    if (!QDir().mkpath(QString::fromLocal8Bit(runtime)) ||
        !QFile::setPermissions(QString::fromLocal8Bit(runtime),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        return 2;
    }
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);

#ifdef HV_TEST_BEFORE_APPLICATION
    hvTestBeforeApplication();
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SettleAfterEachTest());
    const int result = RUN_ALL_TESTS();
    // The application's loop ends as the program's does, so that what ends with it (the network transfer thread)
    // ends while the application is whole.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    return result;
}
