// What the program says where Wayland takes a feature away, on Qt's Wayland platform under a real compositor: the
// General tab's shortcut section in a window of its own, with no desktop portal on the session bus, and whether the
// Auto Tracker can see the windows of others. Prints the outcomes as "name=value" words.
#include "Networking/ReachabilityManager.h"
#include "Platform/FrontWindowReader.h"
#include "ProbeEventLoop.h"
#include "Scenes/Preferences/General/PreferencesGeneralShortcutSection.h"
#include "Scenes/Shell/AppDelegate.h"
#include "Scenes/Shell/ScreenMakers.h"
#include "support/FakeNetworkMonitor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>

using hv::probe::settles;
using Shortcut = hv::PreferencesGeneralShortcutSection::Shortcut;

int main(int argc, char **argv) {
    // The preferences it stores are its own.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    hv::ReachabilityManager reachability(std::make_unique<hv::test::FakeNetworkMonitor>());
    hv::AppDelegate::Configuration configuration;
    configuration.reachability = &reachability;
    hv::AppDelegate delegate(std::move(configuration));
    hv::PreferencesGeneralShortcutSection section(hv::applicationPreferencesShell());
    section.resize(460, 160);
    section.show();
    const bool exposed = settles([&] { return section.windowHandle() && section.windowHandle()->isExposed(); });
    // The portal's absence is known once the bus has answered.
    const auto noteShown = [&] {
        for (const QLabel *label : section.findChildren<QLabel *>()) {
            if (label->isVisible() && label->text().startsWith(QStringLiteral("Global shortcuts cannot be used"))) {
                return true;
            }
        }
        return false;
    };
    const bool explained = settles(noteShown);
    section.toggle(Shortcut::startStopTimer)->click();
    hv::probe::spin(50);
    std::printf("platform=%s exposed=%d note=%d recorder=%d windows=%d\n", qPrintable(QGuiApplication::platformName()),
                exposed ? 1 : 0, explained ? 1 : 0,
                section.recorderButton(Shortcut::startStopTimer)->isEnabled() ? 1 : 0,
                hv::FrontWindowReader::instance().isAvailable() ? 1 : 0);
    std::fflush(stdout);
    return 0;
}
