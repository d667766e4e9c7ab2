#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace hv::local {

// One service for a data folder: an exclusive lock on a file in the folder, held while the object lives and let go
// by the system when the process ends, however it ends. Two services over one folder each serve from their own
// memory and write over each other's changes. The file also holds what its holder announced (where it serves),
// so that a second start can say where to find the first.
class FolderLock {
public:
    // Nothing when another process holds the folder's lock; throws std::runtime_error when the file cannot be
    // opened or locked for another reason.
    static std::unique_ptr<FolderLock> take(const QString &folder);
    // What the holder of the folder's lock announced; empty while it has not (yet).
    static QByteArray announcement(const QString &folder);

    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Replaces the announcement.
    void announce(const QByteArray &text);

private:
    explicit FolderLock(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor;
};

} // namespace hv::local
