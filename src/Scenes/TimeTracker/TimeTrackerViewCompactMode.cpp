/*
 * Switches the screen and its window between the regular layout and the compact strip. Entering
 * saves the window's frame and gives its height to the store; leaving uses both to rebuild the
 * window. Widget changes happen at once, window resizing at the next turn of the event loop.
 */
#include "Scenes/TimeTracker/TimeTrackerView.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QPointer>
#include <QTimer>

namespace hv {

int TimeTrackerView::titlebarHeight() const {
    QWidget *window = m_windowControl.window ? m_windowControl.window() : nullptr;
    return window ? decorationHeight(window) : 0;
}

void TimeTrackerView::applyCompactMode(bool compact) {
    QWidget *window = m_windowControl.window ? m_windowControl.window() : nullptr;
    // Read before the title bar goes: the window manager takes it away in its own time.
    if (compact) {
        m_regularFrame = window ? std::optional(regularFrame(window)) : std::nullopt;
        m_store->setRegularHeight(m_regularFrame ? std::optional(m_regularFrame->content.height()) : std::nullopt);
    }
    if (window && m_windowControl.setAlwaysOnTop) {
        // Leaving compact mode falls back to the user's own setting, so a window kept on top stays
        // there.
        m_windowControl.setAlwaysOnTop(compact || AppSharedData::showAppOnTopOfAllWindowses());
    }
    if (window && m_windowControl.setWindowButtonsVisible) {
        m_windowControl.setWindowButtonsVisible(!compact);
    }
    for (QWidget *part : {m_listHeader, m_banner, m_listContainer}) {
        if (part) {
            part->setVisible(!compact);
        }
    }
    const QPointer<QWidget> target(window);
    if (compact) {
        setMinimumHeight(0);
        setFixedHeight(compactHeight());
        // The QPointer covers a window destroyed before the timer fires; the frame is captured by
        // value.
        QTimer::singleShot(0, this, [target, regular = m_regularFrame] {
            if (target) {
                setStripFrame(target, compactWindowHeight,
                              regular ? regular->position : target->frameGeometry().topLeft());
            }
        });
        return;
    }
    // setFixedHeight() set both limits, so both must be lifted before the window can grow.
    setMaximumHeight(QWIDGETSIZE_MAX);
    setMinimumHeight(regularMinimumHeight);
    QTimer::singleShot(0, this, [target, height = m_store->regularHeight(), regular = m_regularFrame] {
        if (!target) {
            return;
        }
        if (height) {
            // Only the height is restored, the width stays current: a saved height of 700 and a
            // strip now 520 wide give 520 by 700.
            const QRect content(regular ? regular->content.topLeft() : target->geometry().topLeft(),
                                QSize(target->width(), *height));
            restoreRegularFrame(target, {.content = content, .position = {}}, regularMinimumHeight);
        } else {
            target->setMinimumHeight(regularMinimumHeight);
        }
    });
}

} // namespace hv
