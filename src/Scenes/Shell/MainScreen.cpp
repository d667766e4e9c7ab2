/*
 * Builds the widgets of the main screen and the callbacks through which they act on the main
 * window controller. makeMainScreen hands the factories of mainScreenParts to a TimeTrackerView,
 * then gives it the window control. The bar and the header share state with the TimeTrackerStore
 * through pairs of getter and setter, and the store's signals tell them when to read it again.
 * Controller and screen are held by QPointer, so a callback that outlasts them does nothing or
 * returns an empty value. The timer bar needs the store that makeTimerBarStore made, since
 * makeTimerBar casts it back to its concrete type.
 */
#include "Scenes/Shell/MainScreen.h"

#include "Data/DataProvider.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/Settings/SettingsView.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/Shell/ScreenMakers.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerBannerView.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowDelegate.h"
#include "Scenes/TimeTracker/SessionDeviceLifecycleProvider.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Scenes/TimerBar/SplitSheet.h"
#include "Scenes/TimerBar/TimeTrackerRunningView.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QAbstractItemView>
#include <QPointer>

#include <memory>

namespace hv {

namespace {

// The screen's hold on the bar's store: the bar's own store, kept for the screen's life.
class RunningViewTimerBarStore final : public TimerBarStore {
public:
    explicit RunningViewTimerBarStore(DataProvider &provider) : m_container(provider) {}

    // Not part of TimerBarStore: makeTimerBar needs the concrete store to build the bar on, so
    // that bar and screen work on the same state.
    TimeTrackerRunningViewStore &store() const { return m_container.store(); }
    bool isDisabled() const override { return store().isDisabled(); }
    void setDisabled(bool disabled) override { store().setDisabled(disabled); }
    void refreshState() override { store().refreshState(); }

private:
    // Owns the store that the bar refers to, so this object has to outlive the bar built from it.
    TimeTrackerRunningViewStoreContainer m_container;
};

// The strip's shell over the application's main window controller.
class MainWindowBannerShell final : public TimeTrackerBannerView::Shell {
public:
    explicit MainWindowBannerShell(MainWindowController &controller) : m_controller(&controller) {}

    QCoro::Task<std::optional<AppUpdateType>> checkForAppUpdate() override;
    std::optional<int> daysSinceUpdateNeglected() override {
        // Without a controller the answer is nullopt, the same as having no number of days to
        // report.
        return m_controller ? m_controller->versioning().updateNeglectedDays() : std::nullopt;
    }
    void updateNow() override {
        if (m_controller) {
            m_controller->versioning().updateApp();
        }
    }
    void openAccountPreferences() override {
        if (m_controller) {
            m_controller->openPreferences(Preferences::account);
        }
    }

private:
    // Turns null when the controller is destroyed, which is why each method tests it first: the
    // banner that holds this shell may live longer.
    QPointer<MainWindowController> m_controller;
};

// The controller is read only before the first suspension. After the wait just the local result is
// touched, so the controller may go away in the meantime without this function reaching for it.
QCoro::Task<std::optional<AppUpdateType>> MainWindowBannerShell::checkForAppUpdate() {
    if (!m_controller) {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<AppUpdateType>> lookup = m_controller->versioning().fetchUpdateType();
    const std::optional<AppUpdateType> outcome = co_await std::move(lookup);
    co_return outcome;
}

// Keeps what a widget was given by pointer for as long as the widget lives.
template <typename T> class Keeper final : public QObject {
public:
    // The owner becomes the QObject parent and deletes this object with its other children. That
    // happens in the base class destructor, after the widget's own destructor has run, so the kept
    // object is still there while the widget tears itself down.
    Keeper(std::unique_ptr<T> kept, QObject *owner) : QObject(owner), m_kept(std::move(kept)) {}

private:
    std::unique_ptr<T> m_kept;
};

QWidget *makeTimerBar(const TimerBarRequest &request, QWidget *parent) {
    // The store in the request must be the one made by makeTimerBarStore below; for another
    // implementation of TimerBarStore the cast gives null.
    auto *barStore = dynamic_cast<RunningViewTimerBarStore *>(request.store);
    Q_ASSERT(barStore);
    DataProvider &provider = *request.provider;
    // The bindings stay with the bar and may be called after the screen's store is gone. Then the
    // getters answer nullopt and false, and the setters drop the value.
    const QPointer<TimeTrackerStore> screen(request.screen);
    auto *bar =
        new TimeTrackerRunningView(provider, barStore->store(),
                                   Binding<std::optional<TimeTrackerViewItems::PopoverEntryItem>>(
                                       [screen] { return screen ? screen->popoverRunningEntryItem() : std::nullopt; },
                                       [screen](const std::optional<TimeTrackerViewItems::PopoverEntryItem> &item) {
                                           if (screen) {
                                               screen->setPopoverRunningEntryItem(item);
                                           }
                                       }),
                                   Binding<bool>([screen] { return screen && screen->isCompact(); },
                                                 [screen](const bool &compact) {
                                                     if (screen) {
                                                         screen->setCompact(compact);
                                                     }
                                                 }),
                                   request.isBillableEnabled, request.forceTimer, request.isBreakModeEnabled,
                                   request.open, request.reload, parent);
    // A binding is only read when asked, so a change of compact mode made elsewhere reaches the
    // bar through this signal. With the bar as the context, the connection ends when the bar is
    // destroyed.
    QObject::connect(request.screen, &TimeTrackerStore::isCompactChanged, bar,
                     &TimeTrackerRunningView::compactDidChange);
    // Another workspace may allow other modes.
    QObject::connect(&provider, &DataProvider::workspaceChanged, bar, [bar, &provider] {
        // The constructor took these three from the request; from here on they are read from the
        // provider. Capturing it by reference holds because the provider itself emits the signal.
        bar->setBillableEnabled(provider.canEditBillable());
        bar->setForceTimer(provider.isManualModeDisabled());
        bar->setBreakModeEnabled(provider.isBreakEnabled());
    });
    return bar;
}

// The list header reads and writes the screen's compact and loading flags directly, through
// bindings, and keeps no guard of its own for the screen.
QWidget *makeListHeader(MainWindowController *controller, std::shared_ptr<DataProvider> provider,
                        TimeTrackerStore &screen, QWidget *parent) {
    const QPointer<TimeTrackerStore> guarded(&screen);
    // Makes a binding from a getter and a setter of the store. For example, writing true to the
    // one made from isCompact and setCompact calls setCompact(true), and reading it calls
    // isCompact(), or gives false once the store is gone. QPointer has no ->* operator, hence the
    // data() calls.
    const auto flag = [guarded](bool (TimeTrackerStore::*get)() const, void (TimeTrackerStore::*set)(bool)) {
        return Binding<bool>([guarded, get] { return guarded && (guarded.data()->*get)(); },
                             [guarded, set](const bool &value) {
                                 if (guarded) {
                                     (guarded.data()->*set)(value);
                                 }
                             });
    };
    auto *header = new TimeTrackerHeaderView(
        *provider, flag(&TimeTrackerStore::isCompact, &TimeTrackerStore::setCompact),
        flag(&TimeTrackerStore::isLoading, &TimeTrackerStore::setLoading), mainScreenHeaderShell(controller),
        TimeTrackerHeaderView::Environment::current(), parent);
    // The loading flag also changes outside the header, which reads its binding again on this
    // signal.
    QObject::connect(&screen, &TimeTrackerStore::isLoadingChanged, header, &TimeTrackerHeaderView::refreshLoading);
    return header;
}

QWidget *makeBanner(MainWindowController *controller, std::shared_ptr<DataProvider> provider, QWidget *parent) {
    // With no controller the banner gets a null shell, and there is nothing to keep.
    auto shell = controller ? std::make_unique<MainWindowBannerShell>(*controller) : nullptr;
    auto *banner = new TimeTrackerBannerView(*provider, shell.get(), parent);
    if (shell) {
        // The banner takes the shell as a plain pointer and does not own it. Moving the unique_ptr
        // leaves the shell at the same address, so the pointer already given stays valid; without
        // the keeper the shell would be destroyed on return.
        new Keeper<TimeTrackerBannerView::Shell>(std::move(shell), banner);
    }
    return banner;
}

// The request is taken by value so that its callbacks can be moved into the editor. The
// configuration is built first, from fields that are not moved.
QWidget *makeEntryEditor(EntryEditorRequest request, QWidget *parent) {
    DataProvider *provider = request.provider.get();
    TimeEntryView::Config config{
        .title = request.title,
        .subtitle = request.subtitle,
        .initialData = request.initialData ? std::optional(TimeEntryViewItem::make(*request.initialData, *provider))
                                           : std::nullopt,
        .focusProjectInitially = request.focusProjectInitially};
    auto *editor = new TimeEntryView(request.entry, provider, std::move(config), std::move(request.onSave),
                                     std::move(request.onDismiss), std::move(request.onDelete), parent);
    // Its popover is a window of its own: the editor fills it in the application's theme, which may not be the
    // desktop's.
    controlTheme::follow(editor);
    editor->setAutoFillBackground(true);
    return editor;
}

QWidget *makeSplitSheet(SplitSheetRequest request, QWidget *parent) {
    return new TimeEntrySplitView(*request.provider, std::move(request.entry), std::move(request.onSuccess),
                                  std::move(request.onDismiss), parent);
}

} // namespace

// The factories are kept and called later, so they capture a QPointer and not the bare pointer. A
// controller destroyed before a factory runs is then treated like the null one that the default
// argument gives.
TimeTrackerViewParts mainScreenParts(MainWindowController *controller) {
    const QPointer<MainWindowController> guarded(controller);
    return {
        .makeTimerBarStore = [](DataProvider &provider) -> std::unique_ptr<TimerBarStore> {
            return std::make_unique<RunningViewTimerBarStore>(provider);
        },
        .makeTimerBar = hv::makeTimerBar,
        .makeListHeader =
            [guarded](std::shared_ptr<DataProvider> provider, TimeTrackerStore &screen, QWidget *parent) {
                // The guard turns into a plain pointer at the time of this call, and
                // makeListHeader wraps it again for the callbacks of the header.
                return makeListHeader(guarded, std::move(provider), screen, parent);
            },
        .makeBanner = [guarded](std::shared_ptr<DataProvider> provider,
                                QWidget *parent) { return makeBanner(guarded, std::move(provider), parent); },
        .makeEntryEditor = hv::makeEntryEditor,
        .makeSplitSheet = hv::makeSplitSheet,
        .makeRowDelegate = [](TimeTrackerListModel &model, QObject *parent) -> QAbstractItemDelegate * {
            // The parent has to be the item view whose rows are drawn: for another kind of object,
            // qobject_cast passes null to the delegate.
            return new TimeTrackerRowDelegate(model, qobject_cast<QAbstractItemView *>(parent));
        },
        .makeDeviceLifecycleProvider =
            [](std::shared_ptr<DataProvider> provider) -> std::shared_ptr<DeviceLifecycleProvider> {
            return std::make_shared<SessionDeviceLifecycleProvider>(std::move(provider));
        },
    };
}

// Each action tests the guard when it is triggered, not when the shell is made, so a header that
// outlives the controller has buttons that do nothing.
TimeTrackerHeaderView::Shell mainScreenHeaderShell(MainWindowController *controller) {
    const QPointer<MainWindowController> guarded(controller);
    return {.openDeveloperWindow =
                [guarded] {
                    if (guarded) {
                        guarded->openDeveloperConsole();
                    }
                },
            .openAutotrackerWindow =
                [guarded] {
                    if (guarded) {
                        guarded->openAutotracker();
                    }
                },
            .makeSettingsView = [guarded](DataProvider &provider) -> QWidget * {
                return new SettingsView(provider, settingsShell(guarded));
            }};
}

TimeTrackerView::WindowControl mainScreenWindowControl(MainWindowController *controller) {
    const QPointer<MainWindowController> guarded(controller);
    // Gives null after the controller is destroyed, so the caller has to check the window it gets.
    return {.window = [guarded]() -> QWidget * { return guarded ? guarded->window() : nullptr; },
            .setAlwaysOnTop =
                [guarded](bool onTop) {
                    if (guarded) {
                        guarded->setAlwaysOnTop(onTop);
                    }
                },
            .setWindowButtonsVisible =
                [guarded](bool visible) {
                    if (guarded) {
                        guarded->setWindowButtonsVisible(visible);
                    }
                }};
}

// The controller is a reference and so present at this point, yet the parts and the window control
// guard it all the same, because the screen can outlive it. The parts go in through the
// constructor; the window control is set afterwards.
QWidget *makeMainScreen(MainWindowController &controller, std::shared_ptr<DataProvider> provider, QWidget *parent) {
    auto *screen = new TimeTrackerView(std::move(provider), mainScreenParts(&controller), parent);
    screen->setWindowControl(mainScreenWindowControl(&controller));
    return screen;
}

AutotrackerToolbar::Shell autotrackerShell(MainWindowController &controller) {
    const QPointer<MainWindowController> guarded(&controller);
    return {.openAutotrackerPreferences = [guarded] {
        if (guarded) {
            guarded->openPreferences(Preferences::autotracker);
        }
    }};
}

} // namespace hv
