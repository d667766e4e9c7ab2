#pragma once

#include "ControlsTestSupport.h"
#include "Services/RunningEntryFixture.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Platform/IdleTime.h"
#include "Platform/InputActivityMonitor.h"
#include "Scenes/Preferences/Timer/PreferencesMinutesField.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/VersionedTextField.h"
#include "Services/IdleTimeManager.h"
#include "Services/RemindersManager.h"
#include "support/ScopedEnvironment.h"

#include <QAbstractButton>

namespace hv::test {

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
