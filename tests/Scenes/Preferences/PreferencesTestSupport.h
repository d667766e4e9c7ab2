#pragma once

#include "Scenes/Shell/AppDelegateTestSupport.h"
#include "Scenes/_Components/ControlsTestSupport.h"
#include "Services/RunningEntryFixture.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/DurationStatusFormat.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Platform/IdleTime.h"
#include "Platform/InputActivityMonitor.h"
#include "Platform/LoginItem.h"
#include "Scenes/Preferences/General/PreferencesGeneralShortcutSection.h"
#include "Scenes/Preferences/General/PreferencesGeneralView.h"
#include "Scenes/Preferences/PreferencesViewController.h"
#include "Scenes/Preferences/PreferencesWindowController.h"
#include "Scenes/Preferences/Timer/PreferencesMinutesField.h"
#include "Scenes/Shell/ScreenMakers.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/VersionedTextField.h"
#include "Services/IdleTimeManager.h"
#include "Services/RemindersManager.h"
#include "support/ScopedEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace hv::test {

// The tabs of the window with plain pages standing in for the Timer and Auto Tracker tabs, so that the window's
// behaviour across tabs shows without them.
inline QList<PreferencesTab> tabsWithStandIns() {
    QList<PreferencesTab> tabs = preferencesTabs(applicationPreferencesShell());
    const auto page = [](const char *name) {
        return [name](DataProvider &, GlobalSettings::AppType) {
            auto *view = new QLabel(QString::fromLatin1(name));
            view->setAlignment(Qt::AlignCenter);
            view->setFixedSize(PreferencesViewController::windowWidth, 200);
            return view;
        };
    };
    // A stand-in only where the build's table has no tab of its own.
    const auto addMissing = [&tabs](PreferencesTab tab) {
        if (std::none_of(tabs.cbegin(), tabs.cend(), [&](const PreferencesTab &t) { return t.tab == tab.tab; })) {
            tabs.append(std::move(tab));
        }
    };
    addMissing({Preferences::timer, QStringLiteral("Timer"), QStringLiteral("timer"), false, page("Timer")});
    addMissing({Preferences::autotracker, QStringLiteral("Auto Tracker"),
                QStringLiteral("menubar.dock.rectangle.badge.record"), true, page("Auto Tracker")});
    return tabs;
}

// A key press as the X server reports it: the key, its modifiers and its X key code.
inline void pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers, quint32 keyCode,
                     const QString &text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, keyCode, 0, 0, text);
    QApplication::sendEvent(target, &event);
}

// The whole application, launched to sign-in, with a preferences window of the fixture's provider.
class PreferencesTest : public AppDelegateTest {
protected:
    using Shortcut = PreferencesGeneralShortcutSection::Shortcut;

    void SetUp() override {
        AppDelegateTest::SetUp();
        QFile::remove(LoginItem::entryPath());
    }

    void TearDown() override {
        preferences.reset();
        QFile::remove(LoginItem::entryPath());
        AppDelegateTest::TearDown();
    }

    PreferencesWindowController &open(GlobalSettings::AppType appType = GlobalSettings::AppType::Standalone,
                                      QList<PreferencesTab> tabs = tabsWithStandIns()) {
        preferences = std::make_unique<PreferencesWindowController>(*provider, appType, std::move(tabs));
        preferences->window()->show();
        return *preferences;
    }

    PreferencesGeneralView &general() const {
        return *static_cast<PreferencesGeneralView *>(preferences->viewController()->view(Preferences::general));
    }
    QAbstractButton *toggle(const char *title) const { return general().row(QString::fromUtf8(title))->toggle(); }
    PreferencesGeneralShortcutSection &shortcuts() const { return *general().shortcutSection(); }
    QWidget *preferencesWindow() const { return preferences->window(); }

    std::unique_ptr<PreferencesWindowController> preferences;
};

// A signed-in session on virtual time, in Berlin, with the application's
// preferences, the idle time and the input of the test's own, and a window for the tab under test.
class PreferencesTabTest : public RunningEntryTest {
protected:
    void SetUp() override {
        RunningEntryTest::SetUp();
        setSleepScale(controlsSleepScale);
        setDarkTheme(false);
        forgetPreferences();
        IdleTime::setInstance(&idle);
        InputActivityMonitor::setInstance(&input);
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
    }

    void TearDown() override {
        window.reset();
        RunningEntryTest::TearDown();
        InputActivityMonitor::setInstance(nullptr);
        IdleTime::setInstance(nullptr);
        forgetPreferences();
        setSleepScale(1.0);
    }

    static void forgetPreferences() {
        UserDefaults::shared().removePersistentDomain();
        AppSharedData::forgetValuesForTesting();
        setDarkTheme(false);
    }

    template <typename Tab> Tab *show(Tab *tab) {
        layout->addWidget(tab);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        return tab;
    }

    // The workspace locked as a region without time tracking locks it.
    void lockWorkspace(bool locked) {
        provider->setIsSpecificRegion(locked);
        provider->setWasRegionalEverAllowed(!locked);
    }

    void setNumberFormat(NumberFormat format) {
        Workspace workspace = provider->workspace();
        workspace.settings.numberFormat = format;
        provider->setWorkspace(workspace);
    }

    // The text as the field hands it over after one edit.
    static void handOver(TextFieldWithStepper *field, const QString &text) {
        field->field()->setText(text);
        emit field->field()->textEdited(text);
    }

    // Types the text key by key into the emptied field, so every text on the way is handed over, then ends the
    // editing.
    static void typeKeys(TextFieldWithStepper *field, const QString &text) {
        VersionedTextField *input = field->field();
        input->setFocus();
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClicks(input, text);
        QTest::keyClick(input, Qt::Key_Return);
    }

    static void stepUp(TextFieldWithStepper *field) { emit field->stepper()->incremented(); }
    static void stepDown(TextFieldWithStepper *field) { emit field->stepper()->decremented(); }

    static void click(GroupBoxRow *switchRow) { QTest::mouseClick(switchRow->toggle(), Qt::LeftButton); }
    static bool isOn(const GroupBoxRow *switchRow) { return switchRow->toggle()->isChecked(); }
    static bool isShown(const QWidget *row) { return row->isVisible(); }

    ScopedTimeZone zone{"Europe/Berlin"};
    ManualIdleTime idle;
    ManualInputActivityMonitor input;
    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
};

} // namespace hv::test
