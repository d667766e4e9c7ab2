#pragma once

#include "ExtensionsAndHelpers/TaskHandle.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace hv {

using TimeInterval = double;

// Lets every caret of the application rest, as the desktop's own fields do: after the desktop's timeout without a
// key or a click the carets stop blinking and stay shown, and the next key or click sets them blinking again. A
// blinking caret wakes the program twice a second, a repaint and a round trip to the display each time, for as long
// as a field holds the keyboard. Qt's text controls, and the fields that draw their own caret, follow the
// application's cursor flash time, which is what is set to none while the carets rest.
class CaretBlinkRest final : public QObject {
    Q_OBJECT
public:
    // GTK's own default, where the desktop publishes none.
    static constexpr TimeInterval defaultTimeout = 10;

    // timeout is asked when the first rest falls due, not before: the desktop's settings are read after the start.
    // Until then the rest is looked at after defaultTimeout.
    explicit CaretBlinkRest(std::function<TimeInterval()> timeout, QObject *parent = nullptr);
    ~CaretBlinkRest() override;

    bool isResting() const { return m_blinkingFlashTime.has_value(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void armCheck(TimeInterval seconds);
    void check();
    void rest();
    void wake();

    std::function<TimeInterval()> m_timeoutSource;
    std::optional<TimeInterval> m_timeout;
    QDateTime m_lastInput;
    TaskHandle m_check;
    // The flash time the carets blink with again when they wake, kept while they rest.
    std::optional<int> m_blinkingFlashTime;
};

// The desktop's timeout after which a caret stops blinking, or CaretBlinkRest::defaultTimeout.
TimeInterval desktopCaretBlinkTimeout();

// Installs one rest on the application with the desktop's timeout; installing again does nothing.
void installCaretBlinkRest();

} // namespace hv
