#pragma once

#include <QListView>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace hv {

class TimeTrackerListModel;

// The scrolling list of the main screen. The header row of the section being scrolled stays at the top of the
// visible area until the next section's header pushes it away; day rows scroll under it. A click activates a
// row and a right click opens the menu of the row's actions. The keyboard walks the rows that act (groups, their
// entries, the load-more row) with a ring on the current one: Return activates it as a click does, the menu key
// or Shift+F10 opens its menu, Left and Right collapse and expand a group.
class TimeTrackerListView : public QListView {
    Q_OBJECT

public:
    explicit TimeTrackerListView(TimeTrackerListModel &model, QWidget *parent = nullptr);

    // The row whose header is pinned at the top, -1 when the top section's header is in its own place.
    int pinnedHeaderRow() const;
    // Where the pinned header is drawn, in viewport coordinates.
    QRect pinnedHeaderRect() const;
    // The row's more-menu at the position (viewport coordinates); none for a row without actions.
    void openRowMenu(int row, const QPoint &position);
    int trailingInset() const;
    // Another list in the same view (another workspace's): from its top, with no current row.
    void startAtTop();
    using QListView::edit;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // A release the delegate took (a row's own button) is no click on the row.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void updateInsets();
    int topSectionRow() const;
    int nextSectionRow(int after) const;
    // The next row the keyboard stops on from row, upwards for a negative step; -1 when there is none.
    int keyRow(int from, int step) const;
    void moveKeyTo(int row);
    void setKeyRow(int row);
    void restoreKeyRow();
    void takeDeletedRow(const QStringList &entryIds);
    void settleAfterDeletion();
    void forgetKeyRow();
    void rememberTopRow();
    void keepTopRow();
    void paintKeyRing();

    // The row at the top of the viewport before a reset, by identity, and how far above the top it began.
    struct TopRow {
        int kind;
        QString key;
        int offset;
    };

    TimeTrackerListModel &m_model;
    bool m_releaseTaken = false;
    bool m_firstRowsPainted = false;
    // The current row by identity, so that a rebuild (a group expanded, a reload) keeps the keyboard's place.
    std::optional<std::pair<int, QString>> m_keyRow;
    int m_keyRowIndex = -1;
    std::optional<TopRow> m_topRow;
    // The ring shows from a key press or a Tab into the list until the next click in it.
    bool m_keyboardUsed = false;
    // A row's deletion runs; the key row names the deleted row until it ends.
    bool m_deletionRunning = false;
};

} // namespace hv
