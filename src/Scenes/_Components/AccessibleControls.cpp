#include "Scenes/_Components/AccessibleControls.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/StyledTextLabel.h"

#include <QAbstractButton>
#include <QAccessibleObject>
#include <QApplication>
#include <QButtonGroup>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace hv::accessibility {

namespace {

constexpr const char *roleProperty = "hv.accessibleRole";

// The settings row whose control the widget is; none for a widget that is no row's control.
const GroupBoxRow *owningRow(const QWidget *widget) {
    for (const QWidget *up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (const auto *row = qobject_cast<const GroupBoxRow *>(up)) {
            return row->content() == widget ? row : nullptr;
        }
    }
    return nullptr;
}

// The title of the settings row whose control the widget is; empty for a widget that is no row's control.
QString rowTitle(const QWidget *widget) {
    if (const GroupBoxRow *row = owningRow(widget)) {
        QString title = row->titleText();
        // The red marker of a required row reads as a symbol, not a word.
        const QString marker = localized(" *");
        if (row->isRequired() && title.endsWith(marker)) {
            title.chop(marker.size());
        }
        return plainName(title);
    }
    return {};
}

// The application without the windows it keeps off screen: the one that holds the list's row widgets while they
// are drawn, for one, would read as an empty window of the default size.
class AccessibleApplication final : public QAccessibleApplication {
public:
    int childCount() const override { return int(windows().size()); }
    QAccessibleInterface *child(int index) const override {
        const QObjectList shown = windows();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child ? int(windows().indexOf(child->object())) : -1;
    }

private:
    static QObjectList windows() {
        QObjectList shown;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->type() == Qt::Popup || window->type() == Qt::Desktop) {
                continue;
            }
            QAccessibleInterface *root = window->accessibleRoot();
            QObject *object = root ? root->object() : nullptr;
            if (!object) {
                continue;
            }
            if (const auto *widget = qobject_cast<QWidget *>(object);
                widget && widget->testAttribute(Qt::WA_DontShowOnScreen)) {
                continue;
            }
            shown.append(object);
        }
        return shown;
    }
};

// A settings row that is one link: a button named by its title that runs the row's action.
class AccessibleLinkRow final : public QAccessibleWidget {
public:
    explicit AccessibleLinkRow(GroupBoxRow *row) : QAccessibleWidget(row, QAccessible::Button) {}

    // The title and chevron are the button's face, not controls of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return plainName(row()->titleText());
        }
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            return plainName(row()->subtitleText());
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        const auto *link = std::get_if<GroupBoxRow::Link>(&row()->layout());
        if (widget()->isEnabled() && link && link->action) {
            link->action();
        }
    }

private:
    GroupBoxRow *row() const { return static_cast<GroupBoxRow *>(widget()); }
};

struct Pressable {
    QAccessible::Role role;
    std::function<QString()> name;
    std::function<void()> press;
};

QHash<const QWidget *, Pressable> &pressables() {
    static QHash<const QWidget *, Pressable> registered;
    return registered;
}

class AccessiblePressable final : public QAccessibleWidget {
public:
    AccessiblePressable(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        const Pressable *pressable = registered();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && pressable && pressable->name) {
            return givenName(pressable->name());
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled() && registered()) {
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // The click may end the screen the widget is on: it runs once the reader's call has returned.
        QTimer::singleShot(0, widget(), [target = QPointer<QWidget>(widget())] {
            const auto found = target ? pressables().constFind(target.data()) : pressables().cend();
            if (found != pressables().cend() && target->isEnabled() && found->press) {
                found->press();
            }
        });
    }

private:
    const Pressable *registered() const {
        const auto found = pressables().constFind(widget());
        return found == pressables().cend() ? nullptr : &found.value();
    }
};

// A painted label reads as the text it shows.
class AccessibleStyledLabel final : public QAccessibleWidget {
public:
    explicit AccessibleStyledLabel(StyledTextLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return plainName(static_cast<StyledTextLabel *>(widget())->text().plainText());
        }
        return QAccessibleWidget::text(t);
    }
};

// The cover over a screen that loads, which holds the keyboard meanwhile: a reader hears that it is busy.
class AccessibleLoadingCover final : public QAccessibleWidget {
public:
    explicit AccessibleLoadingCover(QWidget *cover) : QAccessibleWidget(cover, QAccessible::ProgressBar) {}

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? localized("Loading") : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = true;
        return state;
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object) {
    if (object && object == qApp && className == QLatin1String(object->metaObject()->className())) {
        return new AccessibleApplication;
    }
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget) {
        return nullptr;
    }
    if (const auto found = pressables().constFind(widget);
        found != pressables().cend() && className == QLatin1String("QWidget")) {
        return new AccessiblePressable(widget, found->role);
    }
    if (className == QLatin1String("hv::GroupBoxRow")) {
        auto *row = static_cast<GroupBoxRow *>(widget);
        return std::holds_alternative<GroupBoxRow::Link>(row->layout()) ? new AccessibleLinkRow(row) : nullptr;
    }
    // A window made of a plain widget reads as a window, not as a pane.
    if (className == QLatin1String("QWidget") && widget->isWindow()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (className == QLatin1String("hv::LoaderModifier")) {
        return new AccessibleLoadingCover(widget);
    }
    if (className == QLatin1String("hv::StyledTextLabel")) {
        return new AccessibleStyledLabel(static_cast<StyledTextLabel *>(widget));
    }
    // The buttons whose toggle the desktop's interface would only flip, without the click that applies the
    // choice: the hand-drawn ones, radios, check boxes, and checkable push buttons without a menu.
    const bool own = className == QLatin1String("QAbstractButton") || className == QLatin1String("QRadioButton") ||
                     className == QLatin1String("QCheckBox");
    const auto *push = qobject_cast<QPushButton *>(widget);
    const bool checkablePush =
        className == QLatin1String("QPushButton") && push && push->isCheckable() && !push->menu();
    if (own || checkablePush) {
        return new AccessibleButton(static_cast<QAbstractButton *>(widget));
    }
    return nullptr;
}

} // namespace

QString givenName(const QString &text) {
    return plainName(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

QString plainName(const QString &text) {
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    // "&&" is a literal ampersand; a lone "&" marks the mnemonic.
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    plain.replace(mnemonic, QStringLiteral("\\1"));
    return plain.simplified();
}

void setPressable(QWidget *widget, QAccessible::Role role, std::function<QString()> name, std::function<void()> press) {
    pressables().insert(widget, {role, std::move(name), std::move(press)});
    QObject::connect(widget, &QObject::destroyed, [widget] { pressables().remove(widget); });
}

void setRole(QWidget *widget, QAccessible::Role role) {
    widget->setProperty(roleProperty, int(role));
}

void installControls() {
    static bool installed = false;
    if (std::exchange(installed, true)) {
        return;
    }
    QAccessible::installFactory(factory);
    // The application's interface may have been made before (the desktop's bridge asks for it as it starts): made
    // again, it is this one.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(qApp);
        made && !dynamic_cast<AccessibleApplication *>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

AccessibleButton::AccessibleButton(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::Button) {
    addControllingSignal(QStringLiteral("clicked(bool)"));
}

QAbstractButton *AccessibleButton::button() const {
    return static_cast<QAbstractButton *>(widget());
}

QAccessible::Role AccessibleButton::role() const {
    const QVariant set = widget()->property(roleProperty);
    if (set.isValid()) {
        return QAccessible::Role(set.toInt());
    }
    const QAbstractButton *b = button();
    if (!b->isCheckable()) {
        return QAccessible::Button;
    }
    const bool exclusive = b->autoExclusive() || (b->group() && b->group()->exclusive());
    return exclusive ? QAccessible::RadioButton : QAccessible::CheckBox;
}

QString AccessibleButton::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) {
        return QAccessibleWidget::text(t);
    }
    const QAbstractButton *b = button();
    for (const QString &name : {givenName(b->accessibleName()), plainName(b->text()), plainName(b->toolTip())}) {
        if (!name.isEmpty()) {
            return name;
        }
    }
    return rowTitle(b);
}

QAccessible::State AccessibleButton::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const QAbstractButton *b = button();
    if (b->isCheckable() && role() == QAccessible::Button) {
        // A push button that stays in while it works reads as pressed, not as a box to tick.
        state.pressed = b->isChecked();
    } else if (b->isCheckable()) {
        state.checkable = true;
        state.checked = b->isChecked();
    }
    if (b->isDown()) {
        state.pressed = true;
    }

    if (role() == QAccessible::PageTab) {
        state.selectable = true;
        state.selected = b->isChecked();
    }
    return state;
}

QStringList AccessibleButton::actionNames() const {
    QStringList names;
    // A button read as a picture is an indicator: nothing presses it.
    if (widget()->isEnabled() && role() != QAccessible::Graphic) {
        const QAccessible::Role r = role();
        const bool toggles = r == QAccessible::CheckBox || r == QAccessible::RadioButton;
        names << (toggles ? toggleAction() : pressAction());
    }
    return names + QAccessibleWidget::actionNames();
}

void AccessibleButton::doAction(const QString &actionName) {
    if (actionName != pressAction() && actionName != toggleAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (actionNames().contains(actionName)) {
        button()->click();
    }
}

} // namespace hv::accessibility
