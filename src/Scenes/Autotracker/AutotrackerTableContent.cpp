#include "Scenes/Autotracker/AutotrackerTableContent.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/DurationFormat.h"
#include "Models/TimeFormat.h"

#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hv::autotrackerTableContent {

namespace {

using Column = AutotrackerTableModel::Column;

// A share in whole percent: the fraction times 100, at most 100, cut toward zero.
qint64 wholePercent(double share) {
    return qint64(std::trunc(std::min(share * 100.0, 100.0)));
}

QString percentText(qint64 percent) {
    return QString::number(percent) + u'%';
}

QIcon iconOf(const std::optional<QImage> &icon) {
    return QIcon(QPixmap::fromImage(cgImage(icon.value_or(QImage()))));
}

} // namespace

QList<AutotrackerTableModel::Column> itemsColumns() {
    return {
        Column{checkboxColumn, {}, {}},
        Column{appInfoColumn, localized("App name"), QStringLiteral("name")},
        Column{QStringLiteral("descriptionColumnIdentifier"), localized("Description"), QStringLiteral("description")},
        Column{QStringLiteral("urlColumnIdentifier"), localized("URL"), QStringLiteral("url")},
        Column{QStringLiteral("startDateColumnIdentifier"), localized("Start time"), QStringLiteral("startTime")},
        Column{QStringLiteral("endDateColumnIdentifier"), localized("End time"), QStringLiteral("endTime")},
        Column{QStringLiteral("durationColumnIdentifier"), localized("Duration"), QStringLiteral("totalTime")},
        Column{QStringLiteral("idleTimeColumnIdentifier"), localized("Idle"), QStringLiteral("idle")},
        Column{actionColumn, localized("Add as time entry"), {}}};
}

QList<AutotrackerTableModel::Column> groupColumns() {
    return {Column{checkboxColumn, {}, {}}, Column{appInfoColumn, localized("App name"), QStringLiteral("name")},
            Column{QStringLiteral("appDescriptionColumnIdentifier"), localized("Description"),
                   QStringLiteral("description")},
            Column{QStringLiteral("useColumnIdentifier"), localized("Use"), QStringLiteral("use")},
            Column{QStringLiteral("totalColumnIdentifier"), localized("Total"), QStringLiteral("total")}};
}

QVariant itemCell(const AutotrackerItem &item, const QString &identifier, int role, const DataProvider &provider) {
    if (identifier == actionColumn) {
        return role == AutotrackerTableModel::timeEntryAddedRole ? QVariant(item.timeEntryAdded) : QVariant();
    }
    if (identifier == appInfoColumn && role == Qt::DecorationRole) {
        return iconOf(item.icon);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    const QString timePattern = dateFormat(provider.timeFormat());
    const auto time = [&](const QDateTime &date) { return string(date, timePattern, TimeZone::current()); };
    // Window titles and addresses are cut to what a cell or its tool tip shows (the cut does not grow with them).
    if (identifier == appInfoColumn) {
        return shownText(item.name);
    }
    if (identifier == QStringLiteral("descriptionColumnIdentifier")) {
        return shownText(item.itemDescription);
    }
    if (identifier == QStringLiteral("urlColumnIdentifier")) {
        return shownText(item.itemURL);
    }
    if (role == Qt::ToolTipRole) {
        return {};
    }
    if (identifier == QStringLiteral("startDateColumnIdentifier")) {
        return time(item.timeStarted);
    }
    if (identifier == QStringLiteral("endDateColumnIdentifier")) {
        return item.timeEnded ? time(*item.timeEnded) : QString();
    }
    if (identifier == QStringLiteral("durationColumnIdentifier")) {
        const auto seconds = item.duration();
        return seconds ? format(provider.durationFormat(), *seconds, provider.numberFormat()) : QString();
    }
    if (identifier == QStringLiteral("idleTimeColumnIdentifier")) {
        return percentText(wholePercent(item.idleRatio()));
    }
    return {};
}

QList<qint64> wholePercentages(const QList<AutotrackerGroupItem> &groups) {
    QList<qint64> percents;
    double sum = 0;
    qint64 cut = 0;
    for (const AutotrackerGroupItem &group : groups) {
        percents.append(wholePercent(group.percentage));
        sum += group.percentage * 100.0;
        cut += percents.last();
    }
    QList<qsizetype> byRemainder(groups.size());
    std::iota(byRemainder.begin(), byRemainder.end(), 0);
    const auto remainder = [&](qsizetype i) { return groups[i].percentage * 100.0 - double(percents[i]); };
    std::stable_sort(byRemainder.begin(), byRemainder.end(),
                     [&](qsizetype a, qsizetype b) { return remainder(a) > remainder(b); });
    const qint64 left = std::min<qint64>(std::llround(std::min(sum, 100.0)) - cut, qint64(groups.size()));
    for (qint64 i = 0; i < left; ++i) {
        ++percents[byRemainder[i]];
    }
    return percents;
}

QVariant groupCell(const AutotrackerGroupItem &group, qint64 shownPercent, const QString &identifier, int role,
                   const DataProvider &provider) {
    if (identifier == appInfoColumn && role == Qt::DecorationRole) {
        return iconOf(group.icon);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    if (identifier == appInfoColumn) {
        return shownText(group.name);
    }
    if (identifier == QStringLiteral("appDescriptionColumnIdentifier")) {
        return shownText(group.itemDescription);
    }
    if (role == Qt::ToolTipRole) {
        return {};
    }
    if (identifier == QStringLiteral("useColumnIdentifier")) {
        return percentText(shownPercent);
    }
    if (identifier == QStringLiteral("totalColumnIdentifier")) {
        return format(provider.durationFormat(), group.duration, provider.numberFormat());
    }
    return {};
}

} // namespace hv::autotrackerTableContent
