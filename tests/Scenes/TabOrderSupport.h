#pragma once

#include "Scenes/AccessibleTreeSupport.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace hv::test {

// Runs `opening` in answer to a key press (Ctrl+T), or else to a click, on a window of its own, as a shortcut or a
// menu item opens a window.
inline void openFrom(bool key, const std::function<void()> &opening) {
    class Answer final : public QObject {
    public:
        explicit Answer(std::function<void()> run) : m_run(std::move(run)) {}
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
                m_run();
            }
            return false;
        }

    private:
        std::function<void()> m_run;
    };
    QWidget launcher;
    launcher.resize(40, 40);
    launcher.show();
    Answer answer(opening);
    launcher.installEventFilter(&answer);
    if (key) {
        QTest::keyClick(&launcher, Qt::Key_T, Qt::ControlModifier);
    } else {
        QTest::mouseClick(&launcher, Qt::LeftButton);
    }
    launcher.removeEventFilter(&answer);
}

// The widgets that Tab visits in the window, in order, from the control that has the keyboard (or the first one
// Tab reaches) until it comes round again. Real key presses: a control that keeps Tab for itself ends the walk.
inline QList<QWidget *> tabCycle(QWidget *window, int limit = 200) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        return {};
    }
    QWidget *first = QApplication::focusWidget();
    if (!first || first->window() != window) {
        QTest::keyClick(window, Qt::Key_Tab);
        first = QApplication::focusWidget();
    }
    QList<QWidget *> cycle;
    for (QWidget *current = first; current && current->window() == window && cycle.size() < limit;) {
        if (cycle.contains(current)) {
            break;
        }
        cycle.append(current);
        // A date field walks its own sections before it lets Tab go.
        for (int press = 0; press < 6 && QApplication::focusWidget() == current; ++press) {
            QTest::keyClick(current, Qt::Key_Tab);
        }
        current = QApplication::focusWidget();
    }
    return cycle;
}

inline QString describeWidget(const QWidget *widget) {
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget));
    return node ? describe(node) : QString::fromLatin1(widget->metaObject()->className());
}

// Whether the cycle has the widget, itself or through the widget it hands the keyboard to. Tab stops once in a
// group of exclusive buttons, on the checked one, and the arrow keys move within it; the icon buttons inside a
// text field go with the field.
inline bool reaches(const QList<QWidget *> &cycle, QWidget *widget) {
    for (QWidget *w = widget; w; w = w->focusProxy()) {
        if (cycle.contains(w)) {
            return true;
        }
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (button->group() && button->group()->exclusive()) {
            const QList<QAbstractButton *> members = button->group()->buttons();
            return std::any_of(members.cbegin(), members.cend(), [&](QAbstractButton *b) { return cycle.contains(b); });
        }
        if (button->autoExclusive() && button->parentWidget()) {
            const QList<QAbstractButton *> siblings =
                button->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
            return std::any_of(siblings.cbegin(), siblings.cend(),
                               [&](QAbstractButton *b) { return b->autoExclusive() && cycle.contains(b); });
        }
    }
    if (widget->focusPolicy() == Qt::NoFocus && widget->parentWidget()) {
        if (qobject_cast<QLineEdit *>(widget->parentWidget())) {
            return reaches(cycle, widget->parentWidget());
        }
        // A combo box's arrow: the keyboard opens the list from the field beside it.
        const QList<QLineEdit *> fields = widget->parentWidget()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
        if (qobject_cast<QAbstractButton *>(widget) &&
            std::any_of(fields.cbegin(), fields.cend(), [&](QLineEdit *field) { return cycle.contains(field); })) {
            return true;
        }
    }
    return std::any_of(cycle.cbegin(), cycle.cend(), [&](QWidget *member) { return member->focusProxy() == widget; });
}

// What a keyboard user would miss in the window: a shown, enabled control that a reader offers to act on, or that
// asks for Tab's focus, and that Tab never reaches (a control that keeps Tab for itself cuts the walk short).
inline QStringList tabOrderFaults(QWidget *window, const QList<QWidget *> &cycle) {
    QStringList faults;
    if (cycle.isEmpty()) {
        return {QStringLiteral("Tab reaches nothing")};
    }
    // A scrolled area draws no mark of its own: a stop on it leaves the keyboard where nobody sees it.
    for (QWidget *stop : cycle) {
        if (qobject_cast<QScrollArea *>(stop)) {
            faults << QStringLiteral("an unmarked stop: ") + describeWidget(stop);
        }
    }
    forEachShown(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface *node) {
        auto *widget = qobject_cast<QWidget *>(node->object());
        if (!widget || widget == window ||
            !(isInteractiveRole(node->role()) || (widget->focusPolicy() & Qt::TabFocus)) || node->state().disabled ||
            !widget->isVisibleTo(window) || !widget->isEnabled()) {
            return;
        }
        if (!reaches(cycle, widget)) {
            faults << QStringLiteral("out of Tab's reach: ") + describe(node);
        }
    });
    return faults;
}

// Tab in reading order: going round, it climbs back up a column once, from the window's last control to its
// first; a control that it reaches only after the ones below it is out of place.
inline QStringList readingOrderFaults(const QList<QWidget *> &cycle) {
    const auto place = [](QWidget *widget) { return QRect(widget->mapTo(widget->window(), QPoint()), widget->size()); };
    QStringList climbs;
    for (qsizetype i = 0; i < cycle.size() && cycle.size() > 2; ++i) {
        const QRect from = place(cycle[i]);
        const QRect to = place(cycle[(i + 1) % cycle.size()]);
        const bool sameColumn = to.left() < from.right() && from.left() < to.right();
        if (sameColumn && to.bottom() < from.top()) {
            climbs << describeWidget(cycle[i]) + QStringLiteral(" -> ") + describeWidget(cycle[(i + 1) % cycle.size()]);
        }
    }
    return climbs.size() > 1 ? climbs : QStringList();
}

// Relative luminance contrast between two colours, 1 for the same colour up to 21 for black on white.
inline double contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb rgb) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether the keyboard's mark, the pixels that change when the keyboard comes, is one a user sees: pixels changed
// to a clearly other shade, as many as a ring of one and a half pixels round what they mark (a faint or hairline
// ring, half of it cut off at the control's edge, is not).
inline bool isStrongMark(const QImage &without, const QImage &with) {
    if (without.size() != with.size()) {
        return true;
    }
    QRect marked;
    qsizetype strong = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (contrast(without.pixel(x, y), with.pixel(x, y)) >= 1.6) {
                marked |= QRect(x, y, 1, 1);
                ++strong;
            }
        }
    }
    return !marked.isEmpty() && strong >= qsizetype(1.5 * (marked.width() + marked.height()) * 2);
}

// How the control looks, with a little room round it, where a ring may stand outside the control.
inline QImage lookOf(QWidget *control) {
    QWidget *host = control->isWindow() ? control : control->parentWidget();
    const QRect area = control->isWindow() ? control->rect() : control->geometry().adjusted(-3, -3, 3, 3);
    return host->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// The stops that look the same with the keyboard on them as without it: there a keyboard user loses sight of
// where the keyboard is.
inline QStringList unmarkedStops(const QList<QWidget *> &cycle) {
    QStringList faults;
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        QWidget *stop = cycle[i];
        QWidget *other = cycle[(i + 1) % cycle.size()];
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(stop);
        // A loading cover holds the keyboard while the page under it loads; it is no control to mark.
        if (other == stop || (node && node->state().busy)) {
            continue;
        }
        // Compared with the keyboard nowhere: with it on a neighbour, the neighbour's ring in the room round the stop
        // would pass for the stop's own.
        stop->setFocus(Qt::TabFocusReason);
        const QImage focused = lookOf(stop);
        stop->clearFocus();
        const bool unmarked = lookOf(stop) == focused;
        other->setFocus(Qt::TabFocusReason);
        if (unmarked) {
            faults << QStringLiteral("no mark of the keyboard: ") + describeWidget(stop);
        }
    }
    return faults;
}

inline QStringList describeCycle(const QList<QWidget *> &cycle) {
    QStringList names;
    for (QWidget *widget : cycle) {
        const QRect place(widget->mapTo(widget->window(), QPoint()), widget->size());
        names << describeWidget(widget) + QStringLiteral(" @%1,%2").arg(place.x()).arg(place.y());
    }
    return names;
}

} // namespace hv::test
