#pragma once

#include <QColor>
#include <QHeaderView>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSplitter>

#include <functional>

namespace hv {

// The look of a column header of the tracker's tables: the background of the theme in force at each draw.
struct CustomBackgroundTableHeaderCell {
    // White in the light theme, black at 10 % in the dark one.
    static QColor backgroundColor();
};

// The select-all checkbox of a table's first column header. It allows the mixed mark only while it is told
// to show it, so a click moves a mixed box on and otherwise toggles on and off; the header view draws it and
// hands it the clicks.
class CheckboxTableHeaderCell : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Qt::CheckState checkState() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    bool allowsMixedState() const { return m_allowsMixedState; }

    void setCheckboxState(Qt::CheckState state, bool isEnabled);
    // A user's click: ignored while disabled; otherwise the state advances, the mixed mark is no longer
    // allowed and the callback hears the new state.
    void checkboxClicked();

    std::function<void(Qt::CheckState)> onCheckboxStateChange;

signals:
    void changed();

private:
    Qt::CheckState m_state = Qt::Unchecked;
    bool m_enabled = true;
    bool m_allowsMixedState = false;
};

// The header of the tracker's tables: every section on the themed background with its title and sort
// indicator; the first section shows the checkbox cell, when there is one, centred and clickable.
//
// The keyboard reaches the sections a click acts on (the enabled checkbox and the sorting columns) as one Tab
// stop: Left and Right move between them, Space and Return act as the click does, and the section under the
// keyboard wears the accent ring. A reader hears each such section by its title, the checkbox as "Select all",
// with its state or the way the column sorts.
class CustomTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit CustomTableHeaderView(QWidget *parent = nullptr);

    void setCheckboxCell(CheckboxTableHeaderCell *cell);
    CheckboxTableHeaderCell *checkboxCell() const { return m_checkboxCell; }
    // Where the checkbox stands, in the header's coordinates; empty without a cell.
    QRect checkboxRect() const;

    // The sections whose click sorts the table.
    void setSortableSections(const QSet<int> &sections) { m_sortableSections = sections; }
    // The section the keyboard acts on, or -1 when none can act.
    int keyboardSection() const;

    // What a reader hears of a section beyond its shown title; empty where the title says it all.
    QString accessibleName(int logicalIndex) const;
    QString accessibleDescription(int logicalIndex) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QSize sizeHint() const override;

private:
    bool acts(int logicalIndex) const;
    void moveKeyboardSection(int step, bool toEnd);
    void actOnKeyboardSection();
    void announceKeyboardSection();

    QPointer<CheckboxTableHeaderCell> m_checkboxCell;
    QSet<int> m_sortableSections;
    int m_keyboardSection = -1;
    bool m_pressedOnCheckbox = false;
};

// The split view between the items and the grouped apps, its hairline divider in the theme's colour.
class CustomNSSplitView : public QSplitter {
    Q_OBJECT
public:
    explicit CustomNSSplitView(QWidget *parent = nullptr);

    // "#000000" at 8 % in the light theme, "#FFFFFF" at 8 % in the dark one, at each call.
    static QColor dividerColor();

protected:
    QSplitterHandle *createHandle() override;
};

} // namespace hv
