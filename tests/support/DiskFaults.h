#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv::test {

// The disk under a folder as SQLite meets it, through the system calls of its own file layer: full (no file there
// grows any more) or read-only (no file there opens for writing). The tests may run as root, which no file mode
// stops; these faults stop it too. One at a time; the fault ends with the object, or earlier with end().
class ScopedDiskFault {
public:
    enum class Kind { full, readOnly };

    ScopedDiskFault(Kind kind, const QString &folder) {
        state() = {kind, QFile::encodeName(folder).toStdString() + "/", true};
        sqlite3_vfs *unix = sqlite3_vfs_find("unix");
        for (Call &call : calls()) {
            call.original = unix->xGetSystemCall(unix, call.name);
            if (call.original) {
                unix->xSetSystemCall(unix, call.name, call.fake);
            }
        }
    }
    ~ScopedDiskFault() {
        sqlite3_vfs *unix = sqlite3_vfs_find("unix");
        for (Call &call : calls()) {
            if (call.original) {
                unix->xSetSystemCall(unix, call.name, call.original);
            }
        }
        state().active = false;
    }
    ScopedDiskFault(const ScopedDiskFault &) = delete;
    ScopedDiskFault &operator=(const ScopedDiskFault &) = delete;

    // Space is freed, or the folder can be written again.
    void end() { state().active = false; }

private:
    struct State {
        Kind kind = Kind::full;
        std::string folder;
        bool active = false;
    };
    struct Call {
        const char *name;
        sqlite3_syscall_ptr fake;
        sqlite3_syscall_ptr original = nullptr;
    };

    static State &state() {
        static State current;
        return current;
    }
    static bool isUnder(const std::string &path) { return path.rfind(state().folder, 0) == 0; }
    static bool isUnder(int descriptor) {
        char target[PATH_MAX] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        return length > 0 && isUnder(std::string(target, size_t(length)));
    }
    // A full disk still takes writes over what a file holds; it refuses those that make a file longer.
    static bool refusesGrowth(int descriptor, off_t offset, size_t count) {
        struct stat status {};
        return state().active && state().kind == Kind::full && ::fstat(descriptor, &status) == 0 &&
               offset + off_t(count) > status.st_size && isUnder(descriptor);
    }

    static int open(const char *path, int flags, int mode) {
        if (state().active && state().kind == Kind::readOnly && (flags & (O_WRONLY | O_RDWR | O_CREAT)) &&
            isUnder(std::string(path))) {
            errno = EROFS;
            return -1;
        }
        return ::open(path, flags, mode);
    }
    static ssize_t pwrite(int descriptor, const void *buffer, size_t count, off_t offset) {
        if (refusesGrowth(descriptor, offset, count)) {
            errno = ENOSPC;
            return -1;
        }
        return ::pwrite(descriptor, buffer, count, offset);
    }
    static ssize_t write(int descriptor, const void *buffer, size_t count) {
        if (refusesGrowth(descriptor, ::lseek(descriptor, 0, SEEK_CUR), count)) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(descriptor, buffer, count);
    }

    static Call (&calls())[4] {
        static Call list[] = {
            {"open", reinterpret_cast<sqlite3_syscall_ptr>(&ScopedDiskFault::open)},
            {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&ScopedDiskFault::pwrite)},
            {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&ScopedDiskFault::pwrite)},
            {"write", reinterpret_cast<sqlite3_syscall_ptr>(&ScopedDiskFault::write)},
        };
        return list;
    }
};

} // namespace hv::test
