#include "Platform/StartReadAhead.h"

#include <QFile>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

QString pluginPath(const QString &file) {
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) + u'/' + file;
}

bool isLoaded(const QString &path) {
    void *const handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// A plugin renamed or moved by a later Qt would leave the start to load it on the main thread again, unnoticed:
// each file read ahead is a plugin that Qt finds in its folder, and is in the process once the thread has ended.
TEST(StartReadAhead, LoadsThePluginsThatQtFindsInItsFolder) {
    const QStringList files = hv::StartReadAhead::pluginFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_FALSE(isLoaded(pluginPath(file))) << "the process held the plugin before the read ahead";
    }
    { const hv::StartReadAhead readAhead; }
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString path = pluginPath(file);
        EXPECT_FALSE(QPluginLoader(path).metaData().isEmpty()) << "no Qt plugin there";
        EXPECT_TRUE(isLoaded(path));
    }
}

} // namespace
