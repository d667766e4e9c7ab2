#include "Scenes/_Components/CaretBlinkRest.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Platform/DesktopAppearance.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>

#include <utility>

namespace hv {

namespace {

bool wakesCarets(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

CaretBlinkRest::CaretBlinkRest(std::function<TimeInterval()> timeout, QObject *parent)
    : QObject(parent), m_timeoutSource(std::move(timeout)), m_lastInput(Clock::now()) {
    armCheck(defaultTimeout);
}

CaretBlinkRest::~CaretBlinkRest() {
    m_check.cancel();
    // Gone with the application, whose style hints are gone before it.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        wake();
    }
}

bool CaretBlinkRest::eventFilter(QObject *watched, QEvent *event) {
    // Every event of the application passes here: an input only notes its time, and the pending check, if any,
    // reads it when it falls due.
    if (wakesCarets(event->type())) {
        m_lastInput = Clock::now();
        if (isResting()) {
            wake();
            armCheck(*m_timeout);
        }
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkRest::armCheck(TimeInterval seconds) {
    m_check = timer(
        seconds, false, [this] { check(); }, this);
}

void CaretBlinkRest::check() {
    if (!m_timeout) {
        m_timeout = m_timeoutSource();
    }
    const TimeInterval quiet = double(m_lastInput.msecsTo(Clock::now())) / 1000.0;
    if (quiet >= *m_timeout) {
        rest();
    } else {
        armCheck(*m_timeout - quiet);
    }
}

void CaretBlinkRest::rest() {
    QStyleHints *hints = QGuiApplication::styleHints();
    m_blinkingFlashTime = hints->cursorFlashTime();
    // A flash time of none shows the caret for good; the text controls stop their blink timers at the change.
    hints->setCursorFlashTime(0);
}

void CaretBlinkRest::wake() {
    if (const std::optional<int> flashTime = std::exchange(m_blinkingFlashTime, std::nullopt)) {
        QGuiApplication::styleHints()->setCursorFlashTime(*flashTime);
    }
}

TimeInterval desktopCaretBlinkTimeout() {
    const std::optional<int> seconds = readGtkCursorBlinkTimeout();
    return seconds && *seconds > 0 ? TimeInterval(*seconds) : CaretBlinkRest::defaultTimeout;
}

void installCaretBlinkRest() {
    static QPointer<QObject> installed;
    QCoreApplication *const application = QCoreApplication::instance();
    if (installed || !application) {
        return;
    }
    installed = new CaretBlinkRest(&desktopCaretBlinkTimeout, application);
    application->installEventFilter(installed);
}

} // namespace hv
