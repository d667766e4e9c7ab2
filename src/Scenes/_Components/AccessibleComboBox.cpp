/*
 * Gives Qt's accessibility framework its own interface for combo boxes.
 * installComboBoxAccessible() registers a factory, which answers for a QComboBox with an
 * AccessibleComboBox; Qt then asks that object for text, children, state and actions. The
 * interface keeps no copy of the choice or of the popup's state: it reads them from the live box
 * at each call.
 */
#include "Scenes/_Components/AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

namespace hv {

namespace {

class AccessibleComboBox final : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        }
        return QAccessibleWidget::text(t);
    }

    // The list it opens, and the field where it takes typing.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    // Index 0 is the list and index 1 the line edit of an editable box. childCount() has to agree
    // with these indexes, since indexOfChild() walks them.
    QAccessibleInterface *child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(box()->view());
        }
        if (index == 1 && box()->isEditable()) {
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        }
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        for (int i = 0; i < childCount(); ++i) {
            // Two interfaces count as the same child when they stand for the same object; their
            // addresses are not compared.
            if (QAccessibleInterface *own = this->child(i); own && own->object() == child->object()) {
                return i;
            }
        }
        return -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const bool open = box()->view()->isVisible();
        state.expandable = true;
        state.expanded = open;
        state.collapsed = !open;
        state.editable = box()->isEditable();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override {
        // Both names toggle the popup, so a press on an open box closes it; other actions go to
        // the base class.
        if (actionName != showMenuAction() && actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (box()->view()->isVisible()) {
            box()->hidePopup();
        } else {
            box()->showPopup();
        }
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *comboBoxFactory(const QString &className, QObject *object) {
    // Qt offers an object under its own class name and then under those of its base classes, so a
    // subclass of QComboBox can match here too. Null leaves the object to other factories.
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType()) {
        return new AccessibleComboBox(static_cast<QComboBox *>(object));
    }
    return nullptr;
}

} // namespace

void installComboBoxAccessible() {
    static bool installed = false;
    if (!std::exchange(installed, true)) {
        QAccessible::installFactory(comboBoxFactory);
    }
}

} // namespace hv
