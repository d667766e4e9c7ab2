#pragma once

#include <QCborMap>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

namespace hv {

// One span of an application, window, document or page that the automatic tracker recorded. Kept only on
// this machine; never sent to the service.
struct AutotrackerItem {
    QString itemId;
    qint64 itemNo = 0; // running number of the item
    QString iconId;
    std::optional<QImage> icon;
    QString name;            // the application's name
    QString itemDescription; // the window or document title
    QString itemURL;         // the page's address, empty when there is none
    QDateTime timeStarted;
    std::optional<QDateTime> timeEnded;
    bool timeEntryAdded = false;
    QString color = QStringLiteral("#000000");
    double idleTime = 0; // seconds of idle time inside the span

    // The pattern of the day titles that the tracker's window and the main screen share.
    static inline const QString dayTitleFormat = QStringLiteral("EEE, dd MMM");

    // A new span: its id is the present moment (iso8601String), one millisecond past the id made before when
    // the clock has not moved on, so that two items never share an id; its number is the next of this run, and
    // no time entry is made from it yet.
    static AutotrackerItem make(QString iconId, QString name, QString itemDescription, QString itemURL,
                                QDateTime timeStarted, std::optional<QDateTime> timeEnded, QString color,
                                double idleTime, std::optional<QImage> icon);
    // The numbers of this run, from 1; they start again with every run, so stored items may share one.
    static qint64 nextItemNo();

    void addIdleTime(double seconds) { idleTime += seconds; }

    // The seconds from start to end, idle time included (negative for an end before the start); none while open.
    std::optional<double> duration() const;
    // duration() cut to whole seconds toward zero.
    std::optional<qint64> durationInSeconds() const;
    // The idle seconds over the duration; 0 for an open or empty span, above 1 when the idle time exceeds it.
    double idleRatio() const;
};

// The icon of an item together with the item it belongs to, in the property-list form kept in the store.
struct AutotrackerItemIcon {
    QString id;
    QImage icon;

    // "id" must be a text and "icon" PNG bytes that read as an image; anything else throws HourvaneError.
    static AutotrackerItemIcon fromPropertyList(const QCborMap &map);
    // "id" and "icon", the image as PNG bytes (none for an empty image). Throws HourvaneError when the image
    // cannot be written.
    QCborMap toPropertyList() const;
};

} // namespace hv
