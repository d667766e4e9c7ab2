/*
 * Takes a non-blocking flock on a file named "lock" in the folder and keeps its descriptor in the
 * FolderLock, whose destructor closes it and so frees the lock; the file itself stays.
 * Announcements are written through that descriptor but read by path, without the lock.
 */
#include "FolderLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hv::local {

namespace {

QString lockPath(const QString &folder) {
    return QDir(folder).filePath(QStringLiteral("lock"));
}

} // namespace

std::unique_ptr<FolderLock> FolderLock::take(const QString &folder) {
    const QByteArray path = QFile::encodeName(lockPath(folder));
    // Without O_CLOEXEC a program started from this process would inherit the descriptor and could
    // keep the lock after this process ends.
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        throw std::runtime_error("cannot open " + path.toStdString() + ": " + std::strerror(errno));
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) {
            return nullptr;
        }
        throw std::runtime_error("cannot lock " + path.toStdString() + ": " + std::strerror(error));
    }
    return std::unique_ptr<FolderLock>(new FolderLock(descriptor));
}

QByteArray FolderLock::announcement(const QString &folder) {
    QFile file(lockPath(folder));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FolderLock::~FolderLock() {
    ::close(m_descriptor);
}

void FolderLock::announce(const QByteArray &text) {
    // A reader sees the old text, none, or the new: it is short and written at once.
    if (::ftruncate(m_descriptor, 0) == 0) {
        [[maybe_unused]] const auto written = ::pwrite(m_descriptor, text.constData(), size_t(text.size()), 0);
    }
}

} // namespace hv::local
