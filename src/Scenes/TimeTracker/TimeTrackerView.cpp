/*
 * Builds the main screen, keeps its parts enabled or covered as the state demands, and paints its
 * background. The constructor makes the store, then the list model that reads it, then the
 * widgets, and connects signals only once those widgets exist. From there control runs one way:
 * the store, the model and the provider signal a change, and the slots here read the current state
 * again instead of keeping a copy. updateEnabled() is where the list and the timer bar are
 * switched on and off, from the workspace lock, the emptiness of the list and the loading state
 * together.
 */
#include "Scenes/TimeTracker/TimeTrackerView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerListView.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Scenes/TimeTracker/TimeTrackerViewColors.h"
#include "Scenes/_Components/DeviceLifecycleHandlerModifier.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "Scenes/_Components/SnackbarViewModifier.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace hv {

namespace {

// The text is shown as plain text, so a translation holding markup characters appears literally.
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

// The two arguments are moved into their members first, so the later initialisers must read
// m_provider and m_parts: the parameters are empty by then. This leans on the declaration order in
// the header, where the provider and the parts come before the store, and the store before the
// model.
TimeTrackerView::TimeTrackerView(std::shared_ptr<DataProvider> provider, TimeTrackerViewParts parts, QWidget *parent)
    : QWidget(parent), m_provider(std::move(provider)), m_parts(std::move(parts)),
      m_store(new TimeTrackerStore(m_provider, m_parts.makeTimerBarStore(*m_provider), this)),
      m_model(new TimeTrackerListModel(*m_store, this)), m_listedWorkspaceId(m_provider->workspace().id) {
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
    if (m_parts.makeDeviceLifecycleProvider) {
        deviceLifecycleHandler(this, m_parts.makeDeviceLifecycleProvider(m_provider));
    }
    connect(m_store, &TimeTrackerStore::isLoadingChanged, this, [this](bool loading) {
        // The timer bar goes off under the cover, which has the keyboard by then, and comes back on before the
        // cover goes, so that the keyboard the cover hands back finds its field able to take it.
        if (loading) {
            m_loader->setLoading(true);
            updateEnabled();
        } else {
            updateEnabled();
            m_loader->setLoading(false);
        }
    });
    connect(m_store, &TimeTrackerStore::isCompactChanged, this, &TimeTrackerView::applyCompactMode);
    connect(m_store, &TimeTrackerStore::popoverChanged, this, &TimeTrackerView::showPopovers);
    connect(m_store, &TimeTrackerStore::splitEntryChanged, this, &TimeTrackerView::showSplitSheet);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TimeTrackerView::updateList);
    // std::exchange stores the new id and hands back the old one, so the comparison and the update
    // are one step: going from "a" to "b" scrolls up, and a second signal with "b" does not. The
    // lock may change in either case, so the enabled state is worked out each time.
    connect(m_provider.get(), &DataProvider::workspaceChanged, this, [this] {
        // Another workspace is another list: it starts from its top. The same one told again (its settings
        // refreshed) leaves the list where the user has it.
        if (const QString &id = m_provider->workspace().id; id != std::exchange(m_listedWorkspaceId, id)) {
            m_list->startAtTop();
        }
        updateEnabled();
    });
    observeNotifications();
    // The model may already hold its first state, for which no reset will arrive, so the empty
    // message and the enabled state are set once by hand.
    updateList();
}

// The popover and the split sheet go first, while the provider and the store still exist: child
// objects are deleted only in the base destructor, after this class's members. The QPointers are
// null if a window has already gone.
TimeTrackerView::~TimeTrackerView() {
    if (m_popover) {
        delete m_popover;
    }
    if (m_splitSheet) {
        delete m_splitSheet;
    }
}

void TimeTrackerView::buildHeaderBlock(QWidget *block) {
    // The block is inset by 12 points; the timer bar's card too, its shadow drawn in the inset.
    constexpr int inset = 12;
    const QMargins shadow = timerBarShadowMargins;
    auto *layout = new QVBoxLayout(block);
    // The margins are reduced by the shadow's width so that the timer bar can draw its shadow
    // there and still have its card 12 points in. Parts without a shadow add that width back
    // themselves: the banner's content starts at 12, the list header's at 12 + 4 = 16, whatever
    // the shadow measures.
    layout->setContentsMargins(inset - shadow.left(), 0, inset - shadow.right(), 0);
    layout->setSpacing(0);
    const TimeTrackerViewParts &parts = m_parts;
    if (parts.makeListHeader) {
        m_listHeader = parts.makeListHeader(m_provider, *m_store, block);
        m_listHeader->setContentsMargins(shadow.left() + 4, 0, shadow.right() + 4, 0);
        layout->addWidget(m_listHeader);
    }
    if (parts.makeBanner) {
        m_banner = parts.makeBanner(m_provider, block);
        m_banner->setContentsMargins(shadow.left(), 0, shadow.right(), 0);
        layout->addWidget(m_banner);
    }
    if (parts.makeTimerBar) {
        // The three flags are read from the provider once, when the bar is built. The callbacks
        // hold the store through a QPointer and do nothing once it is gone.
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
        // The callback ignores the rectangle it is given, and maps the bar's centre into this
        // widget's coordinates, which are those paintEvent() uses for the header band.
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
    // StackAll keeps both layers visible, and the current one is raised to the top; updateList()
    // relies on this to put the message over the list.
    layout->setStackingMode(QStackedLayout::StackAll);
    m_list = new TimeTrackerListView(*m_model, m_listContainer);
    m_list->setItemDelegate(m_parts.makeRowDelegate(*m_model, m_list));
    layout->addWidget(m_list);
    // A list scrolled back to its top lets go of the pages below the first. Asked once the turn ends: a rebuild
    // passes through the top on its way back to the rows the user had in sight.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, m_store, [this](int value) {
        if (value == 0) {
            QTimer::singleShot(0, m_store, [this] {
                if (m_list->verticalScrollBar()->value() == 0) {
                    m_store->showFirstPageOnly();
                }
            });
        }
    });

    m_emptyMessage = new QWidget(m_listContainer);
    auto *message = new QVBoxLayout(m_emptyMessage);
    message->setContentsMargins(0, 80, 0, 80);
    message->setSpacing(8);
    // The title reads as one line at every width the window takes, into the insets where it must (400 points
    // leave 160 between them, less than it needs); the sentence below wraps between them.
    QLabel *title = emptyLine(localized("No time entries yet"), 17, QFont::Bold, m_emptyMessage);
    title->setWordWrap(false);
    QLabel *text = emptyLine(localized("Start tracking your time and all records will show up here."), 13,
                             QFont::Normal, m_emptyMessage);
    title->setObjectName(QStringLiteral("emptyTitle"));
    text->setObjectName(QStringLiteral("emptyText"));
    message->addWidget(title);
    auto *inset = new QHBoxLayout();
    inset->setContentsMargins(120, 0, 120, 0);
    inset->addWidget(text);
    message->addLayout(inset);
    message->addStretch(1);
    m_emptyMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_emptyMessage);
    // The labels are looked up by object name, so this has to follow the naming above.
    tintEmptyMessage();
    return m_listContainer;
}

void TimeTrackerView::observeNotifications() {
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The store's handlers take no arguments; whatever the notification carries is dropped.
    const auto observe = [&](const QString &name, void (TimeTrackerStore::*handler)()) {
        center.addObserver(this, name, [store = m_store, handler](const Notification &) { (store->*handler)(); });
    };
    observe(NotificationName::refreshDataDueToResyncButtonClick, &TimeTrackerStore::reloadFromFirstPage);
    observe(NotificationName::refreshUI, &TimeTrackerStore::reloadEntries);
    observe(NotificationName::continueLatestTimeEntry, &TimeTrackerStore::continueLatestEntry);
    observe(NotificationName::continueLatestTimeEntryForPomodoro, &TimeTrackerStore::continueLatestEntryForPomodoro);
}

// Runs at every model reset. Hiding the message is enough to uncover the list; showing it also
// needs the message raised above the list.
void TimeTrackerView::updateList() {
    const bool empty = m_model->showEmpty();
    m_emptyMessage->setVisible(empty);
    if (empty) {
        static_cast<QStackedLayout *>(m_listContainer->layout())->setCurrentWidget(m_emptyMessage);
    }
    updateEnabled();
}

// A locked workspace disables both parts, an empty list only the list, and a running load only the
// timer bar. The timer bar is missing when the parts have no maker for it, while the list must
// have been built before the first call.
void TimeTrackerView::updateEnabled() {
    const bool locked = m_provider->isWorkspaceLocked();
    m_list->setEnabled(!m_model->showEmpty() && !locked);
    if (m_timerBar) {
        m_timerBar->setEnabled(!locked && !m_store->isLoading());
    }
}

void TimeTrackerView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // only a show made by the program counts as an appearance.
    if (!event->spontaneous()) {
        m_store->handleAppear();
    }
}

void TimeTrackerView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const bool dark = isDarkPalette(palette());
    const TimeTrackerViewColors colors = TimeTrackerViewColors::of(dark);
    painter.fillRect(rect(), colors.background);
    // The band is painted over the background just filled, down to the middle of the timer bar: a
    // height of 60 covers rows 0 to 59. It stays unpainted until the bar's frame has been read.
    if (!dark && m_headerHeight > 0) {
        painter.fillRect(QRect(0, 0, width(), m_headerHeight), colors.headerBackground);
    }
}

void TimeTrackerView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // The labels carry palettes of their own and have to be coloured again, whereas paintEvent()
    // picks its colours at each paint. Setting the labels' palettes does not change this widget's
    // own, so this does not call itself again.
    if (event->type() == QEvent::PaletteChange) {
        tintEmptyMessage();
    }
}

// The two lines in the secondary and the tertiary text colour of the appearance.
void TimeTrackerView::tintEmptyMessage() {
    const TimeTrackerViewColors colors = TimeTrackerViewColors::of(isDarkPalette(palette()));
    const auto tint = [](QWidget *label, const QColor &color) {
        // Starting from the label's own palette keeps its other roles. Without a colour group,
        // setColor() covers the active, inactive and disabled states alike.
        QPalette tinted = label->palette();
        tinted.setColor(QPalette::WindowText, color);
        label->setPalette(tinted);
    };
    tint(m_emptyMessage->findChild<QWidget *>(QStringLiteral("emptyTitle")), colors.secondaryText);
    tint(m_emptyMessage->findChild<QWidget *>(QStringLiteral("emptyText")), colors.tertiaryText);
}

// The regular height is the one the store was given when compact mode began; until there is one,
// the minimum of 500 stands in.
QSize TimeTrackerView::sizeHint() const {
    if (m_store->isCompact()) {
        return {minimumWidth, compactHeight()};
    }
    return {minimumWidth, m_store->regularHeight().value_or(regularMinimumHeight)};
}

} // namespace hv
