#include "Scenes/TimeTracker/TimeTrackerView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerListView.h"
#include "Scenes/TimeTracker/TimeTrackerRowPainter.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Scenes/TimeTracker/TimeTrackerViewColors.h"
#include "Scenes/TimeTracker/TimeTrackerViewParts.h"
#include "Scenes/_Components/DeviceLifecycleHandlerModifier.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "Scenes/_Components/SnackbarViewModifier.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace hv {

namespace {

// The frameless window an editor popover shows in. Clicking outside does not close it: the editor ends it
// through its own callbacks, or the screen clears the item. A close by the window system tells the screen.
class EditorPopover : public QFrame {
public:
    EditorPopover(QWidget *editor, std::function<void()> closedByWindowSystem, QWidget *parent)
        : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint), m_closedByWindowSystem(std::move(closedByWindowSystem)) {
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        editor->setParent(this);
        layout->addWidget(editor);
    }

    void closeFromScreen() {
        m_closedByWindowSystem = {};
        close();
    }

protected:
    void closeEvent(QCloseEvent *event) override {
        if (auto closed = std::exchange(m_closedByWindowSystem, {})) {
            closed();
        }
        QFrame::closeEvent(event);
    }

private:
    std::function<void()> m_closedByWindowSystem;
};

// What the window's frame adds to its content's height: the title bar and the bottom edge.
int decorationHeight(const QWidget *window) {
    return window->frameGeometry().height() - window->height();
}

QLabel *emptyLine(const QString &text, int pixelSize, QFont::Weight weight, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TimeTrackerView::TimeTrackerView(std::shared_ptr<DataProvider> provider, QWidget *parent)
    : QWidget(parent), m_provider(std::move(provider)), m_store(new TimeTrackerStore(m_provider, this)),
      m_model(new TimeTrackerListModel(*m_store, this)), m_windowControl(defaultWindowControl()) {
    setMinimumWidth(minimumWidth);
    setMinimumHeight(regularMinimumHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *headerBlock = new QWidget(this);
    buildHeaderBlock(headerBlock);
    column->addWidget(headerBlock);
    column->addWidget(buildList(), 1);

    m_loader = loader(this, false);
    snackbar(m_listContainer);
    if (const auto &make = TimeTrackerViewParts::installed().makeDeviceLifecycleProvider) {
        deviceLifecycleHandler(this, make(m_provider));
    }
    connect(m_store, &TimeTrackerStore::isLoadingChanged, this, [this](bool loading) {
        m_loader->setLoading(loading);
        updateEnabled();
    });
    connect(m_store, &TimeTrackerStore::isCompactChanged, this, &TimeTrackerView::applyCompactMode);
    connect(m_store, &TimeTrackerStore::popoverChanged, this, &TimeTrackerView::showPopovers);
    connect(m_store, &TimeTrackerStore::splitEntryChanged, this, &TimeTrackerView::showSplitSheet);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TimeTrackerView::updateList);
    connect(m_provider.get(), &DataProvider::workspaceChanged, this, [this] {
        // Another workspace is another list: it starts from its top.
        m_list->scrollToTop();
        updateEnabled();
    });
    observeNotifications();
    updateList();
}

TimeTrackerView::~TimeTrackerView() {
    if (m_popover) {
        delete m_popover;
    }
    if (m_splitSheet) {
        delete m_splitSheet;
    }
}

void TimeTrackerView::buildHeaderBlock(QWidget *block) {
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(0);
    const TimeTrackerViewParts &parts = TimeTrackerViewParts::installed();
    if (parts.makeListHeader) {
        m_listHeader = parts.makeListHeader(m_provider, *m_store, block);
        m_listHeader->setContentsMargins(4, 0, 4, 0);
        layout->addWidget(m_listHeader);
    }
    if (parts.makeBanner) {
        m_banner = parts.makeBanner(m_provider, block);
        layout->addWidget(m_banner);
    }
    if (parts.makeTimerBar) {
        TimerBarRequest request{.provider = m_provider,
                                .store = &m_store->timerBarStore(),
                                .screen = m_store,
                                .isBillableEnabled = m_provider->canEditBillable(),
                                .forceTimer = m_provider->isManualModeDisabled(),
                                .isBreakModeEnabled = m_provider->isBreakEnabled(),
                                .open =
                                    [store = QPointer(m_store)] {
                                        if (store) {
                                            store->closeRowEditor();
                                        }
                                    },
                                .reload =
                                    [store = QPointer(m_store)] {
                                        if (store) {
                                            store->reloadEntries();
                                        }
                                    }};
        m_timerBar = parts.makeTimerBar(request, block);
        layout->addWidget(m_timerBar);
        readFrame(m_timerBar, [this](QRect) {
            m_headerHeight = m_timerBar->mapTo(this, m_timerBar->rect().center()).y();
            update();
        });
    }
}

QWidget *TimeTrackerView::buildList() {
    m_listContainer = new QWidget(this);
    // The empty message lies over the list, which is disabled while it shows.
    auto *layout = new QStackedLayout(m_listContainer);
    layout->setStackingMode(QStackedLayout::StackAll);
    m_list = new TimeTrackerListView(*m_model, m_listContainer);
    const auto &makeDelegate = TimeTrackerViewParts::installed().makeRowDelegate;
    m_list->setItemDelegate(makeDelegate ? makeDelegate(*m_model, m_list)
                                         : new TimeTrackerRowPainter(*m_model, m_list));
    layout->addWidget(m_list);

    m_emptyMessage = new QWidget(m_listContainer);
    auto *message = new QVBoxLayout(m_emptyMessage);
    message->setContentsMargins(120, 80, 120, 80);
    message->setSpacing(8);
    QLabel *title = emptyLine(localized("No time entries yet"), 17, QFont::Bold, m_emptyMessage);
    QLabel *text = emptyLine(localized("Start tracking your time and all records will show up here."), 13,
                             QFont::Normal, m_emptyMessage);
    title->setObjectName(QStringLiteral("emptyTitle"));
    text->setObjectName(QStringLiteral("emptyText"));
    message->addWidget(title);
    message->addWidget(text);
    message->addStretch(1);
    m_emptyMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_emptyMessage);
    tintEmptyMessage();
    return m_listContainer;
}

void TimeTrackerView::observeNotifications() {
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const auto observe = [&](const QString &name, void (TimeTrackerStore::*handler)()) {
        center.addObserver(this, name, [store = m_store, handler](const Notification &) { (store->*handler)(); });
    };
    observe(NotificationName::refreshDataDueToResyncButtonClick, &TimeTrackerStore::reloadFromFirstPage);
    observe(NotificationName::refreshUI, &TimeTrackerStore::reloadEntries);
    observe(NotificationName::continueLatestTimeEntry, &TimeTrackerStore::continueLatestEntry);
    observe(NotificationName::continueLatestTimeEntryForPomodoro, &TimeTrackerStore::continueLatestEntryForPomodoro);
}

void TimeTrackerView::updateList() {
    const bool empty = m_model->showEmpty();
    m_emptyMessage->setVisible(empty);
    if (empty) {
        static_cast<QStackedLayout *>(m_listContainer->layout())->setCurrentWidget(m_emptyMessage);
    }
    updateEnabled();
}

void TimeTrackerView::updateEnabled() {
    const bool locked = m_provider->isWorkspaceLocked();
    m_list->setEnabled(!m_model->showEmpty() && !locked);
    if (m_timerBar) {
        m_timerBar->setEnabled(!locked && !m_store->isLoading());
    }
}

void TimeTrackerView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        m_store->handleAppear();
    }
}

void TimeTrackerView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const bool dark = isDarkPalette(palette());
    const TimeTrackerViewColors colors = TimeTrackerViewColors::of(dark);
    painter.fillRect(rect(), colors.background);
    if (!dark && m_headerHeight > 0) {
        painter.fillRect(QRect(0, 0, width(), m_headerHeight), colors.headerBackground);
    }
}

void TimeTrackerView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        tintEmptyMessage();
    }
}

// The two lines in the secondary and the tertiary text colour of the appearance.
void TimeTrackerView::tintEmptyMessage() {
    const TimeTrackerViewColors colors = TimeTrackerViewColors::of(isDarkPalette(palette()));
    const auto tint = [](QWidget *label, const QColor &color) {
        QPalette tinted = label->palette();
        tinted.setColor(QPalette::WindowText, color);
        label->setPalette(tinted);
    };
    tint(m_emptyMessage->findChild<QWidget *>(QStringLiteral("emptyTitle")), colors.secondaryText);
    tint(m_emptyMessage->findChild<QWidget *>(QStringLiteral("emptyText")), colors.tertiaryText);
}

QSize TimeTrackerView::sizeHint() const {
    if (m_store->isCompact()) {
        return {minimumWidth, compactHeight()};
    }
    return {minimumWidth, m_store->regularHeight().value_or(regularMinimumHeight)};
}

int TimeTrackerView::titlebarHeight() const {
    QWidget *window = m_windowControl.window ? m_windowControl.window() : nullptr;
    return window ? decorationHeight(window) : 0;
}

TimeTrackerView::WindowControl TimeTrackerView::defaultWindowControl() const {
    const auto controller = [] { return dynamic_cast<MainWindowController *>(MainWindowControllerHooks::instance()); };
    return {.window = [controller]() -> QWidget * {
                MainWindowController *found = controller();
                return found ? found->window() : nullptr;
            },
            .setAlwaysOnTop =
                [controller](bool onTop) {
                    if (MainWindowController *found = controller()) {
                        found->setAlwaysOnTop(onTop);
                    }
                },
            .setWindowButtonsVisible =
                [controller](bool visible) {
                    MainWindowController *found = controller();
                    QWidget *window = found ? found->window() : nullptr;
                    if (!window) {
                        return;
                    }
                    const bool shown = window->isVisible();
                    window->setWindowFlag(Qt::CustomizeWindowHint, !visible);
                    window->setWindowFlag(Qt::WindowTitleHint, true);
                    for (const Qt::WindowType button :
                         {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
                        window->setWindowFlag(button, visible);
                    }
                    // Changing a window's flags hides it.
                    if (shown) {
                        window->show();
                    }
                }};
}

void TimeTrackerView::applyCompactMode(bool compact) {
    QWidget *window = m_windowControl.window ? m_windowControl.window() : nullptr;
    if (window && m_windowControl.setAlwaysOnTop) {
        m_windowControl.setAlwaysOnTop(compact || AppSharedData::showAppOnTopOfAllWindowses());
    }
    if (window && m_windowControl.setWindowButtonsVisible) {
        m_windowControl.setWindowButtonsVisible(!compact);
    }
    for (QWidget *part : {m_listHeader, m_banner, m_listContainer}) {
        if (part) {
            part->setVisible(!compact);
        }
    }
    const QPointer<QWidget> target(window);
    if (compact) {
        m_store->setRegularHeight(window ? std::optional(window->frameGeometry().height()) : std::nullopt);
        setMinimumHeight(0);
        setFixedHeight(compactHeight());
        QTimer::singleShot(0, this, [target] {
            if (target) {
                setHeight(target, compactWindowHeight - decorationHeight(target));
            }
        });
        return;
    }
    setMaximumHeight(QWIDGETSIZE_MAX);
    setMinimumHeight(regularMinimumHeight);
    if (const std::optional<int> height = m_store->regularHeight()) {
        QTimer::singleShot(0, this, [target, height = *height] {
            if (target) {
                setHeight(target, height - decorationHeight(target));
            }
        });
    }
}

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
    if (m_popover && (!wanted || wanted->id() != m_popoverEntryId || onBar != m_popoverOnTimerBar)) {
        static_cast<EditorPopover *>(m_popover.data())->closeFromScreen();
        // It goes at the next turn of the loop; the next popover does not wait for that.
        m_popover.clear();
    }
    if (!wanted || m_popover) {
        return;
    }
    const QRect anchor = onBar && m_timerBar ? QRect(m_timerBar->mapToGlobal(QPoint(0, 0)), m_timerBar->size())
                                             : rowAnchor(wanted->id());
    m_popover = openEditorPopover(*wanted, anchor);
    m_popoverEntryId = wanted->id();
    m_popoverOnTimerBar = onBar;
}

QWidget *TimeTrackerView::openEditorPopover(const TimeTrackerViewItems::PopoverEntryItem &item, const QRect &anchor) {
    const auto &makeEditor = TimeTrackerViewParts::installed().makeEntryEditor;
    if (!makeEditor) {
        return nullptr;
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
    auto *popover = new EditorPopover(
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
        window());
    popover->adjustSize();
    // Beside the anchor on its trailing side, or on its leading side where the screen ends.
    QPoint position(anchor.right() + 8, anchor.center().y() - popover->height() / 2);
    if (const QScreen *screen = QGuiApplication::screenAt(anchor.center())) {
        const QRect available = screen->availableGeometry();
        if (position.x() + popover->width() > available.right()) {
            position.setX(anchor.left() - popover->width() - 8);
        }
        position.setY(std::clamp(position.y(), available.top(),
                                 std::max(available.top(), available.bottom() - popover->height())));
    }
    popover->move(position);
    popover->show();
    return popover;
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
    const auto &makeSheet = TimeTrackerViewParts::installed().makeSplitSheet;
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
