/*
 * Draws a row of equally wide segments, takes mouse and key input, and describes the same segments
 * to assistive technology. Clicks, arrow keys and the accessible press action all go through
 * setCurrentIndex(), which stores the choice, repaints, tells the reader and then emits the
 * signal. Painting, hit testing and the accessible rectangles share segmentRect(), so they agree
 * on where a segment lies. The accessible objects keep no copy of the labels or the choice but
 * read them from the control.
 */
#include "Scenes/Developer/SegmentedControl.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace hv {

namespace {
constexpr int controlHeight = 24;
constexpr int padding = 14;
constexpr qreal radius = 6;

class AccessibleSegmentedControl;

// One segment: it has no widget of its own, so it reads and chooses through the control.
class AccessibleSegment final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The control's interface is borrowed, not owned. It deletes its segments in its destructor,
    // so they do not outlive it.
    AccessibleSegment(QAccessibleInterface *control, int index) : m_control(control), m_index(index) {}

    // The pointer is tested first: an accessible widget's object() is null once the widget is
    // gone, and the labels must not be read then.
    bool isValid() const override { return control() && m_index < control()->labels().size(); }
    // With no QObject behind it, a segment cannot be looked up by object; child() registers it by
    // id instead.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_control->window(); }
    QAccessibleInterface *parent() const override { return m_control; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? control()->labels().at(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // segmentRect() answers in the control's coordinates, but accessibility works in screen
        // coordinates, so the corner is mapped.
        const QRect segment = control()->segmentRect(m_index);
        return {control()->mapToGlobal(segment.topLeft()), segment.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QAccessible::State whole = m_control->state();
        state.invisible = whole.invisible;
        state.offscreen = whole.offscreen;
        state.disabled = whole.disabled;
        state.focusable = true;
        state.selectable = true;
        const bool chosen = control()->currentIndex() == m_index;
        state.selected = chosen;
        // The keyboard focus rests on the control as a whole; reporting it on the chosen segment
        // matches focusChild().
        state.focused = chosen && control()->hasFocus();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override {
        return isValid() && control()->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &actionName) override {
        // Checked again because a client may act on a name it obtained before the control was
        // disabled.
        if (actionName == pressAction() && isValid() && control()->isEnabled()) {
            control()->setCurrentIndex(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    SegmentedControl *control() const { return static_cast<SegmentedControl *>(m_control->object()); }

    QAccessibleInterface *m_control;
    int m_index;
};

class AccessibleSegmentedControl final : public QAccessibleWidget {
public:
    explicit AccessibleSegmentedControl(SegmentedControl *control)
        : QAccessibleWidget(control, QAccessible::PageTabList) {}
    ~AccessibleSegmentedControl() override {
        // Registering handed the segments to Qt's cache, so they are removed there by id rather
        // than deleted directly.
        for (QAccessible::Id id : std::as_const(m_segments)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return int(control()->labels().size()); }
    QAccessibleInterface *child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // The labels are fixed once the control is made, so the segments are made once each.
        while (m_segments.size() <= index) {
            // The position in the list is the segment's index, so the gap is filled in order: a
            // first request for child 2 makes 0, 1 and 2.
            m_segments.append(QAccessible::registerAccessibleInterface(
                new AccessibleSegment(const_cast<AccessibleSegmentedControl *>(this), int(m_segments.size()))));
        }
        return QAccessible::accessibleInterface(m_segments.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        // An interface that is not one of the segments gives -1.
        return int(m_segments.indexOf(QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child))));
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        const QPoint at = control()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            if (control()->segmentRect(i).contains(at)) {
                return child(i);
            }
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override {
        return control()->hasFocus() ? child(control()->currentIndex()) : nullptr;
    }

private:
    SegmentedControl *control() const { return static_cast<SegmentedControl *>(widget()); }

    mutable QList<QAccessible::Id> m_segments;
};

// Qt passes the class name from the meta-object, which includes the namespace. Null lets other
// factories try the object.
QAccessibleInterface *segmentedControlFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("hv::SegmentedControl")) {
        return new AccessibleSegmentedControl(static_cast<SegmentedControl *>(object));
    }
    return nullptr;
}

} // namespace

void installSegmentedControlAccessible() {
    static bool installed = false;
    // exchange() sets the flag and returns its old value, so only the first call sees false and
    // installs the factory.
    if (!std::exchange(installed, true)) {
        QAccessible::installFactory(segmentedControlFactory);
    }
}

// The initial index is expected to lie within the labels; it is stored directly, and no signal
// announces it.
SegmentedControl::SegmentedControl(QStringList labels, int current, QWidget *parent)
    : QWidget(parent), m_labels(std::move(labels)), m_current(current) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(controlTheme::systemFont(13));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    controlTheme::follow(this, [this] { update(); });
}

void SegmentedControl::setCurrentIndex(int index) {
    // An index outside the row is ignored, not clamped, which keyPressEvent() relies on. Choosing
    // the current segment again emits nothing, so a listener that writes the value back does not
    // loop.
    if (index < 0 || index >= m_labels.size() || index == m_current) {
        return;
    }
    m_current = index;
    update();
    // As a tab bar tells it: the reader follows the choice, and the focus with it while the control has it.
    if (QAccessible::isActive()) {
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            // The child number is resolved through child(). m_current already holds the new index,
            // so a state read in response shows the new choice.
            focus.setChild(index);
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(index);
        QAccessible::updateAccessibility(&selection);
    }
    // Emitted last, so a slot that reads currentIndex() gets the new value.
    emit currentIndexChanged(index);
}

QSize SegmentedControl::sizeHint() const {
    int widest = 0;
    for (const QString &label : m_labels) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(label));
    }
    // Each segment gets the width of the widest label plus padding on both sides; the 4 restores
    // the inset segmentRect() takes off. Three labels, the widest 40 pixels, give 3 * (40 + 28) +
    // 4 = 208.
    return {int(m_labels.size()) * (widest + 2 * padding) + 4, controlHeight};
}

QRect SegmentedControl::segmentRect(int index) const {
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    // At least 1, so a control without labels does not divide by zero.
    const int count = std::max<int>(1, int(m_labels.size()));
    // Both edges are derived from the full width instead of adding up a rounded segment width, so
    // neighbours meet without gaps and the last one reaches the inner edge. A width of 100 in
    // three has edges at 0, 33, 66 and 100.
    const int left = inner.left() + inner.width() * index / count;
    const int right = inner.left() + inner.width() * (index + 1) / count;
    return {left, inner.top(), right - left, inner.height()};
}

void SegmentedControl::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(controlTheme::fieldBackground());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.setPen(controlTheme::separator());
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the outline on whole pixels, which keeps it crisp under
    // antialiasing.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    for (int i = 0; i < m_labels.size(); ++i) {
        const QRect segment = segmentRect(i);
        if (i == m_current) {
            painter.setPen(hasFocus() ? controlTheme::controlAccent() : controlTheme::fieldBorder());
            painter.setBrush(controlTheme::popoverBackground());
            painter.drawRoundedRect(QRectF(segment).adjusted(0.5, 0.5, -0.5, -0.5), radius - 2, radius - 2);
        } else if (i > 0 && i - 1 != m_current) {
            // A divider stands only between two segments that are both not chosen: with segment 1
            // of four chosen, just the one before segment 3 is drawn.
            painter.setPen(controlTheme::separator());
            painter.drawLine(segment.left(), segment.top() + 5, segment.left(), segment.bottom() - 5);
        }
        painter.setPen(isEnabled() ? controlTheme::label() : controlTheme::disabledControlText());
        painter.drawText(segment, Qt::AlignCenter, m_labels.at(i));
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent *event) {
    for (int i = 0; i < m_labels.size(); ++i) {
        // A press on the two-pixel rim lies in no segment and changes nothing.
        if (segmentRect(i).contains(event->position().toPoint())) {
            setCurrentIndex(i);
            return;
        }
    }
}

void SegmentedControl::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Left) {
        // No wrapping at the ends: at index 0 this asks for -1, which setCurrentIndex() ignores.
        setCurrentIndex(m_current - 1);
    } else if (event->key() == Qt::Key_Right) {
        setCurrentIndex(m_current + 1);
    } else {
        // The base class ignores keys it has no use for, so they can travel on to the parent
        // widget.
        QWidget::keyPressEvent(event);
    }
}

} // namespace hv
