#pragma once

#include "Scenes/_Components/HourvaneTextInputDelegates.h"
#include "Scenes/_Components/KeyRelease.h"
#include "Scenes/_Components/WeakDelegate.h"

#include <QLineEdit>

namespace hv {

// A one-line text field that reports its text changes, focus changes and key releases to its
// hourvaneDelegate, drawn as the application's rounded field.
class HourvaneBaseTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit HourvaneBaseTextField(QWidget *parent = nullptr);

    HourvaneTextFieldDelegate *hourvaneDelegate() const { return m_hourvaneDelegate.get(); }
    void setHourvaneDelegate(HourvaneTextFieldDelegate *delegate) { m_hourvaneDelegate.set(delegate); }

    QString stringValue() const { return text(); }
    // Sets the text from code: no report, and the change flag is cleared.
    void setStringValue(const QString &value);
    // True from a change of the text by the user until the next key release or setStringValue().
    bool textDidChange() const { return m_textDidChange; }

    // The corner radius of the drawn field; 0 draws no field, for controls that draw their own.
    void setBezelRadius(qreal radius);
    // A field that only shows its value draws it on one line, cut with an ellipsis where it does not fit.
    void setElidesText(bool elides);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    FirstResponderState m_firstResponder;
    PressedKeys m_pressedKeys;
    WeakDelegate<HourvaneTextFieldDelegate> m_hourvaneDelegate;
    bool m_textDidChange = false;
    qreal m_bezelRadius = 6;
    bool m_elidesText = false;
    // The keyboard came by Tab or a shortcut, not by a click.
    bool m_keyboardFocus = false;
};

} // namespace hv
