#pragma once

#include "Scenes/_Components/BaseNSViews.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace hv {

// A frameless window anchored to a control, with an arrow on the edge that faces it; it closes when the user
// clicks outside it.
class PopoverFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int arrowDepth = 7;

    // How the popover ends. A popup ends as soon as another window shows or takes the keyboard. A panel whose rows
    // open the program's other windows and sheets stays open beside them; it ends on a press outside it (its
    // anchor's too, which the press then does not reach), on Escape, and when the program loses the keyboard
    // to another program.
    enum class Closing { withOtherWindows, onPressOutside };

    explicit PopoverFrame(QWidget *content, Closing closing = Closing::withOtherWindows);

    // Shows the popover beside the anchor, on the anchor's given edge, or on the opposite one where the screen has
    // no room on the given one; moved along the edge as far as the screen needs, its arrow pointing at the anchor.
    void showRelativeTo(QWidget *anchor, Qt::Edge edge);
    Qt::Edge edge() const { return m_edge; }
    bool isShown() const { return isVisible(); }

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitOutline();
    void setEdge(Qt::Edge edge);
    void place();
    // The panel stands above its anchor's window, as a popup does.
    void attachTo(QWidget *anchor);

    QWidget *m_content;
    const Closing m_closing;
    QPointer<QWidget> m_anchorWidget;
    Qt::Edge m_edge = Qt::BottomEdge;
    // The anchor's frame on the screen, as it was when the popover was shown.
    QRect m_anchor;
    // Where along its edge the arrow points; the middle until placed.
    std::optional<int> m_arrowAt;
    bool m_placing = false;
};

// The content of an info popover: the text on one label, 10 points from every edge, never wider than 400 points.
class InfoPopoverViewController : public BaseStorybordlessNSViewController {
    Q_OBJECT
public:
    explicit InfoPopoverViewController(const QString &text, QObject *parent = nullptr);

    QLabel *label() const { return m_label; }

protected:
    void viewDidLoad() override;

private:
    QLabel *m_label;
};

// A popover that shows one text; its owner shows it beside a control of its choosing.
class InfoPopover : public QObject {
    Q_OBJECT
public:
    explicit InfoPopover(const QString &text, QObject *parent = nullptr);
    ~InfoPopover() override;

    InfoPopoverViewController *contentViewController() const { return m_controller; }
    PopoverFrame *frame() const { return m_frame; }
    void show(QWidget *anchor, Qt::Edge edge);
    void close();

private:
    InfoPopoverViewController *m_controller;
    PopoverFrame *m_frame;
};

} // namespace hv
