#pragma once

#include "Scenes/_Components/HourvaneTextInputDelegates.h"
#include "Scenes/_Components/KeyRelease.h"
#include "Scenes/_Components/WeakDelegate.h"

#include <QLineEdit>

class QAction;
class QTimer;

namespace hv {

// A search field (a rounded field with a magnifier and, while it holds text, a cancel button) that reports its
// text changes, focus changes and key releases to its hourvaneDelegate. It keeps no change flag, so it never
// reports Backspace.
class HourvaneBaseSearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit HourvaneBaseSearchField(QWidget *parent = nullptr);

    HourvaneTextFieldDelegate *hourvaneDelegate() const { return m_hourvaneDelegate.get(); }
    void setHourvaneDelegate(HourvaneTextFieldDelegate *delegate) { m_hourvaneDelegate.set(delegate); }

    // The cross inside the field, shown while the field holds text.
    QAction *cancelButton() const { return m_cancelButton; }
    // The caret's colour while the field has the focus, and where it stands.
    static QColor caretColor();
    QRect caretRect() const;

    QSize sizeHint() const override;

protected:
    // What the cancel button does; a plain search field empties itself.
    virtual void cancelClicked();

    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    FirstResponderState m_firstResponder;
    PressedKeys m_pressedKeys;
    void applyTheme();
    // Shows the caret at once and blinks it on from there, as after every move of it.
    void restartCaret();

    WeakDelegate<HourvaneTextFieldDelegate> m_hourvaneDelegate;
    QAction *m_searchIcon = nullptr;
    QAction *m_cancelButton = nullptr;
    // The line edit would draw the caret in the text's colour: the field draws its own, and blinks it.
    QTimer *m_caretBlink = nullptr;
    bool m_caretShown = false;
};

} // namespace hv
