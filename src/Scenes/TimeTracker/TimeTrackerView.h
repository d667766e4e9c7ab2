#pragma once

#include "Scenes/TimeTracker/TimeTrackerViewItems.h"
#include "Scenes/TimeTracker/TimeTrackerViewParts.h"
#include "Scenes/_Components/WindowFrame.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace hv {

class DataProvider;
class LoaderModifier;
class TimeTrackerListModel;
class TimeTrackerListView;
class TimeTrackerStore;

// The signed-in content of the main window: the header block (the list header, the banner and the timer bar)
// over the list of the user's entries in periods, days and groups; in compact mode the timer bar alone, in a
// window 48 points high that floats on top without its title-bar buttons. The state and the actions are the
// store's; this widget lays them out, opens the editor popovers and the split sheet, and follows the
// application's reload notifications while it lives.
class TimeTrackerView : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 400;
    static constexpr int regularMinimumHeight = 500;
    static constexpr int compactWindowHeight = 48;

    // What compact mode changes on the main window, given by the program that places the screen in it; without
    // a window, compact mode changes no window.
    struct WindowControl {
        std::function<QWidget *()> window;
        std::function<void(bool onTop)> setAlwaysOnTop;
        std::function<void(bool visible)> setWindowButtonsVisible;
    };

    // Starts no work: the first reload runs when the screen is first shown. The program gives it the parts it
    // shows (mainScreenParts()) and its window control.
    TimeTrackerView(std::shared_ptr<DataProvider> provider, TimeTrackerViewParts parts, QWidget *parent = nullptr);
    ~TimeTrackerView() override;

    TimeTrackerStore &store() const { return *m_store; }
    TimeTrackerListModel &listModel() const { return *m_model; }
    TimeTrackerListView *listView() const { return m_list; }
    QWidget *emptyMessage() const { return m_emptyMessage; }
    QWidget *timerBar() const { return m_timerBar; }
    LoaderModifier *loadingCover() const { return m_loader; }
    // The window of the open editor popover and the split sheet, if any.
    QWidget *editorPopover() const;
    QWidget *splitSheet() const { return m_splitSheet; }

    void setWindowControl(WindowControl control) { m_windowControl = std::move(control); }
    // The vertical middle of the timer bar, where the light header band ends.
    int headerHeight() const { return m_headerHeight; }
    // What the main window's frame adds to its content's height, mostly its title bar (0 without a window), and
    // the content height of compact mode.
    int titlebarHeight() const;
    int compactHeight() const { return compactWindowHeight - titlebarHeight(); }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildHeaderBlock(QWidget *block);
    QWidget *buildList();
    void observeNotifications();
    void updateList();
    void tintEmptyMessage();
    void updateEnabled();
    void applyCompactMode(bool compact);
    void showPopovers();
    void showSplitSheet();
    void openEditorPopover(const TimeTrackerViewItems::PopoverEntryItem &item, const QRect &anchor);
    QRect rowAnchor(const QString &entryId) const;

    std::shared_ptr<DataProvider> m_provider;
    TimeTrackerViewParts m_parts;
    TimeTrackerStore *m_store;
    TimeTrackerListModel *m_model;
    QWidget *m_listHeader = nullptr;
    QWidget *m_banner = nullptr;
    QWidget *m_timerBar = nullptr;
    QWidget *m_listContainer = nullptr;
    TimeTrackerListView *m_list = nullptr;
    QWidget *m_emptyMessage = nullptr;
    LoaderModifier *m_loader = nullptr;
    // The one window every editor popover shows in, made at the first open.
    QPointer<QWidget> m_popover;
    // The id of the entry the open popover edits, and whether it hangs on the timer bar.
    QString m_popoverEntryId;
    bool m_popoverOnTimerBar = false;
    QPointer<QWidget> m_splitSheet;
    WindowControl m_windowControl;
    // The regular window's frame when compact mode began; the store keeps its height.
    std::optional<RegularFrame> m_regularFrame;
    int m_headerHeight = 0;
    // The workspace whose entries the list shows.
    QString m_listedWorkspaceId;
};

} // namespace hv
