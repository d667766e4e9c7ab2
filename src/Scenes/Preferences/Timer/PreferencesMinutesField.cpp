#include "Scenes/Preferences/Timer/PreferencesMinutesField.h"

#include "Scenes/_Components/VersionedTextField.h"

#include <cmath>

namespace hv {

PreferencesMinutesField::PreferencesMinutesField(double minutes, NumberFormat numberFormat, QWidget *parent)
    : TextFieldWithStepper(
          QStringLiteral("minutes"), format(numberFormat, minutes),
          {.hasBounds = true, .fieldWidth = 70, .textAlignment = Qt::AlignLeft}, [this] { step(1); },
          [this] { step(-1); }, parent),
      m_minutes(minutes), m_numberFormat(numberFormat) {
    // A length on its way ("1" of "10") must not reach a running Pomodoro: the typed text counts only once the
    // editing ends, by Return, the keyboard leaving, or the window closing.
    connect(field(), &QLineEdit::editingFinished, this, &PreferencesMinutesField::endEditing);
}

void PreferencesMinutesField::endEditing() {
    read(text());
    showMinutes();
}

void PreferencesMinutesField::hideEvent(QHideEvent *event) {
    read(text());
    TextFieldWithStepper::hideEvent(event);
}

void PreferencesMinutesField::read(const QString &text) {
    if (!isValidNumberText(text)) {
        return;
    }
    // Unreadable texts read as 0, and so does the empty field.
    const double typed = parseNumber(text);
    if (typed > 0 && std::isfinite(typed)) {
        setMinutes(typed);
    }
}

void PreferencesMinutesField::step(double by) {
    // From the length typed last, not yet taken.
    read(text());
    if (by > 0 || m_minutes > 1) {
        setMinutes(m_minutes + by);
    }
    showMinutes();
}

void PreferencesMinutesField::setMinutes(double minutes) {
    if (minutes == m_minutes) {
        return;
    }
    m_minutes = minutes;
    emit minutesChanged(minutes);
}

void PreferencesMinutesField::showMinutes() {
    setText(format(m_numberFormat, m_minutes));
}

} // namespace hv
