/*
 * Runs hv::resetHourvane against real folders and a real preferences file, with the program start,
 * the exit, the failure report and the sign-out replaced by fakes. The fakes append to one list,
 * calls, so a test can check order as well as events: sign-out first, then removal, a report if
 * something failed, the new start and, if that succeeds, the exit. The replacements are global to
 * the process, so TearDown takes them back; a test that wants a sign-out installs the controller
 * itself.
 */
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/ApplicationReset.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "support/CoroutineTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <filesystem>

namespace reset = hv::applicationReset;

namespace {

// An ASSERT in a helper leaves only the helper; the calling test goes on with the failure
// recorded.
void write(const QString &path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("contents");
}

void link(const QString &target, const QString &at) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(at).absolutePath()));
    ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
}

// Whether anything, a dangling link included, stands at the path.
bool present(const QString &path) {
    // symlink_status looks at the link itself, where QFile::exists would follow it and report a
    // dangling link as missing. A status that cannot be read differs from not_found, so it counts
    // as present.
    std::error_code error;
    return std::filesystem::symlink_status(QFile::encodeName(path).toStdString(), error).type() !=
           std::filesystem::file_type::not_found;
}

void removeAll(const QString &path) {
    std::error_code error;
    std::filesystem::remove_all(QFile::encodeName(path).toStdString(), error);
}

class FakeController : public hv::MainWindowControllerHooks {
public:
    explicit FakeController(QStringList &calls) : m_calls(calls) {}

    bool isMainState() const override { return true; }
    void logOut(bool) override { m_calls << "logOut without waiting"; }
    void updateAppIcon() override {}
    // Suspends between its two entries, so a reset that did not wait would remove the folders
    // first and the second entry would say so. The sleep can be cancelled through signOutTask.
    QCoro::Task<> logOutAndWait(bool deleteLocalData) override {
        m_calls << QStringLiteral("logOut %1").arg(deleteLocalData);
        co_await hv::sleep(signOutSeconds, signOutTask);
        m_calls << (present(watchedFolder) ? "signed out, folders still there" : "signed out, folders gone");
    }

    double signOutSeconds = 0.05;
    hv::TaskHandle signOutTask;
    QString watchedFolder;

private:
    QStringList &m_calls;
};

class ApplicationResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept because one test changes the variable. The paths below are worked out now, so
        // ownCache goes on naming the usual cache folder even in that test.
        savedCache = qgetenv("XDG_CACHE_HOME");
        data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        outside = QDir::homePath() + "/outside";
        ownData = data + "/norvo.HourvaneDesktop";
        ownCache = cache + "/norvo.HourvaneDesktop";
        for (const QString &folder : {ownData, data + "/Hourvane Desktop", ownCache, outside}) {
            removeAll(folder);
        }
        controller.watchedFolder = ownData;

        reset::setStartDetached([this](const QString &program, const QStringList &arguments) {
            calls << QStringLiteral("start %1 (%2)").arg(program, arguments.join(' '));
            return startSucceeds;
        });
        reset::setExit([this] { calls << "exit"; });
        reset::setFailureReporter([this](QStringList failures) -> QCoro::Task<> {
            calls << "report";
            reported << failures;
            // The pause between report and read shows whether the reset waits for the user:
            // without waiting, the start would be logged between the two.
            co_await hv::sleep(0.02);
            calls << "read";
        });
    }

    void TearDown() override {
        // A sign-out may still be sleeping after the timeout test. Cancelling it and turning the
        // loop lets it end while controller and calls still exist.
        controller.signOutTask.cancel();
        hv::test::spinFor(20);
        hv::MainWindowControllerHooks::uninstall(&controller);
        reset::setStartDetached({});
        reset::setExit({});
        reset::setFailureReporter({});
        hv::setSleepScale(1);
        qputenv("XDG_CACHE_HOME", savedCache);
        // Clears the folder that one test puts where the preferences file belongs; an ordinary
        // file there is left to the next line.
        QDir(hv::UserDefaults::shared().filePath()).removeRecursively();
        hv::UserDefaults::shared().removePersistentDomain();
    }

    QString relaunch() const { return QStringLiteral("start %1 ()").arg(QCoreApplication::applicationFilePath()); }

    QByteArray savedCache;
    QString data;
    QString cache;
    QString outside;
    QString ownData;
    QString ownCache;
    QStringList calls;
    QStringList reported;
    bool startSucceeds = true;
    // Must stay below calls, so the list outlives the controller that holds a reference to it.
    FakeController controller{calls};
};

} // namespace

TEST_F(ApplicationResetTest, RemovesOnlyTheApplicationsOwnFoldersAndPreferencesThenStartsAnew) {
    EXPECT_EQ(reset::folders(), QStringList({ownData, data + "/Hourvane Desktop", ownCache}));
    write(ownData + "/Logs/hourvane_log.log");
    write(ownData + "/Store/user.sqlite");
    write(data + "/Hourvane Desktop/old.txt");
    write(ownCache + "/images/avatar.png");
    // The first name only begins like one of the application's folders, so matching by prefix
    // would wrongly delete it.
    const QStringList kept{data + "/norvo.HourvaneDesktopHelper/state", data + "/other/file", cache + "/other/file",
                           QDir::homePath() + "/document.txt"};
    for (const QString &path : kept) {
        write(path);
    }
    hv::UserDefaults::shared().setBool(true, "shouldPresentInDock");
    hv::UserDefaults::shared().synchronize();
    ASSERT_TRUE(QFile::exists(hv::UserDefaults::shared().filePath()));

    hv::test::await(hv::resetHourvane());

    for (const QString &folder : reset::folders()) {
        EXPECT_FALSE(present(folder)) << folder.toStdString();
    }
    for (const QString &path : kept) {
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    EXPECT_FALSE(QFile::exists(hv::UserDefaults::shared().filePath()));
    EXPECT_EQ(hv::UserDefaults::shared().object("shouldPresentInDock"), std::nullopt);
    EXPECT_EQ(calls, QStringList({relaunch(), "exit"}));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(ApplicationResetTest, SymbolicLinksAreRemovedThemselvesAndNeverFollowed) {
    write(outside + "/linked folder/keep.txt");
    write(outside + "/shared/keep.txt");
    write(outside + "/file.txt");
    link(outside + "/linked folder", ownData);
    link(outside + "/shared", ownCache + "/shared");
    link(outside + "/file.txt", ownCache + "/file");
    // A link whose target never existed must go too; a check that follows links would take it for
    // already gone.
    link(outside + "/nowhere", data + "/Hourvane Desktop");

    hv::test::await(hv::resetHourvane());

    for (const QString &path : {ownData, ownCache, data + "/Hourvane Desktop"}) {
        EXPECT_FALSE(present(path)) << path.toStdString();
    }
    for (const char *path : {"/linked folder/keep.txt", "/shared/keep.txt", "/file.txt"}) {
        EXPECT_TRUE(QFile::exists(outside + path)) << path;
    }
    EXPECT_EQ(calls, QStringList({relaunch(), "exit"}));
}

TEST_F(ApplicationResetTest, TheSignOutFinishesBeforeAnythingIsRemovedAndASecondResetWaitsForNone) {
    write(ownData + "/Store/user.sqlite");
    hv::MainWindowControllerHooks::install(&controller);

    // The reset runs up to the sign-out's sleep before this call returns, so the second request
    // meets one in progress and ends without adding anything to calls.
    QCoro::Task<> first = hv::resetHourvane();
    hv::test::await(hv::resetHourvane()); // asked again while the first waits for the sign-out
    EXPECT_EQ(calls, QStringList({"logOut 1"}));
    hv::test::await(std::move(first));

    EXPECT_EQ(calls, QStringList({"logOut 1", "signed out, folders still there", relaunch(), "exit"}));
    EXPECT_FALSE(present(ownData));
}

TEST_F(ApplicationResetTest, ASignOutThatDoesNotFinishHoldsTheResetOnlyUntilTheTimeout) {
    hv::setSleepScale(0.01); // the timeout becomes 50 ms
    // Scaled by 0.01 this is 36 seconds, far beyond the 50 ms timeout, so only the timeout can let
    // the reset go on within the 5 second limit. The lower bound of 45 leaves room for timer
    // rounding.
    controller.signOutSeconds = 3600;
    write(ownData + "/Store/user.sqlite");
    hv::MainWindowControllerHooks::install(&controller);

    QElapsedTimer elapsed;
    elapsed.start();
    hv::test::await(hv::resetHourvane());

    EXPECT_GE(elapsed.elapsed(), 45);
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(calls, QStringList({"logOut 1", relaunch(), "exit"}));
    EXPECT_FALSE(present(ownData));
}

TEST_F(ApplicationResetTest, WhatCouldNotBeResetIsToldAndEveryOtherStepStillRuns) {
    // A cache folder that cannot be resolved, and a preferences file that cannot be deleted.
    const QString loop = QDir::homePath() + "/loop";
    QFile::remove(loop);
    // A link to itself can never be resolved, so looking for anything beneath it fails with an
    // error rather than as not found.
    link(loop, loop);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(loop));
    write(ownData + "/Store/user.sqlite");
    write(data + "/Hourvane Desktop/old.txt");
    // A folder in place of the file makes deleting it as a file fail.
    ASSERT_TRUE(QDir().mkpath(hv::UserDefaults::shared().filePath()));

    hv::test::await(hv::resetHourvane());

    EXPECT_EQ(reported, QStringList({"The folder " + loop + "/norvo.HourvaneDesktop could not be removed.",
                                     "The preferences could not be deleted."}));
    EXPECT_FALSE(present(ownData));
    EXPECT_FALSE(present(data + "/Hourvane Desktop"));
    // The user has read what failed before the program starts anew.
    EXPECT_EQ(calls, QStringList({"report", "read", relaunch(), "exit"}));
}

TEST_F(ApplicationResetTest, AProgramThatCannotStartAnewIsToldAndThisProcessGoesOn) {
    startSucceeds = false;
    write(ownData + "/Store/user.sqlite");

    hv::test::await(hv::resetHourvane());

    EXPECT_FALSE(present(ownData));
    // No exit follows the failed start, so the user keeps a running program although the folders
    // are already gone.
    EXPECT_EQ(calls, QStringList({relaunch(), "report", "read"}));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.first().contains("could not be started again")) << reported.first().toStdString();
}

TEST_F(ApplicationResetTest, WithoutAReporterOfItsOwnTheUserIsToldInAnAlert) {
    struct Presenter : hv::AlertPresenter {
        std::optional<int> runModal(const hv::Alert &alert) override {
            shown << alert;
            return 0;
        }
        QList<hv::Alert> shown;
    } presenter;
    hv::AlertService::shared().setPresenter(&presenter);
    reset::setFailureReporter({});
    startSucceeds = false;

    hv::test::await(hv::resetHourvane());
    // The presenter is local to this test, so the shared service must let go of it before it is
    // destroyed.
    hv::AlertService::shared().setPresenter(nullptr);

    ASSERT_EQ(presenter.shown.size(), 1);
    EXPECT_EQ(presenter.shown.first().title, "The reset is not complete");
    EXPECT_TRUE(presenter.shown.first().message.contains("could not be started again"));
}
