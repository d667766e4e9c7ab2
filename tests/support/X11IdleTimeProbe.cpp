// Reads the idle time as the application does, on Qt's X11 platform, which the test processes themselves do
// not run on. Prints "idle <seconds> <seconds a little later>" or "unavailable: <reason>".
#include "Platform/X11IdleTime.h"

#include <QGuiApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv) {
    const QGuiApplication app(argc, argv);
    auto opened = hv::X11IdleTime::open();
    if (const auto *reason = std::get_if<QString>(&opened)) {
        std::printf("unavailable: %s\n", qPrintable(*reason));
        return 0;
    }
    hv::X11IdleTime &idle = *std::get<std::unique_ptr<hv::X11IdleTime>>(opened);
    const auto first = idle.idleTime();
    QThread::msleep(1200);
    const auto later = idle.idleTime();
    if (!first || !later) {
        std::printf("no answer\n");
        return 1;
    }
    std::printf("idle %.3f %.3f\n", *first, *later);
    return 0;
}
