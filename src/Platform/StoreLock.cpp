#include "Platform/StoreLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hv {

StoreLock::StoreLock(const QString &path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return;
    }
    // Not inherited by the programs this one starts, which would otherwise keep the lock after it ends.
    m_descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_descriptor < 0) {
        return;
    }
    if (::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::held;
    } else {
        m_state = errno == EWOULDBLOCK ? State::heldElsewhere : State::unavailable;
    }
}

StoreLock::~StoreLock() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

QString StoreLock::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/instance.lock");
}

} // namespace hv
