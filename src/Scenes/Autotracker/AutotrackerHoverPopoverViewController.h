#pragma once

#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace hv {

// The small window the day timeline shows over a tracked span while the pointer rests on it: the item's name
// and duration, on the timeline's fill, without an arrow. The three texts are only stored when set; the labels
// take them each time the popover is shown, and its colours follow themeChanged. Escape in its window closes it.
class AutotrackerHoverPopoverViewController : public QWidget {
    Q_OBJECT
public:
    explicit AutotrackerHoverPopoverViewController(QWidget *parent = nullptr);

    QString autotrackerItemId;
    QString autotrackerItemName;
    QString autotrackerItemDuration;

    QLabel *itemName() const { return m_itemName; }
    QLabel *itemTime() const { return m_itemTime; }
    QColor backgroundColor() const { return m_background; }

    void changeTheme();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF outline() const;

    QLabel *m_itemName;
    QLabel *m_itemTime;
    QColor m_background;
    QColor m_base;
    QPointer<QShortcut> m_escape;
};

} // namespace hv
