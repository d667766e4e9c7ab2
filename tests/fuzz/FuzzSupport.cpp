#include "FuzzSupport.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "Platform/SystemLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace hv::fuzz {

namespace {

// The decoders log what they refuse; millions of inputs must not reach the system's log.
class SilentSystemLog final : public SystemLog {
public:
    void write(Type, const QString &) override {}
};

} // namespace

void fail(const char *expectation, const char *file, int line, const QString &detail) {
    std::fprintf(stderr, "%s:%d: expectation failed: %s\n", file, line, expectation);
    if (!detail.isEmpty()) {
        std::fprintf(stderr, "  %s\n", detail.toUtf8().constData());
    }
    std::abort();
}

QByteArray bytes(const std::uint8_t *data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString text(const std::uint8_t *data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

Settled::~Settled() {
    QCoreApplication::sendPostedEvents();
    Logger::waitForPendingWork();
}

} // namespace hv::fuzz

// The sanitizer's quick stack walk follows frame pointers, which the system's Qt does not keep: past the first
// Qt frame it takes heap addresses for callers, so nearly every allocation made inside Qt records a stack never
// seen before, and the sanitizer's store of stacks, which never shrinks, grows with every input (a gigabyte
// after a million change-feed messages). The full walk records the real callers, which a leak or
// use-after-free report needs anyway, and its store levels off; a target runs at about a third of its speed.
extern "C" __attribute__((used, visibility("default"))) const char *__asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

// Every fuzz process works in a home of its own, so the log file and any settings stay out of the user's, and
// has an application object for the parts of Qt that want one. The home lies in memory where it can: the
// defaults write their file at every change and wait for the disk.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    const QString memory = QStringLiteral("/dev/shm");
    const QString base = QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
    static QTemporaryDir home(base + QStringLiteral("/hourvane-fuzz-XXXXXX"));
    if (!home.isValid()) {
        std::abort();
    }
    const QByteArray root = home.path().toLocal8Bit();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    static hv::fuzz::SilentSystemLog silent;
    hv::SystemLog::setInstance(&silent);
    static QCoreApplication application(*argc, *argv);
    // The logger starts its threads with the first line. Started here, before any input, no thread is still
    // setting itself up (its allocations held in registers only) when an input's leak check scans the heap.
    hv::Logger::waitForPendingWork();
    return 0;
}
