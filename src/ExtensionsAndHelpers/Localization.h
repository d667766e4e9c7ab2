#pragma once

#include <QString>

#include <optional>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace hv {

// The text for the key in the user's language, from the "Localizable" table; the key itself when the table
// has no text for it. Most keys are the English text.
QString localized(const QString &key);
QString localized(const char *key);

// Interface keys: set a control's text from a key, as a form does when it is built. An absent key shows
// "CHANGE_VALUE_DEFAULT", so a forgotten key is visible rather than blank. The key itself is not kept.
void setXibLocKey(QLabel *label, const std::optional<QString> &key);
void setXibLocKey(QLineEdit *field, const std::optional<QString> &key);
void setXibPlaceholderLocKey(QLineEdit *field, const std::optional<QString> &key);
void setXibLocKey(QAbstractButton *button, const std::optional<QString> &key);
void setXibLocKey(QTabWidget *tabs, int index, const std::optional<QString> &key);
void setXibLocKey(QAction *menuItem, const std::optional<QString> &key);

} // namespace hv
