#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QImage>
#include <QString>

#include <optional>

namespace hv {

// One row of the grouped-apps table: an application (and window title, when grouping by description) with
// its whole-second time and its share of the day.
struct AutotrackerGroupItem {
    enum class Sort { name, description, use, total };

    QString iconId;
    std::optional<QImage> icon;
    QString name;
    QString itemDescription;
    double percentage = 0; // a fraction of the day: 0.25 is a quarter
    double duration = 0;   // seconds
};

template <> struct RawValues<AutotrackerGroupItem::Sort> {
    using S = AutotrackerGroupItem::Sort;
    static constexpr std::array cases{std::pair{S::name, "name"}, std::pair{S::description, "description"},
                                      std::pair{S::use, "use"}, std::pair{S::total, "total"}};
};

} // namespace hv
