#include "FolderLock.h"
#include "LocalService.h"
#include "SigningKeys.h"
#include "stand-in/StandInService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTcpServer>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

namespace {

void print(const QString &line, FILE *stream = stdout) {
    std::fputs(qPrintable(line + u'\n'), stream);
    std::fflush(stream);
}

// A port that is taken makes the server stop the process; this says why first.
bool portIsFree(quint16 port) {
    if (port == 0) {
        return true;
    }
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, port);
}

// The exit status of a start that found a service running on its data folder.
constexpr int alreadyRunning = 3;

// The port an option names, 0 for any; nothing (and the terminal says why) for what is no port.
std::optional<quint16> portArgument(const QCommandLineParser &parser, const QCommandLineOption &option) {
    bool valid = false;
    const uint port = parser.value(option).toUInt(&valid);
    if (!valid || port > 65535) {
        print(QStringLiteral("Not a port: %1").arg(parser.value(option)), stderr);
        return std::nullopt;
    }
    return quint16(port);
}

std::optional<quint16> keptPort(const QString &file) {
    QFile kept(file);
    if (!kept.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    bool valid = false;
    const uint port = kept.readAll().trimmed().toUInt(&valid);
    return valid && port > 0 && port <= 65535 ? std::optional(quint16(port)) : std::nullopt;
}

// The port of the last start kept in the file while it is free and none of the taken ones; else 0, for any, and
// the terminal says why with the message, whose "%1" is the kept port.
quint16 keptPortIfFree(const QString &file, const QList<quint16> &taken, const QString &whenInUse) {
    const std::optional<quint16> kept = keptPort(file);
    if (!kept) {
        return 0;
    }
    if (!taken.contains(*kept) && portIsFree(*kept)) {
        return *kept;
    }
    print(whenInUse.arg(*kept));
    return 0;
}

void keepPort(const QString &file, quint16 port) {
    QSaveFile kept(file);
    if (kept.open(QIODevice::WriteOnly)) {
        kept.write(QByteArray::number(port) + '\n');
        kept.commit();
    }
}

// Text from a client, without the control characters that would drive the terminal instead of being shown.
QString printable(QString text) {
    for (QChar &character : text) {
        if (character.category() == QChar::Other_Control && character != u'\t') {
            character = QChar::ReplacementCharacter;
        }
    }
    return text;
}

// Each feedback as the person who sent it would read it back.
void printFeedback(const QJsonObject &feedback, const QString &platform, const QString &category) {
    const bool research = feedback.value(QLatin1String("productResearch")).toBool();
    const QString language = feedback.value(QLatin1String("language")).toString();
    print(QStringLiteral("Feedback received: %1, on %2%3; %4")
              .arg(printable(category), printable(platform),
                   language.isEmpty() ? QString() : QStringLiteral(", language \"%1\"").arg(printable(language)),
                   research ? QStringLiteral("may be contacted for product research")
                            : QStringLiteral("not to be contacted")));
    const QStringList lines = feedback.value(QLatin1String("feedback")).toString().split(u'\n');
    for (const QString &line : lines) {
        print(QStringLiteral("    ") + printable(line));
    }
}

int signalSockets[2] = {-1, -1};

void writeSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
}

// An interrupt or a termination ends the event loop, so that the service closes its file and sockets in order.
// The handler only writes to a socket: the loop hears it.
void quitOnTermination(QCoreApplication &app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) {
        return;
    }
    auto *notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hourvane-local-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A local time-tracking service to try Hourvane Desktop with, "
                                                    "on 127.0.0.1 only."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("The port to serve on (default: the one of the last start while it is free, else any)."),
        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption dataOption(QStringLiteral("data-dir"),
                                        QStringLiteral("The folder of the service's data and keys."),
                                        QStringLiteral("folder"),
                                        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                            QStringLiteral("/hourvane-local-service"));
    // A client keeps the feed's address it was given at sign-in, as it keeps the service's.
    const QCommandLineOption feedPortOption(
        QStringLiteral("feed-port"),
        QStringLiteral("The change feed's port (default: the one of the last start while it is free, else any)."),
        QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    parser.addOption(feedPortOption);
    parser.addOption(dataOption);
    parser.process(app);

    const std::optional<quint16> givenPort = portArgument(parser, portOption);
    const std::optional<quint16> givenFeedPort = portArgument(parser, feedPortOption);
    if (!givenPort || !givenFeedPort) {
        return 2;
    }
    const QString folder = QDir::cleanPath(parser.value(dataOption));
    if (!QDir().mkpath(folder)) {
        print(QStringLiteral("Cannot make the data folder %1.").arg(folder), stderr);
        return 1;
    }
    std::unique_ptr<hv::local::FolderLock> lock;
    try {
        lock = hv::local::FolderLock::take(folder);
    } catch (const std::runtime_error &error) {
        print(QStringLiteral("The local service cannot start: %1").arg(QString::fromStdString(error.what())), stderr);
        return 1;
    }
    if (!lock) {
        // Its output says where it serves; a second service over the same data would undo its changes.
        print(QStringLiteral("The local service already runs on the data folder %1; not starting a second one.")
                  .arg(folder),
              stderr);
        std::fputs(hv::local::FolderLock::announcement(folder).constData(), stdout);
        return alreadyRunning;
    }
    if (!portIsFree(*givenPort) || !portIsFree(*givenFeedPort)) {
        print(QStringLiteral("Port %1 or %2 on 127.0.0.1 is in use.").arg(*givenPort).arg(*givenFeedPort), stderr);
        return 1;
    }

    // Each port is the one of the last start, kept in the data folder, while it is free, so that what a client
    // stored of the service's addresses (its front ends' and its feed's) still holds at the next start and a
    // client that runs meanwhile reconnects to the address it was given.
    const QDir data(folder);
    const QString portFile = data.filePath(QStringLiteral("port"));
    const quint16 port = parser.isSet(portOption)
                             ? *givenPort
                             : keptPortIfFree(portFile, {},
                                              QStringLiteral("Port %1 of the last start is in use; serving on a new "
                                                             "port: a client signed in before signs in again."));
    const QString feedPortFile = data.filePath(QStringLiteral("feed-port"));
    const quint16 feedPort =
        parser.isSet(feedPortOption)
            ? *givenFeedPort
            : keptPortIfFree(feedPortFile, {port},
                             QStringLiteral("The change feed's port %1 of the last start is in use; the feed takes a "
                                            "new port: a client signed in before gets its changes after it "
                                            "restarts."));
    const QString otherPortFile = data.filePath(QStringLiteral("second-frontend-port"));
    const quint16 otherPort =
        keptPortIfFree(otherPortFile, {port, feedPort},
                       QStringLiteral("The second front end's port %1 of the last start is in use; it takes a new "
                                      "port: a client signed in to its workspaces before signs in again."));
    try {
        const hv::local::SigningKeys keys = hv::local::signingKeysIn(folder);
        hv::local::LocalService service({
            .dataFile = QDir(folder).filePath(QStringLiteral("local-service.sqlite")),
            .port = quint16(port),
            .signingPublicKey = keys.publicKeyDer,
            .codeIssued =
                [](const QString &email, const QString &code) {
                    print(QStringLiteral("Sign-in code for %1: %2").arg(email, code));
                },
            .feedPort = feedPort,
            .otherPort = otherPort,
            .feedbackReceived = printFeedback,
        });
        keepPort(portFile, quint16(QUrl(service.frontendURL()).port()));
        keepPort(feedPortFile, quint16(QUrl(service.service().websocketURL()).port()));
        keepPort(otherPortFile, quint16(QUrl(service.service().otherFrontendURL()).port()));
        const QString addresses =
            QStringLiteral("Serving on %1\nChange feed: %2\nSecond front end: %3\n")
                .arg(service.frontendURL(), service.service().websocketURL(), service.service().otherFrontendURL());
        const QString key = QStringLiteral("Request-signing key: %1\n").arg(keys.privateKeyFile);
        lock->announce((addresses + key).toUtf8());
        std::fputs(qPrintable(addresses), stdout);
        print(QStringLiteral("Data: %1 (%2)")
                  .arg(folder, service.wasRestored() ? QStringLiteral("restored") : QStringLiteral("seeded")));
        std::fputs(qPrintable(key), stdout);
        std::fflush(stdout);
        quitOnTermination(app);
        return QCoreApplication::exec();
    } catch (const std::runtime_error &error) {
        print(QStringLiteral("The local service cannot start: %1").arg(QString::fromStdString(error.what())), stderr);
        return 1;
    }
}
