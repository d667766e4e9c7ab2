#pragma once

#include <QStringList>
#include <QWidget>

namespace hv {

// A row of segments of which exactly one is chosen, like the tool bar's view pickers: a click or the arrow keys
// choose another; the labels are shown as given.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(QStringList labels, int current = 0, QWidget *parent = nullptr);

    const QStringList &labels() const { return m_labels; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // Where a segment lies, for a click on it.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;

signals:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStringList m_labels;
    int m_current;
};

// A screen reader meets the control as a row of page tabs named by their labels, the chosen one selected, each
// choosing itself on its press action. Installed once, before the first window is shown.
void installSegmentedControlAccessible();

} // namespace hv
