#include "Platform/WebSignInWindow.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace hv {

namespace {

WebSignInWindow::Factory &installedFactory() {
    static WebSignInWindow::Factory factory;
    return factory;
}

} // namespace

WebSignInWindow::~WebSignInWindow() = default;

void WebSignInWindow::closeLater(std::unique_ptr<WebSignInWindow> &window) {
    if (!window) {
        return;
    }
    window->navigationPolicy = nullptr;
    window->close();
    window.release()->deleteLater();
}

void WebSignInWindow::setFactory(Factory factory) {
    installedFactory() = std::move(factory);
}

bool WebSignInWindow::sandboxRefusesRoot() {
    return ::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") &&
           !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

std::unique_ptr<WebSignInWindow> WebSignInWindow::make() {
    const Factory &factory = installedFactory();
    return factory ? factory() : nullptr;
}

} // namespace hv
