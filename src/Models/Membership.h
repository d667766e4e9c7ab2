/*
 * Holds a workspace member's user id and status, with the table that ties each status to the
 * service's text for it.
 */
#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QJsonObject>
#include <QString>

namespace hv {

// One user's membership of a workspace, as the workspace lists its members.
struct Membership {
    enum class Status { active, inactive, pending, declined, all };

    QString userId;
    Status status = Status::pending;

    static Membership fromJson(const QJsonObject &object);
};

// A new Status needs its pair here, or it has no text to be read from or written as.
template <> struct RawValues<Membership::Status> {
    using S = Membership::Status;
    static constexpr std::array cases{std::pair{S::active, "ACTIVE"}, std::pair{S::inactive, "INACTIVE"},
                                      std::pair{S::pending, "PENDING"}, std::pair{S::declined, "DECLINED"},
                                      std::pair{S::all, "ALL"}};
    static constexpr S defaultCase = S::pending;
};

} // namespace hv
