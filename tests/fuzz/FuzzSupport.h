#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

// What every fuzz target shares. A decoder refuses outside input only by throwing HourvaneError; anything else
// it throws, and every broken expectation, aborts the run so that libFuzzer keeps the input.
namespace hv::fuzz {

[[noreturn]] void fail(const char *expectation, const char *file, int line, const QString &detail = QString());

QByteArray bytes(const std::uint8_t *data, std::size_t size);
// The input as UTF-8 text; invalid sequences become replacement characters, as the decoders receive them.
QString text(const std::uint8_t *data, std::size_t size);

// Keeps what an input logs inside the input, for the targets whose code logs: the logger formats and writes on
// threads of its own, and a line still queued when the input returns reads to libFuzzer as memory the input kept;
// after a thousand such inputs it stops looking for leaks. Made first in the target, it waits for the logger
// on every way out.
class SettledLog {
public:
    SettledLog() = default;
    SettledLog(const SettledLog &) = delete;
    SettledLog &operator=(const SettledLog &) = delete;
    ~SettledLog();
};

// The value the decoder gives, or nothing when it refuses the input with HourvaneError.
template <typename F> auto decoded(F &&decode) -> std::optional<decltype(decode())> {
    try {
        return decode();
    } catch (const HourvaneError &) {
        return std::nullopt;
    }
}

} // namespace hv::fuzz

#define HV_FUZZ_EXPECT(condition)                                                                                      \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            ::hv::fuzz::fail(#condition, __FILE__, __LINE__);                                                          \
        }                                                                                                              \
    } while (false)

#define HV_FUZZ_EXPECT_DETAIL(condition, detail)                                                                       \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            ::hv::fuzz::fail(#condition, __FILE__, __LINE__, (detail));                                                \
        }                                                                                                              \
    } while (false)
