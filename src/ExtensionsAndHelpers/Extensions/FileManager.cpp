/*
 * Finds the program's folders, closes them to other users, and creates and shortens files in
 * place. The folder functions build on one another, from the data location to the application's
 * folder to the screenshots, so a missing data location leaves the later ones empty as well. Those
 * lookups only compute paths and touch nothing on disk.
 */
#include "ExtensionsAndHelpers/Extensions/FileManager.h"

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/HourvaneError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

namespace hv {

namespace {
// Reads the file's current error text, so it has to be called right after the failing step, before
// another operation replaces that text.
[[noreturn]] void fail(const QFile &file, const char *step) {
    throw HourvaneError::unknown(
        QStringLiteral("%1 of %2 failed: %3").arg(QLatin1String(step), file.fileName(), file.errorString()));
}
} // namespace

std::optional<QString> applicationSupportDirectory() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

std::optional<QString> applicationDirectory() {
    const auto support = applicationSupportDirectory();
    if (!support) {
        return std::nullopt;
    }
    return *support + '/' + QString::fromUtf8(BuildInfo::bundleIdentifier);
}

std::optional<QString> screenshotsDirectory() {
    return applicationDirectory();
}

bool isScreenshotFile(const QUrl &location) {
    const std::optional<QString> folder = screenshotsDirectory();
    if (!folder || !location.isLocalFile()) {
        return false;
    }
    const QFileInfo file(location.toLocalFile());
    const QString canonicalFolder = QFileInfo(*folder).canonicalFilePath();
    // The folder is resolved but the file is not, so a link is judged by where it lies, and a link
    // whose target is gone still counts. A folder that does not exist resolves to an empty path;
    // without the empty check, two missing folders would compare equal.
    return (file.isSymLink() || file.isFile()) && !canonicalFolder.isEmpty() &&
           QFileInfo(file.absolutePath()).canonicalFilePath() == canonicalFolder;
}

void keepFilesPrivate() {
    ::umask(S_IRWXG | S_IRWXO);
    // The mask above affects only what is made later, so folders that already exist need their
    // mode changed here. A missing application folder becomes an empty text, which the loop skips.
    const QStringList folders{applicationDirectory().value_or(QString()),
                              QStandardPaths::writableLocation(QStandardPaths::CacheLocation)};
    for (const QString &folder : folders) {
        const QFileInfo info(folder);
        // A link is left as it is: what it points to is not the program's to change.
        if (!folder.isEmpty() && info.isDir() && !info.isSymLink()) {
            ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
        }
    }
}

std::optional<QString> createFile(const QString &path, const std::optional<QByteArray> &contents,
                                  bool withIntermediateDirectories) {
    const QString folder = QFileInfo(path).absolutePath();
    const bool made = withIntermediateDirectories ? QDir().mkpath(folder) : QDir().mkdir(folder);
    if (!made) {
        return std::nullopt;
    }
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        // NewOnly makes the open fail if the file has appeared since the check above, so its
        // contents are not overwritten.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && contents) {
            file.write(*contents);
        }
    }
    return path;
}

void truncate(QFile &file, qint64 keepingLast) {
    // The current position is taken as the file's length, so the caller must be at the end. At
    // 1000 with 300 to keep, bytes 700 to 999 are read, written at 0, and the file is cut to 300.
    const qint64 offset = file.pos();
    if (offset <= keepingLast) {
        return;
    }
    if (!file.seek(offset - keepingLast)) {
        fail(file, "seek");
    }
    const QByteArray tail = file.read(keepingLast);
    // An empty result alone does not tell a failed read from the end of the file, so the error
    // state is asked.
    if (file.error() != QFileDevice::NoError) {
        fail(file, "read");
    }
    if (!file.seek(0)) {
        fail(file, "seek");
    }
    if (file.write(tail) != tail.size()) {
        fail(file, "write");
    }
    if (!file.flush() || !file.resize(keepingLast)) {
        fail(file, "truncate");
    }
    if (!file.seek(keepingLast)) {
        fail(file, "seek");
    }
}

} // namespace hv
