#pragma once

#include "Models/AutotrackerItem.h"
#include "Scenes/Autotracker/AutotrackerGroupItem.h"
#include "Scenes/Autotracker/AutotrackerTableCells.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace hv {

class DataProvider;

// What the tracker window's two tables show: their columns, and the text, icon or mark of a cell of an item
// or of a group row. The checkbox column is the tables pane's own, since it shows the tables' selection.
namespace autotrackerTableContent {

inline const QString checkboxColumn = QStringLiteral("checkboxColumnIdentifier");
inline const QString appInfoColumn = QStringLiteral("appInfoColumnIdentifier");
inline const QString actionColumn = QStringLiteral("actionColumnIdentifier");
// The columns that the tracker's settings hide.
constexpr int urlColumnIndex = 3;
constexpr int descriptionGroupColumnIndex = 2;

QList<AutotrackerTableModel::Column> itemsColumns();
QList<AutotrackerTableModel::Column> groupColumns();

// A cell of a column other than the checkbox one.
QVariant itemCell(const AutotrackerItem &item, const QString &identifier, int role, const DataProvider &provider);
// The groups' shares of the day in whole percent, adding up to 100 as the shares do: each share cut to a whole
// number, then the points the cuts lost go one each to the largest cut-off parts, the earlier of equal ones first.
// Cut alone, three thirds read 33% each and their column 99%.
QList<qint64> wholePercentages(const QList<AutotrackerGroupItem> &groups);
// `shownPercent` is the group's share as wholePercentages gives it.
QVariant groupCell(const AutotrackerGroupItem &group, qint64 shownPercent, const QString &identifier, int role,
                   const DataProvider &provider);

} // namespace autotrackerTableContent

} // namespace hv
