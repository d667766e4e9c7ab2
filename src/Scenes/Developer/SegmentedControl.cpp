#include "Scenes/Developer/SegmentedControl.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace hv {

namespace {
constexpr int controlHeight = 24;
constexpr int padding = 14;
constexpr qreal radius = 6;
} // namespace

SegmentedControl::SegmentedControl(QStringList labels, int current, QWidget *parent)
    : QWidget(parent), m_labels(std::move(labels)), m_current(current) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(controlTheme::systemFont(13));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    controlTheme::follow(this, [this] { update(); });
}

void SegmentedControl::setCurrentIndex(int index) {
    if (index < 0 || index >= m_labels.size() || index == m_current) {
        return;
    }
    m_current = index;
    update();
    emit currentIndexChanged(index);
}

QSize SegmentedControl::sizeHint() const {
    int widest = 0;
    for (const QString &label : m_labels) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(label));
    }
    return {int(m_labels.size()) * (widest + 2 * padding) + 4, controlHeight};
}

QRect SegmentedControl::segmentRect(int index) const {
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    const int count = std::max<int>(1, int(m_labels.size()));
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
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    for (int i = 0; i < m_labels.size(); ++i) {
        const QRect segment = segmentRect(i);
        if (i == m_current) {
            painter.setPen(hasFocus() ? controlTheme::controlAccent() : controlTheme::fieldBorder());
            painter.setBrush(controlTheme::popoverBackground());
            painter.drawRoundedRect(QRectF(segment).adjusted(0.5, 0.5, -0.5, -0.5), radius - 2, radius - 2);
        } else if (i > 0 && i - 1 != m_current) {
            painter.setPen(controlTheme::separator());
            painter.drawLine(segment.left(), segment.top() + 5, segment.left(), segment.bottom() - 5);
        }
        painter.setPen(isEnabled() ? controlTheme::label() : controlTheme::disabledControlText());
        painter.drawText(segment, Qt::AlignCenter, m_labels.at(i));
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent *event) {
    for (int i = 0; i < m_labels.size(); ++i) {
        if (segmentRect(i).contains(event->position().toPoint())) {
            setCurrentIndex(i);
            return;
        }
    }
}

void SegmentedControl::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Left) {
        setCurrentIndex(m_current - 1);
    } else if (event->key() == Qt::Key_Right) {
        setCurrentIndex(m_current + 1);
    } else {
        QWidget::keyPressEvent(event);
    }
}

} // namespace hv
