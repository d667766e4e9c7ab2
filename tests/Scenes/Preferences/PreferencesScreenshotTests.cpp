#include "PreferencesTestSupport.h"
#include "Scenes/ScreenshotSupport.h"

namespace hv::test {
namespace {

// The preferences window as a person sees it, in the light theme for the parameter false and the dark for true.
class PreferencesScreenshots : public PreferencesTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        // The light pictures keep the fresh "System default" of a desktop in its light style.
        if (GetParam()) {
            setDarkTheme(true);
        }
    }
    void TearDown() override {
        setDarkTheme(false);
        PreferencesTest::TearDown();
    }

    void save(const QString &name) {
        QWidget *window = preferencesWindow();
        window->activateWindow();
        QCoreApplication::processEvents();
        QTest::qWait(30);
        saveScreenshot(window, name, GetParam());
    }
};

TEST_P(PreferencesScreenshots, FreshDefaults) {
    open();
    save(QStringLiteral("preferences-general-defaults"));
}

TEST_P(PreferencesScreenshots, TrayTimerInCompactFormat) {
    open();
    toggle("Show timer in status bar")->click();
    general().timerFormatChoice(DurationStatusFormat::compact)->click();
    toggle("Show project in status bar")->click();
    save(QStringLiteral("preferences-general-tray-timer"));
}

// Chosen in the window itself: the window and its tabs follow at once.
TEST_P(PreferencesScreenshots, DarkChosen) {
    open();
    general().themeChoice(PreferencesGeneralView::Theme::dark)->click();
    save(QStringLiteral("preferences-general-dark-chosen"));
}

TEST_P(PreferencesScreenshots, ShortcutRowsIdleListeningAndRecorded) {
    open();
    for (const Shortcut shortcut : {Shortcut::startStopTimer, Shortcut::showHideApp}) {
        shortcuts().toggle(shortcut)->click();
    }
    save(QStringLiteral("preferences-shortcuts-idle"));
    shortcuts().recorderButton(Shortcut::startStopTimer)->click();
    save(QStringLiteral("preferences-shortcuts-listening"));
    pressKey(preferencesWindow(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, 28);
    shortcuts().recorderButton(Shortcut::showHideApp)->click();
    pressKey(preferencesWindow(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier, 43);
    save(QStringLiteral("preferences-shortcuts-recorded"));
}

TEST_P(PreferencesScreenshots, ApplicationStoreEditionWithThreeTabs) {
    open(GlobalSettings::AppType::AppStore);
    save(QStringLiteral("preferences-app-store"));
}

INSTANTIATE_TEST_SUITE_P(Themes, PreferencesScreenshots, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace hv::test
