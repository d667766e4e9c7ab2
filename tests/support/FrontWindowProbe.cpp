// Runs the front-window reader as the application does, on Qt's X11 platform, which the test processes themselves
// do not run on. Prints one JSON object a line: {"event":"ready"} once the reader listens (or "unavailable" with
// the reason), {"event":"activated",...} for every activation, and {"event":"window",...} in answer to each line
// "window <identifier>" read from its input. Ends when its input ends.
#include "Platform/X11FrontWindowReader.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

void print(const QJsonObject &object) {
    std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

QJsonValue textOrNull(const std::optional<QString> &text) {
    return text ? QJsonValue(*text) : QJsonValue();
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    // Named as the program names itself: an identifier for its files, a name for people.
    QGuiApplication::setApplicationName(QStringLiteral("org.example.HvProbe"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Hv Probe"));
    auto opened = hv::X11FrontWindowReader::open();
    if (const auto *reason = std::get_if<QString>(&opened)) {
        print({{"event", "unavailable"}, {"reason", *reason}});
        return 0;
    }
    hv::X11FrontWindowReader &reader = *std::get<std::unique_ptr<hv::X11FrontWindowReader>>(opened);
    QObject::connect(&reader, &hv::FrontWindowReader::applicationActivated, [](const hv::RunningApplication &app) {
        print({{"event", "activated"},
               {"name", textOrNull(app.localizedName)},
               {"bundleId", textOrNull(app.bundleIdentifier)},
               {"pid", app.processIdentifier},
               {"icon",
                app.icon ? QStringLiteral("%1x%2").arg(app.icon->width()).arg(app.icon->height()) : QJsonValue()}});
    });

    QFile input;
    if (!input.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return 1;
    }
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        const QByteArray line = input.readLine().trimmed();
        if (line.isEmpty()) {
            app.quit();
            return;
        }
        if (line.startsWith("window ")) {
            const auto window = reader.frontWindow(QString::fromUtf8(line.mid(7)));
            print(window ? QJsonObject{{"event", "window"}, {"title", window->title}, {"document", window->document}}
                         : QJsonObject{{"event", "window"}, {"none", true}});
        }
    });
    print({{"event", "ready"}});
    return app.exec();
}
