#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace hv {

// The framed block of a settings form: a column of children in a group box, with a thin divider between
// consecutive visible children and none before the first. A hidden child is no child: it gets no divider, and
// the dividers follow at once when children are shown or hidden.
class GroupBoxSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int itemSpacing = 10;
    static constexpr int verticalInset = 4;
    static constexpr int horizontalInset = 5;
    static constexpr int boxMargin = 6;

    explicit GroupBoxSection(Qt::Alignment alignment = Qt::AlignHCenter, QWidget *parent = nullptr);
    ~GroupBoxSection() override;

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    void addChild(QWidget *child);
    const QList<QWidget *> &childViews() const { return m_children; }
    // Whether a divider stands before the child.
    bool hasDividerBefore(const QWidget *child) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateDividers();

    Qt::Alignment m_alignment;
    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_children;
    QList<QWidget *> m_dividers; // m_dividers[i] stands before m_children[i]
};

} // namespace hv
