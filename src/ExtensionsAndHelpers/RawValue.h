#pragma once

#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace hv {

// The raw values of an enumeration, one table per enum:
//
//   template <> struct RawValues<Foo> {
//       static constexpr std::array cases{std::pair{Foo::a, "A"}, std::pair{Foo::b, "B"}};
//       static constexpr Foo defaultCase = Foo::a; // only for enums the service sends (DecodableByRawValue)
//   };
//
// Raw values are either texts (const char *, UTF-8) or integers.
template <typename E> struct RawValues;

template <typename E> using RawType = std::remove_cvref_t<decltype(RawValues<E>::cases[0].second)>;

template <typename E> constexpr bool hasTextRawValues = std::is_same_v<RawType<E>, const char *>;

template <typename E>
concept DecodableByRawValue = requires {
    RawValues<E>::defaultCase;
};

// The raw value of a case: QString for text raw values, the integer otherwise.
template <typename E> auto rawValue(E value) {
    for (const auto &[e, raw] : RawValues<E>::cases) {
        if (e == value) {
            if constexpr (hasTextRawValues<E>) {
                return QString::fromUtf8(raw);
            } else {
                return raw;
            }
        }
    }
    if constexpr (hasTextRawValues<E>) {
        return QString();
    } else {
        return RawType<E>{};
    }
}

// The case with exactly this raw value, or nothing.
template <typename E> std::optional<E> enumFromRaw(const QString &raw) requires hasTextRawValues<E> {
    const QByteArray utf8 = raw.toUtf8();
    const std::string_view wanted(utf8.constData(), size_t(utf8.size()));
    for (const auto &[e, value] : RawValues<E>::cases) {
        if (wanted == value) {
            return e;
        }
    }
    return std::nullopt;
}

template <typename E> std::optional<E> enumFromRaw(qint64 raw) requires(!hasTextRawValues<E>) {
    for (const auto &[e, value] : RawValues<E>::cases) {
        if (qint64(value) == raw) {
            return e;
        }
    }
    return std::nullopt;
}

// The case for a raw value, or the type's default case for a value it does not know.
template <DecodableByRawValue E, typename Raw> E fromRaw(const Raw &raw) {
    return enumFromRaw<E>(raw).value_or(RawValues<E>::defaultCase);
}

template <typename E> constexpr auto allCases() {
    std::array<E, RawValues<E>::cases.size()> result{};
    for (size_t i = 0; i < result.size(); ++i) {
        result[i] = RawValues<E>::cases[i].first;
    }
    return result;
}

} // namespace hv
