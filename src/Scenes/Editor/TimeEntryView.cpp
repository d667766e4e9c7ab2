/*
 * Builds the editor's widgets and keeps them in step with a TimeEntryViewState, which holds the
 * working copy. The public constructors differ only in the state they create; the protected one
 * adopts it, builds the form, connects the signals and refreshes once. A row writes through its
 * binding into the state, whose itemChanged signal leads back to refresh(): header and footer
 * follow at once, the rows on a later turn of the event loop. A create proposal takes a second
 * path, through showProposal() to a form on the overlay, whose result goes back to the state.
 */
#include "Scenes/Editor/TimeEntryView.h"

#include "Data/DataProvider.h"
#include "Scenes/Editor/Fields/DescriptionDropdownView.h"
#include "Scenes/Editor/Fields/TimeEntryFieldRows.h"
#include "Scenes/Editor/TimeEntryViewBulkAddSummary.h"
#include "Scenes/Editor/TimeEntryViewFooter.h"
#include "Scenes/Editor/TimeEntryViewHeader.h"
#include "Scenes/Pickers/CustomFieldView.h"
#include "Scenes/Pickers/ProjectView.h"
#include "Scenes/Pickers/TagView.h"
#include "Scenes/Pickers/TaskView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/FormOverlay.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace hv {

namespace {

constexpr int inset = 12;
constexpr int spacing = 8;

// A two-way connection of a row to one field of the working copy; each write is one assignment of the copy.
template <typename T> Binding<T> bind(TimeEntryViewState *state, T TimeEntryViewItem::*field) {
    const QPointer<TimeEntryViewState> guarded = state;
    return Binding<T>([guarded, field] { return guarded ? guarded->item().*field : T{}; },
                      [guarded, field](const T &value) {
                          if (guarded) {
                              TimeEntryViewItem item = guarded->item();
                              item.*field = value;
                              guarded->setItem(std::move(item));
                          }
                      });
}

TimeEntryItemBindings itemBindings(TimeEntryViewState *state) {
    using I = TimeEntryViewItem;
    // Given by position, so the order must stay the one in which TimeEntryItemBindings takes them.
    return {bind(state, &I::start),    bind(state, &I::duration),    bind(state, &I::description),
            bind(state, &I::project),  bind(state, &I::task),        bind(state, &I::tags),
            bind(state, &I::billable), bind(state, &I::customFields)};
}

// The plain values are read once, which suits what stays fixed while the editor is open. The
// read-only flag and the time zone can change, so they are passed as functions that ask the state
// at each call. Without a state the rows count as read-only.
TimeEntryFieldRows::Editor rowsEditor(TimeEntryViewState *state) {
    const QPointer<TimeEntryViewState> guarded = state;
    const std::optional<TimeEntry> edited = state->mode().editedEntry();
    return {.itemId = state->item().id,
            .isBulkAdd = state->mode().isBulkAdd(),
            .editedEntryType = edited ? std::optional(edited->type) : std::nullopt,
            .focusProjectInitially = state->config().focusProjectInitially,
            .isReadOnly = [guarded] { return !guarded || guarded->isReadOnly(); },
            .displayTimeZone = [guarded] { return guarded ? guarded->displayTimeZone() : QTimeZone(); },
            .propose =
                [guarded](TimeEntryAddProposal proposal) {
                    if (guarded) {
                        guarded->setProposal(std::move(proposal));
                    }
                }};
}

// Null rows are skipped, so callers can list a row that may not exist. The section is made even
// when no row is left.
GroupBoxSection *section(QWidget *parent, const QList<QWidget *> &rows) {
    auto *made = new GroupBoxSection(Qt::AlignHCenter, parent);
    for (QWidget *row : rows) {
        if (row) {
            // Every row spans the section, as the titled rows do.
            row->setSizePolicy(QSizePolicy::Expanding, row->sizePolicy().verticalPolicy());
            made->addChild(row);
        }
    }
    return made;
}

} // namespace

TimeEntryView::TimeEntryView(std::optional<TimeEntry> entry, DataProvider *provider, Config config,
                             TimeEntryViewState::EntryCallback onSave, std::function<void()> onDismiss,
                             std::function<void()> onDelete, QWidget *parent)
    : TimeEntryView(new TimeEntryViewState(std::move(entry), provider, std::move(config), std::move(onSave),
                                           std::move(onDismiss), std::move(onDelete)),
                    parent) {}

TimeEntryView::TimeEntryView(Item item, DataProvider *provider, Config config, TimeEntryViewState::EntryCallback onAdd,
                             std::function<void()> onDismiss, QWidget *parent)
    : TimeEntryView(
          new TimeEntryViewState(std::move(item), provider, std::move(config), std::move(onAdd), std::move(onDismiss)),
          parent) {}

TimeEntryView::TimeEntryView(QList<TimeEntry> entries, DataProvider *provider, Config config,
                             TimeEntryViewState::EntriesCallback onBulkAdd, std::function<void()> onDismiss,
                             QWidget *parent)
    : TimeEntryView(new TimeEntryViewState(std::move(entries), provider, std::move(config), std::move(onBulkAdd),
                                           std::move(onDismiss)),
                    parent) {}

TimeEntryView::TimeEntryView(TimeEntryViewState *state, QWidget *parent) : QWidget(parent), m_state(state) {
    // The state was created without a parent; from here on it is deleted with the view.
    m_state->setParent(this);
    setFixedWidth(editorWidth);
    // Must come before the connections and the first refresh(), which use the header, footer,
    // billable section and rows made here.
    build();
    connect(m_state, &TimeEntryViewState::itemChanged, this, &TimeEntryView::refresh);
    connect(m_state, &TimeEntryViewState::loadingChanged, this, &TimeEntryView::refresh);
    connect(m_state, &TimeEntryViewState::proposalChanged, this, &TimeEntryView::showProposal);
    // Using the view as receiver ends these connections when it is destroyed, even if the provider
    // lives on.
    if (DataProvider *provider = m_state->provider()) {
        // The roles decide the lock and the billable section, the workspace the rules of every row.
        connect(provider, &DataProvider::workspaceChanged, this, &TimeEntryView::refresh);
        connect(provider, &DataProvider::userRolesChanged, this, &TimeEntryView::refresh);
        connect(provider, &DataProvider::userChanged, this, &TimeEntryView::refresh);
    }
    controlTheme::follow(this);
    refresh();
}

void TimeEntryView::build() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget(this);
    outer->addWidget(m_column);
    auto *column = new QVBoxLayout(m_column);
    // No side margins here: header, footer and scroll content each bring their own, so the scroll
    // area itself reaches both edges of the column.
    column->setContentsMargins(0, inset, 0, inset);
    column->setSpacing(spacing);
    column->addWidget(buildHeader());
    column->addWidget(buildScrollArea());
    m_footer = new TimeEntryViewFooter(m_state, m_column);
    m_footer->setContentsMargins(inset, 0, inset, 0);
    column->addWidget(m_footer);
    m_overlay = formOverlay(m_column);
}

QWidget *TimeEntryView::buildHeader() {
    m_headerFrame = new QWidget(m_column);
    auto *frame = new QVBoxLayout(m_headerFrame);
    frame->setContentsMargins(edgeInsets(inset, spacing));
    m_header = new TimeEntryViewHeader(m_state, m_headerFrame);
    frame->addWidget(m_header);
    // The editor's popover has no title bar: a reader announces its window by the header's title.
    setAccessibleName(m_header->windowName());
    return m_headerFrame;
}

QScrollArea *TimeEntryView::buildScrollArea() {
    m_scrollArea = new QScrollArea(m_column);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Tab goes to the fields, which the area scrolls into view; a stop on the area itself would show nothing, and
    // the editor opening would leave the keyboard there instead of in its first field.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollContent = new QWidget();
    m_scrollContent->setAutoFillBackground(false);
    auto *content = new QVBoxLayout(m_scrollContent);
    content->setContentsMargins(inset, 0, inset, 0);
    content->setSpacing(spacing);
    buildSections(content);
    // Takes up the spare height when the area is taller than the form, so the sections are not
    // pulled apart.
    content->addStretch(1);
    // The area takes ownership of the content, which was made without a parent. QScrollArea needs
    // the content's layout to be in place before this call.
    m_scrollArea->setWidget(m_scrollContent);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // The content's natural height, not the height the scroll area stretches it to, bounds the area.
    m_scrollContent->installEventFilter(this);
    return m_scrollArea;
}

void TimeEntryView::buildSections(QVBoxLayout *content) {
    m_rows = new TimeEntryFieldRows(m_state->provider(), itemBindings(m_state), rowsEditor(m_state), this);
    if (m_state->mode().isBulkAdd()) {
        m_bulkAddSummary = new TimeEntryViewBulkAddSummary(m_state, m_scrollContent);
        // In a bulk add both members point to the same widget, so timeSection() is set in every
        // mode and only bulkAddSummary() tells them apart.
        m_timeSection = m_bulkAddSummary;
    } else {
        m_timeSection = section(m_scrollContent, {m_rows->dateRow(), m_rows->timeRow()});
    }
    m_detailsSection = section(
        m_scrollContent, {m_rows->descriptionRow(), m_rows->projectRow(), m_rows->taskRow(), m_rows->tagsStack()});
    m_billableSection = section(m_scrollContent, {m_rows->billableRow()});
    m_customFieldSection = m_rows->customFieldsSection();
    for (QWidget *part : {static_cast<QWidget *>(m_timeSection), static_cast<QWidget *>(m_detailsSection),
                          static_cast<QWidget *>(m_billableSection), static_cast<QWidget *>(m_customFieldSection)}) {
        content->addWidget(part);
    }
}

void TimeEntryView::scheduleRowsReload() {
    if (m_rowsReloadPending) {
        return;
    }
    m_rowsReloadPending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct reloadRows() may have run since this call was queued and cleared the flag; then
        // there is nothing left to do.
        if (m_rowsReloadPending) {
            reloadRows();
        }
    });
}

void TimeEntryView::reloadRows() {
    // Cleared before the reload, so a change that arrives while the rows are being rebuilt can
    // schedule another one instead of being dropped.
    m_rowsReloadPending = false;
    m_rows->reload();
    // Collected only after reload(), because it may replace rows, and pointers taken earlier could
    // refer to widgets no longer in use. The footer is appended last, so Tab reaches it after the
    // custom fields.
    QList<QWidget *> parts{m_timeSection,     m_rows->descriptionRow(), m_rows->projectRow(),
                           m_rows->taskRow(), m_rows->tagsStack(),      m_rows->billableRow()};
    for (CustomFieldView *field : m_rows->customFieldViews()) {
        parts.append(field);
    }
    parts.append(m_footer);
    chainTabOrder(parts);
}

// Only measures: a layout request signals that the content's natural size may have changed, and
// the show event covers the first display. The event then goes on to the base class as usual.
bool TimeEntryView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_scrollContent && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)) {
        setScrollContentSize(m_scrollContent->sizeHint());
    }
    return QWidget::eventFilter(watched, event);
}

void TimeEntryView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Yields the old value while setting the flag, so only the first show passes. Hiding and
    // showing the editor again leaves the keyboard where it is.
    if (std::exchange(m_wasShown, true)) {
        return;
    }
    // After the window has given the keyboard to its first field, and after the rows have followed the copy.
    QTimer::singleShot(0, this, &TimeEntryView::focusFirstMissingField);
}

void TimeEntryView::focusFirstMissingField() {
    if (m_state->isReadOnly() || m_createForm) {
        return;
    }
    const std::optional<TimeEntryViewMissingField> missing = m_state->firstMissingField();
    if (!missing) {
        return;
    }
    // A queued reload could replace the very control that is about to get the keyboard, so it is
    // carried out now. The lookup below then works on current rows.
    if (m_rowsReloadPending) {
        reloadRows();
    }
    QWidget *control = m_rows->control(*missing);
    // A control that is absent, disabled or hidden within the editor leaves the focus unchanged.
    // The check is relative to this view, so it does not depend on whether the window around it is
    // showing.
    if (control && control->isEnabled() && control->isVisibleTo(this)) {
        control->setFocus(Qt::OtherFocusReason);
        m_scrollArea->ensureWidgetVisible(control);
    }
}

void TimeEntryView::setScrollContentSize(QSize size) {
    m_scrollContentSize = size;
    // Content 320 high gives a minimum of 320, so it shows without scrolling; content 720 high
    // gives 500 and the rest scrolls. This is a lower bound only, and the layout may still make
    // the area taller.
    m_scrollArea->setMinimumHeight(std::min(maximumScrollMinimumHeight, size.height()));
}

// Safe to call repeatedly, since it derives everything from the current state. The rows are not
// disabled here as the header is: they ask for the read-only flag through the function given to
// them in rowsEditor().
void TimeEntryView::refresh() {
    const bool readOnly = m_state->isReadOnly();
    m_headerFrame->setEnabled(!readOnly);
    m_header->refresh();
    if (m_bulkAddSummary) {
        m_bulkAddSummary->setEnabled(!readOnly);
    }
    const DataProvider *provider = m_state->provider();
    // Without the right to change it there is no billable section at all, not a disabled one.
    m_billableSection->setVisible(provider && provider->canEditBillable());
    m_footer->refresh();
    scheduleRowsReload();
}

void TimeEntryView::showProposal() {
    const std::optional<AddProposal> &proposal = m_state->proposal();
    // The proposal has ended: forgetting the form lets focusFirstMissingField() act again, and the
    // zero minimum lets the column shrink back from the height a tall form had forced on it.
    if (!proposal) {
        m_createForm = nullptr;
        m_overlay->setCard(nullptr);
        m_column->setMinimumHeight(0);
        return;
    }
    m_createForm = makeCreateForm(*proposal);
    // The form may be taller than the editor: the editor grows to hold it.
    m_column->setMinimumHeight(m_createForm->sizeHint().height() + 2 * inset);
    m_overlay->setCard(m_createForm);
}

// Makes the form that matches the kind of proposal, without a parent; showProposal() passes it to
// the overlay. Each form gets the text from the picker, a callback for the created object and the
// shared close callback. All of them hold the state through a QPointer and do nothing once it is
// gone.
QWidget *TimeEntryView::makeCreateForm(const AddProposal &proposal) {
    DataProvider *provider = m_state->provider();
    const QPointer<TimeEntryViewState> state = m_state;
    const auto close = [state] {
        if (state) {
            state->closeProposal();
        }
    };
    return std::visit(
        [&](const auto &request) -> QWidget * {
            using P = std::decay_t<decltype(request)>;
            // Copied, because the callbacks below run after this function has returned, when the
            // state may no longer hold the proposal that the request refers to.
            const auto onSuccess = request.proposal.onSuccess;
            if constexpr (std::is_same_v<P, ProjectAddProposal>) {
                return new ProjectView(
                    provider, request.proposal.text,
                    [state, onSuccess](const Project &project) {
                        // The created object goes to the state together with the picker's
                        // onSuccess, so the working copy is changed there and not by the form.
                        if (state) {
                            state->assignCreatedProject(project, onSuccess);
                        }
                    },
                    close);
            } else if constexpr (std::is_same_v<P, TaskAddProposal>) {
                return new TaskView(
                    provider, request.proposal.text, request.project,
                    [state, onSuccess](const Project::Task &task) {
                        if (state) {
                            state->assignCreatedTask(task, onSuccess);
                        }
                    },
                    close);
            } else {
                // Whatever is neither a project nor a task proposal ends up here, so a further
                // kind needs its own branch above.
                return new TagView(
                    provider, request.proposal.text,
                    [state, onSuccess](const Tag &tag) {
                        if (state) {
                            state->appendCreatedTag(tag, onSuccess);
                        }
                    },
                    close);
            }
        },
        proposal);
}

} // namespace hv
