#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/HelperFunctions.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Services/AutotrackerManager.h"

#include <QSet>

namespace hv {

namespace {

double secondsBetween(const QDateTime &from, const QDateTime &to) {
    return double(from.msecsTo(to)) / 1000.0;
}

// Cut toward zero.
qint64 wholeSecondsBetween(const QDateTime &from, const QDateTime &to) {
    return qint64(secondsBetween(from, to));
}

// One item for one application, address and title; a blank title never tells items apart.
bool isSameItem(const AutotrackerItem &item, const QString &name, const QString &title, const QString &address) {
    return item.name == name && item.itemURL == address && (item.itemDescription == title || title.trimmed().isEmpty());
}

} // namespace

void AutotrackerManager::handleApplicationChanged(const QString &with, const QString &applicationLocalizedName,
                                                  const QString &applicationURL, const std::optional<QImage> &icon,
                                                  bool fromUserInteraction) {
    logMoment();
    Logger::log(QStringLiteral("TEST: ") + applicationLocalizedName, Logger::Level::info);
    const QDateTime now = truncatedNow();
    const std::optional<QImage> itemIcon = icon ? resize(*icon, QSizeF(60, 60)) : std::nullopt;

    if (!m_currentlyWorkingOnItem) {
        const QDateTime start = truncatedNow();
        m_timeWhenLastActive = start;
        startNewItem(0, itemIcon, applicationLocalizedName, with, applicationURL, start);
        return;
    }
    if (fromUserInteraction) {
        inputActivityDetected();
    }
    m_currentlyWorkingOnItem->timeEnded = now;
    if (wholeSecondsBetween(m_currentlyWorkingOnItem->timeStarted, now) < autotrackerMinTrackerDetectionTime()) {
        recordShortItem(with, applicationLocalizedName, applicationURL, itemIcon, now);
    } else {
        recordLongItem(with, applicationLocalizedName, applicationURL, itemIcon);
    }
}

// The item in progress is not stored yet, unless it is a stored one taken up again.
void AutotrackerManager::recordShortItem(const QString &title, const QString &name, const QString &address,
                                         const std::optional<QImage> &itemIcon, const QDateTime &now) {
    const AutotrackerItem current = *m_currentlyWorkingOnItem;
    // Away from the item stored last for too long: the short item becomes what is in front now, from its start.
    if (m_timeOffProjectCounter > autotrackerMaxTimeOffProject) {
        m_shouldWatchLastFromDB = false;
        startNewItem(current.idleTime, itemIcon, name, title, address, current.timeStarted);
        m_timeOffProjectCounter = 0;
        return;
    }
    if (!isSameItem(current, name, title, address)) {
        // Back soon to the item stored last in this recording: it goes on under its own id and start.
        const auto last = lastStoredItemOfToday();
        if (last && m_recordingStartedDate && isSameItem(*last, name, title, address) && last->timeEnded &&
            *m_recordingStartedDate <= *last->timeEnded) {
            startNewItem(last->idleTime, itemIcon, name, preferredDescription(*last, title), address, last->timeStarted,
                         last->itemId);
            m_timeOffProjectCounter = 0;
            return;
        }
        startNewItem(0, itemIcon, name, title, address, truncatedNow());
    }
    if (m_shouldWatchLastFromDB) {
        measureTimeOff(now);
    }
}

// The item in progress has lasted the minimum: it is stored at every observation.
void AutotrackerManager::recordLongItem(const QString &title, const QString &name, const QString &address,
                                        const std::optional<QImage> &itemIcon) {
    if (!isToday(m_currentlyWorkingOnItem->timeStarted)) {
        splitAtMidnight();
    }
    save(*m_currentlyWorkingOnItem);
    if (isSameItem(*m_currentlyWorkingOnItem, name, title, address)) {
        return;
    }
    const QDateTime start = truncatedNow();
    const double silence = secondsBetween(m_timeWhenLastActive, truncatedNow());
    if (silence > minimumIdleTimeForDetection) {
        m_currentlyWorkingOnItem->addIdleTime(silence);
        save(*m_currentlyWorkingOnItem);
    }
    m_timeWhenLastActive = start;
    startNewItem(0, itemIcon, name, title, address, start);
}

void AutotrackerManager::splitAtMidnight() {
    AutotrackerItem &current = *m_currentlyWorkingOnItem;
    const QDateTime now = truncatedNow();
    const QDateTime dayEnd = endOfDay(current.timeStarted).value_or(now);
    current.timeEnded = dayEnd;
    // The time after the day's end is the new item's; only the silence before it counts for the old one.
    const double sinceInput = secondsBetween(m_timeWhenLastActive, now);
    const double sinceDayEnd = secondsBetween(dayEnd, now);
    if (sinceInput - sinceDayEnd > 0) {
        current.addIdleTime(sinceInput - sinceDayEnd);
    }
    save(current);
    const AutotrackerItem ended = current;
    const QDateTime dayStart = startOfDay(now).value_or(now);
    startNewItem(sinceDayEnd, ended.icon, ended.name, ended.itemDescription, ended.itemURL, dayStart);
    m_currentlyWorkingOnItem->timeEnded = dayStart;
}

void AutotrackerManager::startNewItem(double idleTime, const std::optional<QImage> &icon, const QString &name,
                                      const QString &description, const QString &url, const QDateTime &startTime,
                                      const std::optional<QString> &itemId) {
    const QString color = colorFor(name);
    m_autotrackerDataColors.insert(name, color);
    AutotrackerItem item = AutotrackerItem::make(name, name, description, url, startTime, std::nullopt, color, idleTime,
                                                 icon ? *icon : cgImage(QImage()));
    if (itemId) {
        item.itemId = *itemId;
    }
    m_currentlyWorkingOnItem = std::move(item);
    inputActivityDetected();
}

QString AutotrackerManager::colorFor(const QString &name) const {
    if (const auto known = m_autotrackerDataColors.constFind(name); known != m_autotrackerDataColors.constEnd()) {
        return *known;
    }
    const QList<QString> taken = m_autotrackerDataColors.values();
    return colors::autotrackerColorHex(QSet<QString>(taken.begin(), taken.end()));
}

std::optional<AutotrackerItem> AutotrackerManager::lastStoredItemOfToday() {
    if (!m_provider) {
        return std::nullopt;
    }
    return m_provider->lastStoredAutotrackerItem(Clock::now());
}

QString AutotrackerManager::preferredDescription(const AutotrackerItem &item, const QString &title) {
    const QString description = item.itemDescription.trimmed();
    return description.isEmpty() ? title.trimmed() : description;
}

void AutotrackerManager::measureTimeOff(const QDateTime &now) {
    const auto last = lastStoredItemOfToday();
    // The item in progress may itself be the one stored last (continued from midnight): the user is still on it,
    // so no time off counts, or it would soon be replaced by a copy of itself under another id.
    if (last && m_currentlyWorkingOnItem && last->itemId == m_currentlyWorkingOnItem->itemId) {
        m_timeOffProjectCounter = 0;
        return;
    }
    const QDateTime end = last && last->timeEnded ? *last->timeEnded : truncatedNow();
    m_timeOffProjectCounter = wholeSecondsBetween(end, now);
}

void AutotrackerManager::save(const AutotrackerItem &item) {
    if (!m_provider) {
        return;
    }
    m_provider->add(item);
    m_shouldWatchLastFromDB = true;
}

} // namespace hv
