#pragma once

#include "Scenes/RecordingAlerts.h"
#include "Scenes/_Components/ControlsTestSupport.h"
#include "Services/RunningEntryFixture.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "Scenes/TimerBar/TimeTrackerRunningButton.h"
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionDropdownView.h"
#include "Scenes/TimerBar/TimeTrackerRunningProjectButton.h"
#include "Scenes/TimerBar/TimeTrackerRunningView.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"

#include <QLabel>
#include <QUrlQuery>

namespace hv::test {

// A signed-in session on virtual time with the real running-entry manager, and the timer bar as the main screen
// makes it: over a store of the screen's, with the screen's popover item, compact flag and list reload
// recorded here.
class TimerBarTest : public RunningEntryTest {
protected:
    using Bar = TimeTrackerRunningView;
    using Mode = TimeTrackerRunningMode;
    using Role = TimeTrackerRunningStateButton::Role;

    void SetUp() override {
        RunningEntryTest::SetUp();
        setDarkTheme(false);
        AlertService::shared().setPresenter(&alerts);
        provider->services().updateTimerMenuItems = [this] { ++menuUpdates; };
        container = std::make_unique<Bar::StoreContainer>(*provider);
        window = std::make_unique<QWidget>();
        window->resize(560, 140);
        layout = new QVBoxLayout(window.get());
    }

    void TearDown() override {
        window.reset();
        container.reset();
        AlertService::shared().setPresenter(nullptr);
        RunningEntryTest::TearDown();
    }

    Bar::Store &store() { return container->store(); }

    Bar *makeBar(bool forceTimer = false, bool breaks = true) {
        bar = new Bar(
            *provider, store(), Binding<std::optional<Bar::PopoverEntryItem>>::to(popover),
            Binding<bool>::to(isCompact), true, forceTimer, breaks, [] {}, [this] { ++reloads; }, window.get());
        layout->addWidget(bar);
        layout->addStretch(1);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        return bar;
    }

    // An entry running on the service and in the manager, started the given seconds ago.
    TimeEntry startRunning(qint64 secondsAgo = 60, const QString &description = QStringLiteral("Work")) {
        const TimeEntry started = await(manager->start(timerEntry(secondsAgo, description)));
        store().refreshState();
        return started;
    }

    // Spins until the condition holds, moving the virtual time on by small steps meanwhile, so that sleeps and
    // timers on it end too.
    bool settle(const std::function<bool()> &condition, double step = 0) {
        return spinUntil(
            [&] {
                if (step > 0) {
                    time.advance(step);
                }
                return condition();
            },
            10000);
    }

    // Types the text into the description field as the user does, then lets the typing pause pass.
    void type(const QString &text) {
        HourvaneBaseTextField *field = bar->descriptionField()->field();
        field->setFocus();
        field->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(field, text);
        }
        time.advance(HourvaneDropdown::searchDebounceInterval);
    }

    QStringList rowLabels() const {
        QStringList labels;
        for (const auto &item : bar->descriptionField()->dropdown()->controller()->items()) {
            labels << item.rowConfig()->label().plainText();
        }
        return labels;
    }

    // The service's created entries, as the requests carried them.
    QList<QJsonObject> createdEntries() const {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request :
             service.requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/full"))) {
            if (request.method == "POST") {
                bodies.append(request.jsonBody());
            }
        }
        return bodies;
    }

    ChosenButtonAlerts alerts;
    std::unique_ptr<Bar::StoreContainer> container;
    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
    Bar *bar = nullptr;
    std::optional<Bar::PopoverEntryItem> popover;
    bool isCompact = false;
    int reloads = 0;
    int menuUpdates = 0;
};

} // namespace hv::test
