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

// Runs what an input left for later before the input ends, for the targets whose code logs or posts to the main
// loop: the events posted to the main loop (a fuzz process never runs it, so they would pile up for good) and
// the lines queued on the logger's threads. Anything still pending when the input returns reads to libFuzzer as
// memory the input kept; after a thousand such inputs it stops looking for leaks. Made first in the target, it
// runs on every way out, after the target's own objects are gone.
class Settled {
public:
    Settled() = default;
    Settled(const Settled &) = delete;
    Settled &operator=(const Settled &) = delete;
    ~Settled();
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
