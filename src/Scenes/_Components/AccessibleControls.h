#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <functional>

class QAbstractButton;

namespace hv::accessibility {

// What a screen reader is told of the application's own controls: the buttons drawn by hand as the kind of control
// they are (switches as check boxes, tabs as page tabs), named by their text or tool tip, and acting as a click
// does; a settings row that is one link as a button; the windows the application keeps off screen left out of the
// application's windows. Installed once, before the first window is shown; installing again does nothing.
void installControls();

// The role a button is read as where its class does not tell (a checkable tab is a page tab, not a check box).
void setRole(QWidget *widget, QAccessible::Role role);

// For a widget drawn by hand that acts on a click anywhere in it: it reads as a control of the role, named by
// `name` (asked each time), its press action running `press` as the click does. Its parts are its face, not
// controls of their own. Set once, as the widget is made.
void setPressable(QWidget *widget, QAccessible::Role role, std::function<QString()> name, std::function<void()> press);

// Plain text for a reader: mnemonic markers and markup taken out, white space simplified.
QString plainName(const QString &text);
// A name the program gave a control (its accessible name, a hand-drawn control's name), often a user's own words:
// plain as above, but its ampersands are the text's own, not mnemonic markers.
QString givenName(const QString &text);

// A button as a reader sees it: its role from setRole(), else from how it checks; its name from its accessible
// name, text or tool tip; its toggle or press action a click.
class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(QAbstractButton *button);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *button() const;
};

} // namespace hv::accessibility
