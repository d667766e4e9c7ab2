#pragma once

#include "Models/NumberFormat.h"
#include "Scenes/_Components/TextFieldWithStepper.h"

namespace hv {

// A length in minutes, in the workspace's number format with two fraction digits, beside a stepper. A typed
// text counts only when it holds nothing but digits and separators and reads as more than zero, so clearing the
// field to type anew keeps the length. The arrows step by one minute, downwards only while the length is above
// one. The text the user types stays as typed, and counts, only when the editing ends; then the field shows the
// length again.
class PreferencesMinutesField : public TextFieldWithStepper {
    Q_OBJECT
public:
    PreferencesMinutesField(double minutes, NumberFormat numberFormat, QWidget *parent = nullptr);

    double minutes() const { return m_minutes; }

signals:
    // Only for a length other than the one held.
    void minutesChanged(double minutes);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void endEditing();
    void read(const QString &text);
    void step(double by);
    void setMinutes(double minutes);
    void showMinutes();

    double m_minutes;
    const NumberFormat m_numberFormat;
};

} // namespace hv
