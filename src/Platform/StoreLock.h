#pragma once

#include <QString>

namespace hv {

// An exclusive lock on a file beside the user's stores, held for the object's life: the one copy of the program
// that holds it owns the stores and the log, whatever becomes of the single-instance channel. The kernel lets the
// lock go when its process ends, however it ends, so a crash leaves no lock behind.
class StoreLock {
public:
    enum class State {
        held,
        // Another process holds it: another copy of the program runs on the same stores.
        heldElsewhere,
        // The file could not be made or opened; nothing is known of other copies.
        unavailable,
    };

    // Takes the lock on the file at the path, making the file and its folder where they are missing.
    explicit StoreLock(const QString &path);
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    State state() const { return m_state; }

    // The lock of this application's stores, in its data folder.
    static QString defaultPath();

private:
    int m_descriptor = -1;
    State m_state = State::unavailable;
};

} // namespace hv
