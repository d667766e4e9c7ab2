#pragma once

#include "Models/AutotrackerItem.h"
#include "Storage/Entities.h"

#include <QByteArray>

#include <optional>

namespace hv {

// Every attribute of the row; a missing colour is black and an icon that is missing or does not read is none.
// Never fails.
AutotrackerItem autotrackerItemFromEntity(const CDAutotrackerItem &entity);
// The stored form of the item's icon record; throws HourvaneError when the icon cannot be written.
QByteArray autotrackerIconData(const AutotrackerItem &item);

} // namespace hv
