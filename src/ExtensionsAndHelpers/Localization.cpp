#include "ExtensionsAndHelpers/Localization.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace hv {

namespace {
constexpr const char *table = "Localizable";

QString textForKey(const std::optional<QString> &key) {
    return key ? localized(*key) : QStringLiteral("CHANGE_VALUE_DEFAULT");
}
} // namespace

QString localized(const QString &key) {
    const QByteArray utf8 = key.toUtf8();
    // translate() hands the key back when no loaded table has it.
    return QCoreApplication::translate(table, utf8.constData());
}

QString localized(const char *key) { return QCoreApplication::translate(table, key); }

void setXibLocKey(QLabel *label, const std::optional<QString> &key) { label->setText(textForKey(key)); }

void setXibLocKey(QLineEdit *field, const std::optional<QString> &key) { field->setText(textForKey(key)); }

void setXibPlaceholderLocKey(QLineEdit *field, const std::optional<QString> &key) {
    field->setPlaceholderText(textForKey(key));
}

void setXibLocKey(QAbstractButton *button, const std::optional<QString> &key) { button->setText(textForKey(key)); }

void setXibLocKey(QTabWidget *tabs, int index, const std::optional<QString> &key) {
    tabs->setTabText(index, textForKey(key));
}

void setXibLocKey(QAction *menuItem, const std::optional<QString> &key) { menuItem->setText(textForKey(key)); }

} // namespace hv
