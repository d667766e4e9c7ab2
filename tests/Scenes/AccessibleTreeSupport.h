#pragma once

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Developer/SegmentedControl.h"
#include "Scenes/TimeTracker/TimeTrackerListAccessible.h"
#include "Scenes/_Components/AccessibleComboBox.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/GroupBoxRow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QButtonGroup>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace hv::test {

inline void installAccessibleInterfaces() {
    accessibility::installControls();
    installTimeTrackerListAccessible();
    installSegmentedControlAccessible();
    installComboBoxAccessible();
}

// The roles of what a reader offers to act on or type into.
inline bool isInteractiveRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ListItem:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::HotkeyField:
        return true;
    default:
        return false;
    }
}

// The settings row a control stands in, if any.
inline const GroupBoxRow *rowAround(const QWidget *widget) {
    for (const QWidget *up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (const auto *row = qobject_cast<const GroupBoxRow *>(up)) {
            return row;
        }
    }
    return nullptr;
}

inline QString describe(QAccessibleInterface *node) {
    QObject *object = node->object();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(
                 QAccessible::staticMetaObject.enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"))
                     .valueToKey(node->role())),
             node->text(QAccessible::Name),
             object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("no object"));
}

// Calls `visit` on every node a reader reaches from `root`, hidden ones left out.
inline void forEachShown(QAccessibleInterface *root, const std::function<void(QAccessibleInterface *)> &visit,
                         int depth = 0) {
    if (!root || !root->isValid() || root->state().invisible || depth > 80) {
        return;
    }
    visit(root);
    for (int i = 0; i < root->childCount(); ++i) {
        forEachShown(root->child(i), visit, depth + 1);
    }
}

// What a reader would miss in the window: a window without a name, which a reader announces as nothing; an
// interactive control without a name or with markup in it, a button read as the wrong kind (a switch not as a check
// box, a radio not as a radio), a control that takes the keyboard but reads as a plain pane (a scrolled area, which
// takes the keys that scroll it, is one), a control of a required row that does not say "Required" after its name
// (the row's red marker is painted) or one that still says it once its row is optional.
inline QStringList accessibilityFaults(QWidget *window) {
    QStringList faults;
    if (QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
        window->isWindow() && root && root->text(QAccessible::Name).trimmed().isEmpty()) {
        faults << QStringLiteral("a window without a name: ") + describe(root);
    }
    static const QRegularExpression markup(QStringLiteral("<[A-Za-z/][^>]*>"));
    forEachShown(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface *node) {
        const QAccessible::Role role = node->role();
        const QString name = node->text(QAccessible::Name);
        if (isInteractiveRole(role) && name.trimmed().isEmpty()) {
            faults << QStringLiteral("no name: ") + describe(node);
        }
        if (name.contains(markup)) {
            faults << QStringLiteral("markup in the name: ") + describe(node);
        }
        QObject *object = node->object();
        if (const auto *widget = qobject_cast<QWidget *>(object); widget && isInteractiveRole(role)) {
            const GroupBoxRow *row = rowAround(widget);
            const bool saysRequired = node->text(QAccessible::Description) == localized("Required");
            if (row && row->isRequired() != saysRequired) {
                faults << (saysRequired ? QStringLiteral("\"Required\" in an optional row: ")
                                        : QStringLiteral("no \"Required\" in a required row: ")) +
                              describe(node);
            }
        }
        if (const auto *button = qobject_cast<QAbstractButton *>(object)) {
            const bool exclusive = button->autoExclusive() || (button->group() && button->group()->exclusive());
            // An indicator drawn as a button, which takes no keyboard and nothing presses, reads as a picture.
            const QAccessibleActionInterface *actions = node->actionInterface();
            const bool indicator =
                role == QAccessible::Graphic && button->focusPolicy() == Qt::NoFocus &&
                !(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            // A push button that stays in while it works (a recording) reads as a button held down.
            const bool heldButton = role == QAccessible::Button && !node->state().checkable;
            const bool right = !button->isCheckable() ? isInteractiveRole(role) || indicator
                               : heldButton           ? true
                               : exclusive            ? role == QAccessible::RadioButton || role == QAccessible::PageTab
                                                      : role == QAccessible::CheckBox || role == QAccessible::PageTab;
            if (!right) {
                faults << QStringLiteral("wrong role: ") + describe(node);
            }
        } else if (const auto *widget = qobject_cast<QWidget *>(object);
                   widget && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
                   !qobject_cast<const QAbstractScrollArea *>(widget) &&
                   (role == QAccessible::Client || role == QAccessible::Pane || role == QAccessible::NoRole)) {
            faults << QStringLiteral("takes the keyboard, reads as a pane: ") + describe(node);
        }
    });
    return faults;
}

// The first node under `root` that is shown and matches.
inline QAccessibleInterface *findAccessible(QAccessibleInterface *root,
                                            const std::function<bool(QAccessibleInterface *)> &match) {
    QAccessibleInterface *found = nullptr;
    forEachShown(root, [&](QAccessibleInterface *node) {
        if (!found && match(node)) {
            found = node;
        }
    });
    return found;
}

inline QAccessibleInterface *findAccessible(QWidget *window, QAccessible::Role role, const QString &name) {
    return findAccessible(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface *node) {
        return node->role() == role && node->text(QAccessible::Name) == name;
    });
}

} // namespace hv::test
