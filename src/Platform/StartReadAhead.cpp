#include "Platform/StartReadAhead.h"

#include <QFile>
#include <QLibraryInfo>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

namespace hv {

namespace {

void readAhead(const QList<QByteArray> &plugins) {
    // Qt reads the configuration with the same call when it first measures a text; fontconfig keeps what the
    // first caller read.
    FcInit();
    // Never closed: Qt's own load of the same file then only counts one more user of it.
    for (const QByteArray &plugin : plugins) {
        dlopen(plugin.constData(), RTLD_LAZY | RTLD_LOCAL);
    }
    // Made once for the process, with GIO's modules: the desktop's settings that the start reads (the colour
    // scheme, the caret's blink) then find it made.
    g_object_unref(g_settings_backend_get_default());
}

// The folder is asked for by the thread that makes the application, before it does: the read ahead then reads
// nothing that the application's making writes.
QList<QByteArray> pluginPaths() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    QList<QByteArray> paths;
    for (const QString &file : StartReadAhead::pluginFiles()) {
        paths.append(QFile::encodeName(folder + u'/' + file));
    }
    return paths;
}

} // namespace

StartReadAhead::StartReadAhead() : m_thread(readAhead, pluginPaths()) {}

QStringList StartReadAhead::pluginFiles() {
    return {QStringLiteral("sqldrivers/libqsqlite.so"), QStringLiteral("networkinformation/libqglib.so"),
            QStringLiteral("networkinformation/libqnetworkmanager.so"), QStringLiteral("iconengines/libqsvgicon.so")};
}

} // namespace hv
