/*
 * Supplies the standard set of factory functions, each turning a request or a few references into
 * a concrete widget, store, delegate or provider behind the pointer type its caller sees. The
 * timer bar's store comes first: makeTimerBar casts the store in its request back to the class
 * that makeTimerBarStore creates. The bar and the list header share state with the screen through
 * bindings that read and write the TimeTrackerStore on demand, while its change signals tell them
 * when to look again. Those bindings hold the screen weakly, so they may outlast it.
 */
#include "Scenes/TimeTracker/TimeTrackerViewParts.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerBannerView.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderView.h"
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

    // Hands out the one store the container holds, so the bar and the calls made through the
    // TimerBarStore interface act on the same state.
    TimeTrackerRunningViewStore &store() const { return m_container.store(); }
    bool isDisabled() const override { return store().isDisabled(); }
    void setDisabled(bool disabled) override { store().setDisabled(disabled); }
    void refreshState() override { store().refreshState(); }

private:
    TimeTrackerRunningViewStoreContainer m_container;
};

// Null when no instance is registered or when it is of another class, so callers must cope with
// having no main window.
MainWindowController *mainWindowController() {
    return dynamic_cast<MainWindowController *>(MainWindowControllerHooks::instance());
}

// Keeps what a widget was given by pointer for as long as the widget lives.
template <typename T> class Keeper final : public QObject {
public:
    // As a child of the owner, the keeper is deleted by Qt in the owner's base destructor. The
    // kept object is therefore still there while the owner's own destructor runs.
    Keeper(std::unique_ptr<T> kept, QObject *owner) : QObject(owner), m_kept(std::move(kept)) {}

private:
    std::unique_ptr<T> m_kept;
};

QWidget *makeTimerBar(const TimerBarRequest &request, QWidget *parent) {
    // The view needs the concrete store, which the interface does not expose, so the request must
    // carry a store made by makeTimerBarStore.
    auto *barStore = dynamic_cast<RunningViewTimerBarStore *>(request.store);
    Q_ASSERT(barStore);
    DataProvider &provider = *request.provider;
    // Becomes null when the screen is destroyed. The bindings below then read no popover item and
    // not compact, and their writes do nothing.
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
    // The binding only gives the value when asked; this signal is what tells the bar that it
    // changed. With the bar as receiver, the connection ends with it.
    QObject::connect(request.screen, &TimeTrackerStore::isCompactChanged, bar,
                     &TimeTrackerRunningView::compactDidChange);
    // Another workspace may allow other modes.
    QObject::connect(&provider, &DataProvider::workspaceChanged, bar, [bar, &provider] {
        // The request's three flags only set the bar's starting state; from here on they are read
        // afresh from the provider at each workspace change.
        bar->setBillableEnabled(provider.canEditBillable());
        bar->setForceTimer(provider.isManualModeDisabled());
        bar->setBreakModeEnabled(provider.isBreakEnabled());
    });
    return bar;
}

QWidget *makeListHeader(std::shared_ptr<DataProvider> provider, TimeTrackerStore &screen, QWidget *parent) {
    const QPointer<TimeTrackerStore> guarded(&screen);
    // Builds a two-way binding from a getter and setter pair of the screen. With the screen gone,
    // reading stops at the null check and gives false. QPointer has no member-pointer operator of
    // its own, hence the call through data().
    const auto flag = [guarded](bool (TimeTrackerStore::*get)() const, void (TimeTrackerStore::*set)(bool)) {
        return Binding<bool>([guarded, get] { return guarded && (guarded.data()->*get)(); },
                             [guarded, set](const bool &value) {
                                 if (guarded) {
                                     (guarded.data()->*set)(value);
                                 }
                             });
    };
    auto *header =
        new TimeTrackerHeaderView(*provider, flag(&TimeTrackerStore::isCompact, &TimeTrackerStore::setCompact),
                                  flag(&TimeTrackerStore::isLoading, &TimeTrackerStore::setLoading),
                                  TimeTrackerHeaderView::Shell::of(mainWindowController()),
                                  TimeTrackerHeaderView::Environment::current(), parent);
    QObject::connect(&screen, &TimeTrackerStore::isLoadingChanged, header, &TimeTrackerHeaderView::refreshLoading);
    return header;
}

QWidget *makeBanner(std::shared_ptr<DataProvider> provider, QWidget *parent) {
    MainWindowController *controller = mainWindowController();
    // Without a main window the banner is given a null shell and no keeper is made.
    auto shell = controller ? std::make_unique<MainWindowBannerShell>(*controller) : nullptr;
    auto *banner = new TimeTrackerBannerView(*provider, shell.get(), parent);
    if (shell) {
        // The banner already has the raw pointer; moving the ownership leaves the shell at the
        // same address. Without the keeper, the shell would be deleted on return from this
        // function.
        new Keeper<TimeTrackerBannerView::Shell>(std::move(shell), banner);
    }
    return banner;
}

QWidget *makeEntryEditor(EntryEditorRequest request, QWidget *parent) {
    DataProvider *provider = request.provider.get();
    // The initial data is turned into a view item here, with the provider's help, and stays empty
    // when the request has none.
    TimeEntryView::Config config{
        .title = request.title,
        .subtitle = request.subtitle,
        .initialData = request.initialData ? std::optional(TimeEntryViewItem::make(*request.initialData, *provider))
                                           : std::nullopt,
        .focusProjectInitially = request.focusProjectInitially};
    // The request is this function's own copy, so its callbacks can be moved out, each one once.
    auto *editor = new TimeEntryView(request.entry, provider, std::move(config), std::move(request.onSave),
                                     std::move(request.onDismiss), std::move(request.onDelete), parent);
    // Its popover is a window of its own: the editor fills it in the application's theme, which may not be the
    // desktop's.
    controlTheme::follow(editor);
    // Off by default for a child widget, which would otherwise let its parent's background show
    // through.
    editor->setAutoFillBackground(true);
    return editor;
}

QWidget *makeSplitSheet(SplitSheetRequest request, QWidget *parent) {
    return new TimeEntrySplitView(*request.provider, std::move(request.entry), std::move(request.onSuccess),
                                  std::move(request.onDismiss), parent);
}

} // namespace

// The hv:: prefix is needed below: inside this member function the bare names would find the
// struct's own fields instead of the functions above.
TimeTrackerViewParts TimeTrackerViewParts::standard() {
    return {
        .makeTimerBarStore = [](DataProvider &provider) -> std::unique_ptr<TimerBarStore> {
            return std::make_unique<RunningViewTimerBarStore>(provider);
        },
        .makeTimerBar = hv::makeTimerBar,
        .makeListHeader = hv::makeListHeader,
        .makeBanner = hv::makeBanner,
        .makeEntryEditor = hv::makeEntryEditor,
        .makeSplitSheet = hv::makeSplitSheet,
        .makeRowDelegate = [](TimeTrackerListModel &model, QObject *parent) -> QAbstractItemDelegate * {
            // The delegate wants the view itself, so the parent should be the item view; for any
            // other object the cast passes null.
            return new TimeTrackerRowDelegate(model, qobject_cast<QAbstractItemView *>(parent));
        },
        .makeDeviceLifecycleProvider =
            [](std::shared_ptr<DataProvider> provider) -> std::shared_ptr<DeviceLifecycleProvider> {
            return std::make_shared<SessionDeviceLifecycleProvider>(std::move(provider));
        },
    };
}

} // namespace hv
