#include "Scenes/TimeTracker/TimeTrackerView.h"

#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerListView.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Scenes/_Components/ListAtFocus.h"
#include "Scenes/_Components/PopoverPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace hv {

namespace {

// The frameless window the editor popovers show in, one for every editor the screen opens: an open replaces the
// window's content and shows it again, so the window system makes and manages no new window at each open. Clicking
// outside does not close it: the editor ends it through its own callbacks, or the screen clears the item. A close by
// the window system or by Escape tells the screen. It takes the keyboard as it shows, so that an editor opened by
// Ctrl+N is typed into at once.
class EditorPopover : public QFrame {
public:
    explicit EditorPopover(QWidget *parent) : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint) {
        setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
    }

    // The editor shown now; none while the window is closed.
    QWidget *editor() const { return m_editor; }

    void open(QWidget *editor, std::function<void()> closedByWindowSystem, const QRect &anchor) {
        m_closedByWindowSystem = std::move(closedByWindowSystem);
        m_editor = editor;
        editor->setParent(this);
        layout()->addWidget(editor);
        // A window without a title bar: a reader names it by the editor's title.
        setAccessibleName(editor->accessibleName());
        adjustSize();
        // Beside the anchor on its trailing side, or on its leading side where the screen ends; within the screen
        // at whatever size the editor grows to once it shows.
        keepPlacedBeside(this, anchor, Qt::RightEdge, 8);
        show();
    }

    void closeFromScreen() {
        m_closedByWindowSystem = {};
        finish();
    }

protected:
    void showEvent(QShowEvent *event) override {
        QFrame::showEvent(event);
        activateWindow();
    }

    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier) &&
            !isListOpenAt(QApplication::focusWidget())) {
            close();
            return;
        }
        QFrame::keyPressEvent(event);
    }

    // The window hides itself, before the screen hears of the close: the screen may open the next editor in it at
    // once, which a close still under way would hide again. Otherwise the close is accepted: a refused one also
    // refused the application's quit, which asks every shown window to close, so a session's end left it running.
    void closeEvent(QCloseEvent *event) override {
        const auto closed = std::exchange(m_closedByWindowSystem, {});
        finish();
        if (closed) {
            closed();
        }
        event->setAccepted(isHidden());
    }

private:
    void finish() {
        // The keyboard goes back to the window the editor was opened from, not to whatever window the system
        // picks, or to none.
        if (isActiveWindow() && parentWidget()) {
            parentWidget()->window()->activateWindow();
        }
        // The next editor starts from its own first field, as in a window of its own.
        if (QWidget *focus = focusWidget()) {
            focus->clearFocus();
        }
        hide();
        if (QWidget *editor = std::exchange(m_editor, nullptr)) {
            layout()->removeWidget(editor);
            editor->hide();
            // Its own callbacks may be running: it goes at the next turn of the loop.
            editor->deleteLater();
        }
    }

    QPointer<QWidget> m_editor;
    std::function<void()> m_closedByWindowSystem;
};

EditorPopover *editorWindow(const QPointer<QWidget> &window) {
    return static_cast<EditorPopover *>(window.data());
}

} // namespace

QRect TimeTrackerView::rowAnchor(const QString &entryId) const {
    const auto &rows = m_model->rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].entry && rows[i].key == entryId) {
            const QRect rect = m_list->visualRect(m_model->index(int(i)));
            return QRect(m_list->viewport()->mapToGlobal(rect.topLeft()), rect.size());
        }
    }
    return {};
}

void TimeTrackerView::showPopovers() {
    const auto &rowItem = m_store->popoverEntryItem();
    const auto &barItem = m_store->popoverRunningEntryItem();
    const std::optional<TimeTrackerViewItems::PopoverEntryItem> &wanted = rowItem ? rowItem : barItem;
    const bool onBar = !rowItem && barItem;
    if (editorPopover() && (!wanted || wanted->id() != m_popoverEntryId || onBar != m_popoverOnTimerBar)) {
        editorWindow(m_popover)->closeFromScreen();
    }
    if (!wanted || editorPopover()) {
        return;
    }
    const QRect anchor = onBar && m_timerBar ? QRect(m_timerBar->mapToGlobal(QPoint(0, 0)), m_timerBar->size())
                                             : rowAnchor(wanted->id());
    openEditorPopover(*wanted, anchor);
    m_popoverEntryId = wanted->id();
    m_popoverOnTimerBar = onBar;
}

QWidget *TimeTrackerView::editorPopover() const {
    return m_popover && editorWindow(m_popover)->editor() ? m_popover : nullptr;
}

void TimeTrackerView::openEditorPopover(const TimeTrackerViewItems::PopoverEntryItem &item, const QRect &anchor) {
    const auto &makeEditor = m_parts.makeEntryEditor;
    if (!makeEditor) {
        return;
    }
    const QPointer<TimeTrackerStore> store(m_store);
    EntryEditorRequest request{.entry = item.isNew ? std::nullopt : std::optional(item.entry()),
                               .provider = m_provider,
                               .initialData = item.isNew ? std::optional(item.entry()) : std::nullopt,
                               .focusProjectInitially = item.focusProject(),
                               .onSave =
                                   [store, item](const TimeEntry &saved) {
                                       if (store) {
                                           store->onEditorSave(saved, item);
                                       }
                                   },
                               .onDismiss =
                                   [store] {
                                       if (store) {
                                           store->onEditorDismiss();
                                       }
                                   },
                               .onDelete =
                                   [store, item] {
                                       if (store) {
                                           store->onEditorDelete(item);
                                       }
                                   }};
    QWidget *editor = makeEditor(std::move(request), nullptr);
    bool groupRow = false;
    for (const auto &row : m_model->rows()) {
        if (row.entry && row.key == item.id()) {
            groupRow = row.kind == TimeTrackerListModel::Kind::group;
            break;
        }
    }
    const bool onBar = !m_store->popoverEntryItem();
    // The window belongs to the one the screen shows in: a screen moved into another window makes another.
    if (m_popover && m_popover->parentWidget() != window()) {
        delete m_popover;
    }
    if (!m_popover) {
        m_popover = new EditorPopover(window());
    }
    editorWindow(m_popover)->open(
        editor,
        [store, entry = item.entry(), groupRow, onBar] {
            if (!store) {
                return;
            }
            if (onBar) {
                store->setPopoverRunningEntryItem(std::nullopt);
            } else {
                store->rowPopoverClosing(entry, groupRow);
            }
        },
        anchor);
}

void TimeTrackerView::showSplitSheet() {
    const std::optional<TimeEntry> &entry = m_store->splitEntry();
    if (!entry) {
        if (m_splitSheet) {
            m_splitSheet->close();
            m_splitSheet->deleteLater();
        }
        return;
    }
    const auto &makeSheet = m_parts.makeSplitSheet;
    if (m_splitSheet || !makeSheet) {
        return;
    }
    const QPointer<TimeTrackerStore> store(m_store);
    SplitSheetRequest request{.provider = m_provider,
                              .entry = *entry,
                              .onSuccess =
                                  [store](const QList<TimeEntry> &produced) {
                                      if (store) {
                                          store->onSplitSuccess(produced);
                                      }
                                  },
                              .onDismiss =
                                  [store] {
                                      if (store) {
                                          store->onSplitDismiss();
                                      }
                                  }};
    m_splitSheet = makeSheet(std::move(request), this);
    m_splitSheet->setWindowModality(Qt::WindowModal);
    m_splitSheet->setAttribute(Qt::WA_DeleteOnClose);
    // A sheet closed by the window system clears the entry itself.
    connect(m_splitSheet, &QObject::destroyed, m_store, [store] {
        if (store && store->splitEntry()) {
            store->onSplitDismiss();
        }
    });
    m_splitSheet->show();
}

} // namespace hv
