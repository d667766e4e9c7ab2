#pragma once

#include "ExtensionsAndHelpers/OfflineStatus.h"
#include "Storage/StoreQuery.h"

// The conditions on the offline marks that the entity stores share.
namespace hv {

template <typename Row> Predicate hasOfflineStatus(std::optional<QString> Row::*keyPath, OfflineStatus status) {
    return Predicate::keyPath(keyPath, Predicate::Operator::equalTo, rawValue(status));
}

// Rows without a value count as not marked.
template <typename Row> Predicate isNotMarked(std::optional<QString> Row::*keyPath, OfflineStatus status) {
    return Predicate::keyPath(keyPath, Predicate::Operator::notEqualTo, rawValue(status));
}

// In step with the service: no change of any kind still waits for its upload.
template <typename Row> Predicate isSynchronized(std::optional<QString> Row::*keyPath) {
    return Predicate::and_({isNotMarked(keyPath, OfflineStatus::create), isNotMarked(keyPath, OfflineStatus::update),
                            isNotMarked(keyPath, OfflineStatus::delete_)});
}

// Rows that earlier versions made offline (a temporary id, which holds a ":") or changed offline. A colon has
// neither case nor accents, so the plain substring test is the insensitive one.
template <typename Row>
Predicate isMarkedOfflineByEarlierVersion(std::optional<QString> Row::*id, bool Row::*updatedOffline) {
    return Predicate::or_({Predicate::keyPath(id, Predicate::Operator::contains, QStringLiteral(":")),
                           Predicate::keyPathEquals(updatedOffline, true)});
}

} // namespace hv
