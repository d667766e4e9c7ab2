/*
 * Stacks children in a framed column and keeps a divider widget in front of each. Dividers and
 * children live in two lists that share their indexes, so addChild() and the handler for a
 * destroyed child change both together. updateDividers() then decides which dividers show; it runs
 * after each such change and whenever the event filter sees a child shown or hidden.
 */
#include "Scenes/_Components/GroupBoxSection.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace hv {

namespace {

class Divider : public QWidget {
public:
    explicit Divider(QWidget *parent) : QWidget(parent) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), controlTheme::separator()); }
};

} // namespace

GroupBoxSection::GroupBoxSection(Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_alignment(alignment), m_column(new QVBoxLayout(this)) {
    m_column->setSpacing(itemSpacing);
    // The insets add up to 11 pixels at the sides and 10 at the top and bottom.
    m_column->setContentsMargins(boxMargin + horizontalInset, boxMargin + verticalInset, boxMargin + horizontalInset,
                                 boxMargin + verticalInset);
    controlTheme::follow(this);
}

// The children outlive this part of the object: QWidget deletes them after this destructor, when the lists
// the section keeps are gone. They must no longer report to it.
GroupBoxSection::~GroupBoxSection() {
    for (QWidget *child : std::as_const(m_children)) {
        child->removeEventFilter(this);
        disconnect(child, nullptr, this, nullptr);
    }
}

void GroupBoxSection::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    for (QWidget *child : std::as_const(m_children)) {
        // Children that grow were added without an alignment; giving them one now would shrink
        // them to their size hint.
        if (!(child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)) {
            m_column->setAlignment(child, m_alignment);
        }
    }
}

void GroupBoxSection::addChild(QWidget *child) {
    auto *divider = new Divider(this);
    m_column->addWidget(divider);
    // A child that grows spans the column, as flexible rows do; the others line up by the alignment.
    const bool spans = child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    m_column->addWidget(child, 0, spans ? Qt::Alignment() : m_alignment);
    m_dividers.append(divider);
    m_children.append(child);
    child->installEventFilter(this);
    connect(child, &QObject::destroyed, this, [this, child] {
        const qsizetype at = m_children.indexOf(child);
        // By now the child is past its QWidget destructor, so its pointer serves only for the
        // lookup. It must leave the list before updateDividers() calls isHidden() on the entries.
        m_children.removeAt(at);
        delete m_dividers.takeAt(at);
        updateDividers();
    });
    updateDividers();
}

bool GroupBoxSection::hasDividerBefore(const QWidget *child) const {
    const qsizetype at = m_children.indexOf(const_cast<QWidget *>(child));
    // isHidden() reads the divider's own flag, so the answer also holds while the section is not
    // on screen. An unknown child gives -1 and thus false.
    return at >= 0 && !m_dividers.at(at)->isHidden();
}

void GroupBoxSection::updateDividers() {
    bool visibleBefore = false;
    // For children shown, hidden, shown, the dividers come out hidden, hidden, shown: the third
    // child still has a visible one somewhere before it.
    for (qsizetype i = 0; i < m_children.size(); ++i) {
        const bool visible = !m_children.at(i)->isHidden();
        m_dividers.at(i)->setHidden(!(visible && visibleBefore));
        visibleBefore = visibleBefore || visible;
    }
}

bool GroupBoxSection::eventFilter(QObject *watched, QEvent *event) {
    // These two events report the child's own state and arrive even while the section is hidden,
    // when plain Show and Hide would not.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
        m_children.contains(static_cast<QWidget *>(watched))) {
        updateDividers();
    }
    return QWidget::eventFilter(watched, event);
}

void GroupBoxSection::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(controlTheme::groupBoxBorder(), 1));
    painter.setBrush(controlTheme::groupBoxBackground());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

} // namespace hv
