#include "Scenes/_Components/View+Extensions.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"

#include <QEvent>
#include <QPalette>
#include <QPropertyAnimation>
#include <QWidget>

namespace hv {

namespace {

// Reports a widget's geometry on its first show and every later change, as long as the widget lives.
class GeometryReader final : public QObject {
public:
    GeometryReader(QWidget *widget, bool withMoves, std::function<void()> report)
        : QObject(widget), m_withMoves(withMoves), m_report(std::move(report)) {
        widget->installEventFilter(this);
        if (widget->isVisible()) {
            m_report();
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
            m_report();
            break;
        case QEvent::Move:
            if (m_withMoves) {
                m_report();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_withMoves;
    std::function<void()> m_report;
};

} // namespace

ColorScheme inverted(ColorScheme scheme) {
    return scheme == ColorScheme::light ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme colorScheme(const QPalette &palette) {
    return isDarkPalette(palette) ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme currentColorScheme() {
    return AppSharedData::isDarkMode() ? ColorScheme::dark : ColorScheme::light;
}

QMargins edgeInsets(int horizontal, int vertical) {
    return QMargins(horizontal, vertical, horizontal, vertical);
}

void setHiddenAndDisabled(QWidget *control, bool value) {
    control->setHidden(value);
    control->setEnabled(!value);
}

bool isHiddenAndDisabled(const QWidget *control) {
    return control->isHidden() && !control->isEnabled();
}

QPoint center(const QWidget *widget) {
    return widget->geometry().center();
}

void setFrameSize(QWidget *widget, int side) {
    widget->setFixedSize(side, side);
}

int titlebarHeight(const QWidget *window) {
    return window->geometry().top() - window->frameGeometry().top();
}

void setHeight(QWidget *window, int height, bool animated) {
    // Qt's origin is the top-left corner, so keeping the top edge keeps the position.
    const QRect target(window->geometry().topLeft(), QSize(window->width(), height));
    if (!animated || !window->isVisible()) {
        window->setGeometry(target);
        return;
    }
    auto *animation = new QPropertyAnimation(window, "geometry", window);
    animation->setDuration(200);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

ControlSize drawnControlSize(ControlSize size) {
    return size == ControlSize::extraLarge ? ControlSize::large : size;
}

void readSize(QWidget *widget, std::function<void(QSize)> onChange) {
    new GeometryReader(widget, false, [widget, onChange = std::move(onChange)] { onChange(widget->size()); });
}

void readFrame(QWidget *widget, std::function<void(QRect)> onChange) {
    new GeometryReader(widget, true, [widget, onChange = std::move(onChange)] {
        onChange(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    });
}

void chainTabOrder(std::initializer_list<QWidget *> parts) {
    chainTabOrder(QList<QWidget *>(parts));
}

void chainTabOrder(const QList<QWidget *> &parts) {
    QWidget *previous = nullptr;
    for (QWidget *part : parts) {
        if (!part) {
            continue;
        }
        QList<QWidget *> controls;
        QWidget *widget = part;
        do {
            if ((widget == part || part->isAncestorOf(widget)) && (widget->focusPolicy() & Qt::TabFocus)) {
                controls.append(widget);
            }
            widget = widget->nextInFocusChain();
        } while (widget && widget != part);
        for (QWidget *control : controls) {
            if (previous) {
                QWidget::setTabOrder(previous, control);
            }
            previous = control;
        }
    }
}

QWidget *firstTabStop(QWidget *inside, const std::function<bool(const QWidget *)> &accepts) {
    QWidget *widget = inside;
    do {
        if ((widget == inside || inside->isAncestorOf(widget)) && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isEnabled() && widget->isVisibleTo(inside) && !widget->isWindow() &&
            (!accepts || accepts(widget))) {
            return widget;
        }
        widget = widget->nextInFocusChain();
    } while (widget && widget != inside);
    return nullptr;
}

} // namespace hv
