#pragma once

class QLineEdit;

namespace hv {

class HourvaneBaseTextView;

// The events of the one-line inputs (the base text field and the base search field), each reported after the
// platform has handled it, keys on their release. Every requirement has an empty default, so an adopter
// implements only what it needs. The implementer must be a QObject: the inputs hold it weakly.
class HourvaneTextFieldDelegate {
public:
    virtual ~HourvaneTextFieldDelegate() = default;

    virtual void textFieldTextDidChange(QLineEdit *field) = 0;
    virtual void textFieldDidPressEnter(QLineEdit *) {}
    virtual void textFieldDidPressEscape(QLineEdit *) {}
    virtual void textFieldDidPressDownArrow(QLineEdit *) {}
    virtual void textFieldDidPressUpArrow(QLineEdit *) {}
    // Backspace released when that key press changed no text (base text field only).
    virtual void textFieldDidPressDeleteWithoutChange(QLineEdit *) {}
    virtual void textFieldDidBecomeFirstResponder(QLineEdit *) {}
    virtual void textFieldDidEndEditing(QLineEdit *) {}
};

// The events of the multi-line base text view, reported the same way. Every adopter implements all of them.
class HourvaneTextViewDelegate {
public:
    virtual ~HourvaneTextViewDelegate() = default;

    virtual void textViewTextDidChange(HourvaneBaseTextView *textView) = 0;
    virtual void textViewDidBecomeFirstResponder(HourvaneBaseTextView *textView) = 0;
    virtual void textViewDidEndEditing(HourvaneBaseTextView *textView) = 0;
    virtual void textViewDidPressUpArrow(HourvaneBaseTextView *textView) = 0;
    virtual void textViewDidPressDownArrow(HourvaneBaseTextView *textView) = 0;
    virtual void textViewDidPressEnter(HourvaneBaseTextView *textView) = 0;
    virtual void textViewDidPressEscape(HourvaneBaseTextView *textView) = 0;
};

} // namespace hv
