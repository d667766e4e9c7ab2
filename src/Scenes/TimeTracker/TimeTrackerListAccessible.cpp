/*
 * Describes the main list to assistive technology as a tree of three levels: the list, its rows
 * and the buttons of entry rows. Qt asks the factory for the list's interface, which makes rows on
 * demand, and a row makes its buttons when it is built. Qt's registry holds the interfaces and the
 * parents keep only their ids, so each parent has to delete its children there. Rows and buttons
 * know their place by row index alone, which is why the list drops them when the model resets or
 * its row count changes. Actions are queued to the event loop instead of running inside the
 * reader's call.
 */
#include "Scenes/TimeTracker/TimeTrackerListAccessible.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerListView.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace hv {

namespace {

using Kind = TimeTrackerListModel::Kind;

class AccessibleTimeTrackerList;

// A button of an entry's row: it has no widget of its own while the row is off screen, so it acts on the row's
// actions directly.
class AccessibleRowButton final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Inside this class the name hides the alias for the model's row kinds declared above.
    enum class Kind { continueEntry, more };

    AccessibleRowButton(QAccessibleInterface *row, TimeTrackerListView *list, int rowIndex, Kind kind)
        : m_row(row), m_list(list), m_rowIndex(rowIndex), m_kind(kind) {}

    // The pointer to the list is cleared when the widget is destroyed, which makes the button
    // invalid without a notice from anyone.
    bool isValid() const override { return m_list; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_row->window(); }
    QAccessibleInterface *parent() const override { return m_row; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return {};
        }
        return m_kind == Kind::continueEntry ? localized("Continue") : localized("More");
    }
    void setText(QAccessible::Text, const QString &) override {}
    // The button has no geometry of its own and reports the whole row's. Both buttons of a row
    // therefore cover the same area, and AccessibleRow::childAt() names neither of them.
    QRect rect() const override { return m_row->rect(); }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        // Visibility follows the row, since the button exists here even when nothing is drawn for
        // it.
        state.invisible = m_row->state().invisible;
        state.offscreen = m_row->state().offscreen;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Not owned. The row deletes its buttons in its destructor, so this pointer holds for the
    // button's whole life.
    QAccessibleInterface *m_row;
    QPointer<TimeTrackerListView> m_list;
    int m_rowIndex;
    Kind m_kind;
};

// A row of the list, read from the list's model: what it shows is what the delegate draws from the same row.
class AccessibleRow final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleRow(QAccessibleInterface *list, TimeTrackerListView *view, int row)
        : m_list(list), m_view(view), m_row(row) {
        // model() reads m_view, which is already set here because the initialiser list comes
        // before the body.
        const TimeTrackerListModel *listModel = model();
        if (!listModel || row >= listModel->rowCount()) {
            return;
        }
        const TimeTrackerListModel::Row &r = listModel->row(row);
        // Headings and the load-more row carry no entry and get no buttons, so their child count
        // is 0.
        if (!r.entry) {
            return;
        }
        // Whether there is a continue button is settled once, when the row is made. An entry that
        // can be continued has Continue as child 0 and More as child 1; any other entry has More
        // as child 0.
        if (listModel->rowActions(row).onContinue) {
            m_buttons.append(QAccessible::registerAccessibleInterface(
                new AccessibleRowButton(this, view, row, AccessibleRowButton::Kind::continueEntry)));
        }
        m_buttons.append(QAccessible::registerAccessibleInterface(
            new AccessibleRowButton(this, view, row, AccessibleRowButton::Kind::more)));
    }
    // Registered interfaces stay in Qt's registry until they are deleted by id; left there, the
    // buttons would point to a row that is gone.
    ~AccessibleRow() override {
        for (QAccessible::Id id : std::as_const(m_buttons)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    // False once the view is destroyed or the list has become shorter than this row's index. The
    // methods that read the model's row test this first, since row() is given the bare index.
    bool isValid() const override { return model() && m_row < model()->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list->window(); }
    QAccessibleInterface *parent() const override { return m_list; }
    QAccessibleInterface *child(int index) const override {
        return index >= 0 && index < m_buttons.size() ? QAccessible::accessibleInterface(m_buttons.at(index)) : nullptr;
    }
    int childCount() const override { return int(m_buttons.size()); }
    int indexOfChild(const QAccessibleInterface *child) const override {
        // An interface that is not one of this row's buttons gives -1, the answer Qt expects for a
        // stranger.
        return int(m_buttons.indexOf(QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child))));
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // Only the name is answered; a description, value or help text stays empty. The name is put
    // together at each call, so it follows the model without being stored.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) {
            return {};
        }
        const TimeTrackerListModel::Row &r = model()->row(m_row);
        switch (r.kind) {
        case Kind::sectionHeader:
        case Kind::day:
            return joined({r.title, r.time});
        case Kind::loadMore:
            return localized("Load more");
        case Kind::group:
        case Kind::entry:
            break;
        }
        const DataProvider &provider = model()->store().provider();
        const TimeTrackerRowOptions options{.timeFormat = provider.timeFormat(),
                                            .timeViewMode = provider.timeViewMode()};
        // A group of several entries is read with the span from its earliest start to its latest
        // end. With entries from 9:00 to 10:00 and from 11:00 to 12:00, the range runs from 9:00
        // to 12:00. A group of one entry, and an entry row, give the entry's own range.
        const bool several = r.kind == Kind::group && r.group->hasMultipleEntries();
        const QString range = several
                                  ? timeTrackerTimeRange(r.group->earliestStart(options.timeViewMode),
                                                         r.group->latestEnd(options.timeViewMode), options.timeFormat)
                                  : timeTrackerTimeRange(*r.entry, options);
        return joined({r.description, r.label, r.tags, r.time, range});
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!m_view || !isValid()) {
            return {};
        }
        const QRect inView = m_view->visualRect(model()->index(m_row));
        // visualRect() answers in the viewport's coordinates, while accessibility wants the
        // screen's, so the corner is mapped and the size kept.
        return QRect(m_view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }
    QAccessible::Role role() const override {
        if (!isValid()) {
            return QAccessible::ListItem;
        }
        switch (model()->row(m_row).kind) {
        case Kind::sectionHeader:
        case Kind::day:
            return QAccessible::Heading;
        case Kind::loadMore:
            return QAccessible::Button;
        case Kind::group:
        case Kind::entry:
            break;
        }
        return QAccessible::ListItem;
    }
    // Worked out afresh at each call from the view and the model. A row whose view or index is
    // gone reports only that it is invalid.
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!m_view || !isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect inView = m_view->visualRect(model()->index(m_row));
        // A row scrolled out of the viewport is off screen but still not invisible; that is
        // reported only when the list itself is hidden.
        state.offscreen = !inView.intersects(m_view->viewport()->rect());
        state.invisible = !m_view->isVisible();
        const TimeTrackerListModel::Row &r = model()->row(m_row);
        // Only group and entry rows can hold the focus, and only the view's current row does,
        // while the view has the keyboard focus.
        if (r.kind == Kind::group || r.kind == Kind::entry) {
            state.focusable = true;
            state.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row;
        }
        // A group of one entry has nothing to unfold and is not offered as expandable.
        if (r.kind == Kind::group && r.group->hasMultipleEntries()) {
            state.expandable = true;
            state.expanded = r.isExpanded;
            state.collapsed = !r.isExpanded;
        }
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    // Also the gate for doAction(): a name missing here is refused there, so a disabled list
    // performs nothing and a heading ignores a press.
    QStringList actionNames() const override {
        if (!isValid() || !m_view || !m_view->isEnabled()) {
            return {};
        }
        switch (model()->row(m_row).kind) {
        case Kind::group:
        case Kind::entry:
            return {pressAction(), showMenuAction()};
        case Kind::loadMore:
            return {pressAction()};
        case Kind::sectionHeader:
        case Kind::day:
            break;
        }
        return {};
    }
    void doAction(const QString &actionName) override {
        if (!actionNames().contains(actionName)) {
            return;
        }
        if (actionName == showMenuAction()) {
            openMenu(m_view, m_row);
            return;
        }
        // The click may rebuild the list and with it this row: it runs after the reader's call has returned.
        QTimer::singleShot(0, m_view, [view = m_view, row = m_row] {
            // No row count is compared here, because activate() ignores an index outside the list.
            if (auto *listModel = view ? qobject_cast<TimeTrackerListModel *>(view->model()) : nullptr) {
                listModel->activate(row);
            }
        });
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // The row's menu, as a right click opens it, once the reader's call has returned.
    static void openMenu(TimeTrackerListView *view, int row) {
        QTimer::singleShot(0, view, [view = QPointer<TimeTrackerListView>(view), row] {
            // The list may have been destroyed or rebuilt shorter before the event loop gets here,
            // so both are tested again.
            if (view && row < view->model()->rowCount()) {
                view->openRowMenu(row, view->visualRect(view->model()->index(row, 0)).center());
            }
        });
    }

private:
    TimeTrackerListModel *model() const {
        return m_view ? qobject_cast<TimeTrackerListModel *>(m_view->model()) : nullptr;
    }
    // Trims the parts and leaves out blank ones, so no empty pauses are read. The parts "Design",
    // "", " Website " and "1:30" become "Design, Website, 1:30".
    static QString joined(const QStringList &parts) {
        QStringList shown;
        for (const QString &part : parts) {
            if (!part.trimmed().isEmpty()) {
                shown.append(part.trimmed());
            }
        }
        return shown.join(QStringLiteral(", "));
    }

    QAccessibleInterface *m_list;
    QPointer<TimeTrackerListView> m_view;
    int m_row;
    // Ids in the order the children are numbered; the interfaces themselves belong to Qt's
    // registry.
    QList<QAccessible::Id> m_buttons;
};

// Defined after AccessibleRow because it calls openMenu(), which needs that class complete.
void AccessibleRowButton::doAction(const QString &actionName) {
    if (actionName != pressAction() || !m_list || !m_list->isEnabled()) {
        return;
    }
    if (m_kind == Kind::more) {
        AccessibleRow::openMenu(m_list, m_rowIndex);
        return;
    }
    QTimer::singleShot(0, m_list, [list = m_list, row = m_rowIndex] {
        // The lambda copies the list pointer and the index and never touches the button, which may
        // be deleted before it runs.
        auto *listModel = list ? qobject_cast<TimeTrackerListModel *>(list->model()) : nullptr;
        if (!listModel || row >= listModel->rowCount()) {
            return;
        }
        // The actions are asked for again at the time of the press, not kept from when the button
        // was made. The local copy keeps the callable alive even if continuing rebuilds the
        // model's rows.
        if (const auto actions = listModel->rowActions(row); actions.onContinue) {
            actions.onContinue();
        }
    });
}

// The list: its children are its rows (the viewport and scroll bars are the list's own parts), made as a reader
// asks for them and let go when the rows are rebuilt; a row reads its texts afresh each time.
class AccessibleTimeTrackerList final : public QAccessibleWidget {
public:
    explicit AccessibleTimeTrackerList(TimeTrackerListView *view)
        : QAccessibleWidget(view, QAccessible::List), m_watcher(new QObject(view)) {
        QAbstractItemModel *listModel = view->model();
        const auto forget = [this] { forgetRows(); };
        // The model in place at construction is the one watched. It must exist by then, which the
        // factory makes sure of.
        QObject::connect(listModel, &QAbstractItemModel::modelReset, m_watcher, forget);
        QObject::connect(listModel, &QAbstractItemModel::rowsInserted, m_watcher, forget);
        QObject::connect(listModel, &QAbstractItemModel::rowsRemoved, m_watcher, forget);
    }
    ~AccessibleTimeTrackerList() override {
        // The rows hold a plain pointer to this list and have to go before it does.
        forgetRows();
        // The view is the watcher's parent and may have deleted it already; the pointer is then
        // null and the delete does nothing. Otherwise deleting it cuts the connections.
        delete m_watcher.data();
    }

    int childCount() const override { return list()->model()->rowCount(); }
    // Answers the same interface for the same index until the rows are forgotten, so an id the
    // reader holds keeps its meaning. A long list costs only the rows that were asked for.
    QAccessibleInterface *child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        if (const auto known = m_rows.constFind(index); known != m_rows.cend()) {
            return QAccessible::accessibleInterface(known.value());
        }
        auto *made = new AccessibleRow(const_cast<AccessibleTimeTrackerList *>(this), list(), index);
        // Registering hands the row to Qt's registry; only its id is kept, under the row's index.
        m_rows.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (it.value() == id) {
                return it.key();
            }
        }
        return -1;
    }
    QAccessibleInterface *focusChild() const override {
        const QModelIndex current = list()->currentIndex();
        // Without the keyboard focus, or without a current row, no child is focused.
        return list()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        // The point arrives in screen coordinates and indexAt() takes the viewport's. A point
        // below the last row finds no index and gives no child.
        const QPoint inViewport = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex at = list()->indexAt(inViewport);
        return at.isValid() ? child(at.row()) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        // The default name steps in only when the widget has none; a name set on the widget goes
        // through the base class.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return localized("Time entries");
        }
        return QAccessibleWidget::text(t);
    }

private:
    TimeTrackerListView *list() const { return static_cast<TimeTrackerListView *>(widget()); }
    void forgetRows() {
        // The map is emptied before anything is deleted, so a lookup during the loop cannot find
        // the id of a row that is already gone. Each deleted row takes its buttons with it.
        const QHash<int, QAccessible::Id> rows = std::exchange(m_rows, {});
        for (QAccessible::Id id : rows) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    QPointer<QObject> m_watcher;
    // Mutable because child() is const in Qt's interface and still has to remember the rows it
    // makes.
    mutable QHash<int, QAccessible::Id> m_rows;
};

QAccessibleInterface *listFactory(const QString &className, QObject *object) {
    // Qt passes the class name with its namespace, so the comparison needs it too. A null answer
    // leaves the object to other factories, which also happens for a list that has no model yet.
    if (className == QLatin1String("hv::TimeTrackerListView")) {
        if (auto *view = qobject_cast<TimeTrackerListView *>(object); view && view->model()) {
            return new AccessibleTimeTrackerList(view);
        }
    }
    return nullptr;
}

} // namespace

void installTimeTrackerListAccessible() {
    static bool installed = false;
    // exchange() gives the old value: false at the first call, which installs the factory, and
    // true at later ones, which do nothing.
    if (!std::exchange(installed, true)) {
        QAccessible::installFactory(listFactory);
    }
}

} // namespace hv
