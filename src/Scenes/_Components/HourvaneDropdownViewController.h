#pragma once

#include "Scenes/_Components/HourvaneDropdownDelegates.h"
#include "Scenes/_Components/HourvaneDropdownTypes.h"
#include "Scenes/_Components/KeyRelease.h"
#include "Scenes/_Components/WeakDelegate.h"

#include "ExtensionsAndHelpers/TaskTimer.h"

#include <QListView>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace hv {

class HourvaneLoaderView;
class HourvaneDropdownItemsModel;

// The list of the dropdown: its own highlight, painted by the cells, instead of the view's selection; keys on
// their release; the pointer's row reported as it enters and leaves rows.
class HourvaneDropdownListView : public QListView {
public:
    explicit HourvaneDropdownListView(QWidget *parent = nullptr);

    // A key released after its press reached the list.
    std::function<void(ReportedKey)> onKeyUp;
    // The row the pointer entered (true) or left (false).
    std::function<void(int row, bool entered)> onMouseEntered;

    void keyboardSearch(const QString &) override {}

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void hover(int row);

    PressedKeys m_pressedKeys;
    int m_hoveredRow = -1;
};

// The content of the dropdown's popover: the list of group headers and rows, an optional create-new button above
// it and a spinner over it. It keeps the highlighted row, moves it with the arrow keys and the pointer, and
// reports every decision to its delegate, the dropdown.
class HourvaneDropdownTypes::ViewController : public QWidget {
public:
    static constexpr int visibleRows = 10;
    static constexpr qreal endProximity = 50;
    static constexpr TimeInterval endThrottle = 2.0;

    explicit ViewController(Config config, QWidget *parent = nullptr);
    ~ViewController() override;

    const Config &config() const { return m_config; }
    HourvaneDropdownViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(HourvaneDropdownViewControllerDelegate *delegate) { m_delegate.set(delegate); }

    const QList<Item> &items() const { return m_items; }
    // The highlighted row; -1 for none.
    int selectedCell() const { return m_selectedCell; }
    // Whether the highlight is on the create-new button above the rows: Up from the first row moves it there, so
    // that the keyboard reaches the button as the pointer does, and Return then presses it.
    bool isAddProposalHighlighted() const { return m_addProposalHighlighted; }

    void setItems(const QList<Item> &items, bool selectFirst);
    void setAddProposal(const std::optional<QString> &title);
    void setLoading(bool loading);
    void reloadData();
    void selectFirstRow();
    void selectNextRow(std::optional<int> from = std::nullopt);
    void selectPreviousRow(std::optional<int> from = std::nullopt);
    void confirmSelectedRow();
    void resetSelection();
    // Gives the keyboard to the list, for a dropdown without typed input.
    void focusList();

    // The height of the list: the first ten items.
    qreal scrollViewHeight() const { return m_scrollViewHeight; }
    bool throttlesEndOfList() const { return m_reloadTask.has_value(); }

    HourvaneDropdownListView *tableView() const { return m_tableView; }
    QPushButton *button() const { return m_button; }
    HourvaneLoaderView *loader() const { return m_loader; }

    // Called when the height the content asks for changes, so the popover can follow.
    std::function<void()> onContentSizeChange;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void highlightRow(int row);
    void unhighlightRow(int row);
    void selectRow(int row);
    void updateRow(int row);
    void mouseEntered(int row, bool entered);
    void confirmItemSelection(int row);
    void buttonAction();
    void setAddProposalHighlighted(bool highlighted);
    void styleButton();
    void boundsChanged();
    void keyUp(ReportedKey key);
    void layOut();
    int buttonHeight() const;
    bool isEnabledRow(int row) const;

    Config m_config;
    WeakDelegate<HourvaneDropdownViewControllerDelegate> m_delegate;
    QList<Item> m_items;
    int m_selectedCell = -1;
    bool m_addProposalHighlighted = false;
    qreal m_scrollViewHeight = 200;
    std::optional<TaskHandle> m_reloadTask;
    QPushButton *m_button = nullptr;
    HourvaneDropdownListView *m_tableView = nullptr;
    HourvaneDropdownItemsModel *m_model = nullptr;
    HourvaneLoaderView *m_loader = nullptr;
};

} // namespace hv
