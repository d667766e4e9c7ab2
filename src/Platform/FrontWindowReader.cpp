/*
 * Chooses the front-window reader the process uses: an installed one wins over the session's own,
 * which is built on first need and then kept. A session that can show nothing gets a
 * NoFrontWindowReader carrying the reason, so callers have an object to ask instead of a null to
 * test for.
 */
#include "Platform/FrontWindowReader.h"

#include "Platform/DisplaySession.h"
#include "Platform/X11FrontWindowReader.h"

#include <atomic>

namespace hv {

namespace {
std::atomic<FrontWindowReader *> installed{nullptr};
} // namespace

std::unique_ptr<FrontWindowReader> FrontWindowReader::forCurrentSession() {
    switch (currentDisplaySession()) {
    case DisplaySession::x11: {
        auto x11 = X11FrontWindowReader::open();
        // open() yields either the reader or a text saying why there is none; that text becomes
        // the unavailable reason.
        if (auto *reader = std::get_if<std::unique_ptr<X11FrontWindowReader>>(&x11)) {
            return std::move(*reader);
        }
        return std::make_unique<NoFrontWindowReader>(std::get<QString>(x11));
    }
    case DisplaySession::wayland:
        return std::make_unique<NoFrontWindowReader>(
            QStringLiteral("a Wayland session shows no application the windows of others"));
    case DisplaySession::none:
        break;
    }
    return std::make_unique<NoFrontWindowReader>(QStringLiteral("no display"));
}

FrontWindowReader &FrontWindowReader::instance() {
    if (FrontWindowReader *reader = installed.load()) {
        return *reader;
    }
    // Never destroyed: it listens on Qt's display connection, which goes with the application at exit.
    static FrontWindowReader *const sessionReader = forCurrentSession().release();
    return *sessionReader;
}

bool FrontWindowReader::sessionMayShowOtherWindows() {
    if (FrontWindowReader *reader = installed.load()) {
        return reader->isAvailable();
    }
    // The environment alone decides here, so true does not promise that opening the X11 reader
    // would succeed.
    return currentDisplaySession() == DisplaySession::x11;
}

void FrontWindowReader::setInstance(FrontWindowReader *reader) {
    installed.store(reader);
}

} // namespace hv
