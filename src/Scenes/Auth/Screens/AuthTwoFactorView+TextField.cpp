/*
 * Makes six one-character fields behave as one code entry. The coordinator is the delegate of each
 * field: a changed text is either spread over all boxes by fill or kept in its own box while focus
 * moves on, and the last box joins all six and goes through fill too. So fill is the one place
 * that calls onSendCode.
 */
#include "Scenes/Auth/Screens/AuthTwoFactorView+TextField.h"

#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/CharacterSetFormatter.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"

#include <QTimer>

namespace hv {

AuthTwoFactorFieldCoordinator::AuthTwoFactorFieldCoordinator(QObject *parent) : QObject(parent) {
    for (int index = 0; index < codeLength; ++index) {
        auto *field = new HourvaneBaseTextField();
        field->setBezelRadius(0);
        field->setTextMargins(0, 0, 0, 0);
        field->setAlignment(Qt::AlignCenter);
        field->setFont(controlTheme::systemFont(17));
        field->setValidator(new CharacterSetFormatter(CharacterSetFormatter::alphanumerics(), 1, field));
        field->setHourvaneDelegate(this);
        // One character a field: a reader says which one.
        field->setAccessibleName(stringWithFormat(localized("Code character {index} of {count}"),
                                                  {QString::number(index + 1), QString::number(codeLength)}));
        m_fields.append(field);
    }
}

AuthTwoFactorFieldCoordinator::~AuthTwoFactorFieldCoordinator() {
    // Fields that no view took are still ours.
    for (HourvaneBaseTextField *field : std::as_const(m_fields)) {
        // The list must still point to living fields here, so the coordinator has to go before the
        // widgets that own them. As a member of AuthTwoFactorView it does: members are destroyed
        // before QWidget deletes its children.
        if (!field->parent()) {
            delete field;
        }
    }
}

qsizetype AuthTwoFactorFieldCoordinator::indexOf(const QLineEdit *field) const {
    for (qsizetype index = 0; index < m_fields.size(); ++index) {
        if (m_fields[index] == field) {
            return index;
        }
    }
    return -1;
}

void AuthTwoFactorFieldCoordinator::fill(const QString &code) {
    if (code.size() != codeLength) {
        return;
    }
    for (int index = 0; index < codeLength; ++index) {
        // Only the boxes get capitals: for "ab12cd" they show A B 1 2 C D, while onSendCode
        // receives "ab12cd".
        m_fields[index]->setStringValue(code.at(index).toUpper());
    }
    // AuthTwoFactorView sets this when it first appears; a code filled in earlier is shown but not
    // submitted.
    if (onSendCode) {
        onSendCode(code);
    }
}

void AuthTwoFactorFieldCoordinator::clear() {
    for (HourvaneBaseTextField *field : std::as_const(m_fields)) {
        field->setStringValue(QString());
    }
    // After the current event: a loader that ends now gives the keyboard back to where it was first.
    QTimer::singleShot(0, m_fields.first(), [field = m_fields.first()] { field->setFocus(Qt::OtherFocusReason); });
}

void AuthTwoFactorFieldCoordinator::textFieldTextDidChange(QLineEdit *field) {
    const QString text = field->text();
    // A box that was just emptied must not pass the focus on.
    if (!trimmedOrNil(text)) {
        return;
    }
    if (text.size() == codeLength) {
        fill(text);
        return;
    }
    const qsizetype index = indexOf(field);
    if (index < 0) {
        return;
    }
    m_fields[index]->setStringValue(text.toUpper());
    // Reaching the last box submits only if the others are filled: with the third one empty the
    // joined text has five characters, and fill ignores it.
    if (index == m_fields.size() - 1) {
        QString code;
        for (const HourvaneBaseTextField *box : std::as_const(m_fields)) {
            code += box->text();
        }
        fill(code);
        return;
    }
    m_fields[index + 1]->setFocus(Qt::OtherFocusReason);
}

void AuthTwoFactorFieldCoordinator::textFieldDidPressDeleteWithoutChange(QLineEdit *field) {
    const qsizetype index = indexOf(field);
    if (index < 0) {
        return;
    }
    m_fields[index]->setStringValue(QString());
    // With the focus in an empty third box, this empties the second and moves there; in the first
    // box the focus stays.
    if (index > 0) {
        m_fields[index - 1]->setStringValue(QString());
        m_fields[index - 1]->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace hv
