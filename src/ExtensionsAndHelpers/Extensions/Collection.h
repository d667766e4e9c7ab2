#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>
#include <type_traits>

namespace hv {

// The element at the index, or nothing when the index is outside the collection (negative or past the end).
template <typename Collection>
auto safeAt(const Collection &collection, qsizetype index)
    -> std::optional<std::remove_cvref_t<decltype(*std::begin(collection))>> {
    if (index < 0 || index >= qsizetype(std::size(collection))) {
        return std::nullopt;
    }
    return *std::next(std::begin(collection), index);
}

// The list without repeated elements: the first occurrence of each value stays, in the original order.
template <typename T> QList<T> removingDuplicates(const QList<T> &list) {
    QList<T> result;
    QSet<T> seen;
    for (const T &element : list) {
        if (!seen.contains(element)) {
            seen.insert(element);
            result.append(element);
        }
    }
    return result;
}

// The list without the elements whose key (a member, or a function of the element) occurred before.
template <typename T, typename Key> QList<T> removingDuplicates(const QList<T> &list, Key by) {
    using KeyType = std::remove_cvref_t<std::invoke_result_t<Key &, const T &>>;
    QList<T> result;
    QSet<KeyType> seen;
    for (const T &element : list) {
        KeyType key = std::invoke(by, element);
        if (!seen.contains(key)) {
            seen.insert(std::move(key));
            result.append(element);
        }
    }
    return result;
}

// The compact JSON of a list of objects, the body of batched uploads; nothing when a value cannot be
// written as JSON (a number that is not finite).
std::optional<QByteArray> jsonData(const QList<QJsonObject> &array);
std::optional<QByteArray> jsonData(const QJsonArray &array);

} // namespace hv
