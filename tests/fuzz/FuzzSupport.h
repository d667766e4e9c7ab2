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
