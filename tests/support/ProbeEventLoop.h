// The probes run outside GoogleTest against a real X server and window manager, whose answers arrive in the
// event loop: they wait by turning it.
#pragma once

#include "MainLoopWaits.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <functional>

namespace hv::probe {

// Turns the event loop for the given time.
inline void spin(int ms) {
    hv::test::spinFor(ms);
}

// Whether the state comes within the given number of tens of milliseconds (twenty seconds unless told: beside a
// full parallel test run and a build, the window manager and the X server answer seconds late).
inline bool settles(const std::function<bool()> &state, int tries = 2000) {
    return hv::test::spinUntil(state, tries * 10);
}

// The whole screen once it has stopped changing: what the window manager and the windows drew has reached the
// server (ten seconds at most).
inline QImage settledScreen() {
    const auto grab = [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
    QImage screen = grab();
    for (int i = 0; i < 200; ++i) {
        spin(50);
        QImage again = grab();
        if (again == screen) {
            break;
        }
        screen = std::move(again);
    }
    return screen;
}

} // namespace hv::probe
