#pragma once

#include "Scenes/_Components/HourvaneTextInputDelegates.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace hv {

class HourvaneBaseTextField;

// The six one-character boxes of the e-mail code: each takes one letter or digit, shown in capitals, and moves
// the keyboard on to the next box; Delete in an empty box goes back one; a whole code pasted into any box
// fills all six at once. Every complete code goes to onSendCode: a pasted one as it was pasted, a typed one in
// capitals.
class AuthTwoFactorFieldCoordinator : public QObject, public HourvaneTextFieldDelegate {
    Q_OBJECT
public:
    static constexpr int codeLength = 6;

    explicit AuthTwoFactorFieldCoordinator(QObject *parent = nullptr);
    ~AuthTwoFactorFieldCoordinator() override;

    // Leftmost first; owned here until a view takes them.
    const QList<HourvaneBaseTextField *> &fields() const { return m_fields; }
    std::function<void(const QString &)> onSendCode;

    // Fills the boxes from a code of six characters and submits it; any other text does nothing.
    void fill(const QString &code);
    // Every box emptied, and the keyboard in the first.
    void clear();

    void textFieldTextDidChange(QLineEdit *field) override;
    void textFieldDidPressDeleteWithoutChange(QLineEdit *field) override;

private:
    qsizetype indexOf(const QLineEdit *field) const;

    QList<HourvaneBaseTextField *> m_fields;
};

} // namespace hv
