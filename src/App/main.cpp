#include "BuildInfo.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(hv::BuildInfo::bundleIdentifier));
    QApplication::setApplicationVersion(QString::fromUtf8(hv::BuildInfo::version));

    hv::Logger::log(QStringLiteral("Hourvane Desktop %1 (%2)")
                        .arg(QApplication::applicationVersion(), QString::fromUtf8(hv::BuildInfo::buildNumber)),
                    hv::Logger::Level::info);
    // Until the shell exists there is nothing to show: write the log and leave.
    hv::Logger::waitForPendingWork();
    hv::Logger::flush();
    hv::Logger::waitForPendingWork();
    return 0;
}
