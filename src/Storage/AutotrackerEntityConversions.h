#pragma once

#include "Models/AutotrackerItem.h"
#include "Storage/Entities.h"

#include <QByteArray>

#include <optional>

namespace hv {

// Every attribute of the row; a missing colour is black and an icon that is missing or does not read is none.
// A span needs its start: a row without one (written by hand or by an older version) is logged and gives
// nothing, never a span from the epoch.
std::optional<AutotrackerItem> autotrackerItemFromEntity(const CDAutotrackerItem &entity);
// The stored form of the item's icon record; throws HourvaneError when the icon cannot be written.
QByteArray autotrackerIconData(const AutotrackerItem &item);

} // namespace hv
