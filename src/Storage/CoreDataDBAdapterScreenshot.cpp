#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"

#include <QFile>

namespace hv {

namespace {

constexpr qint64 screenshotRetentionSeconds = 86400;

std::optional<Screenshot> toScreenshot(const CDScreenshot &row) {
    return screenshotFromEntity(row);
}

Predicate withId(const QString &id) {
    return Predicate::keyPath(&CDScreenshot::id, Predicate::Operator::equalTo, id);
}

// Only files in the screenshots folder are ever removed, and never a folder.
void removeImageFiles(const QStringList &locations) {
    for (const QString &location : locations) {
        const QUrl url(location);
        if (isScreenshotFile(url) && !QFile::remove(url.toLocalFile())) {
            Logger::log(QStringLiteral("Couldn't remove the image file of a screenshot."), Logger::Level::warning);
        }
    }
}

} // namespace

bool CoreDataDBAdapter::add(const Screenshot &screenshot) {
    return write([&](StoreContext &context) {
        using S = CDScreenshot;
        RowValues<S> values;
        values.set(&S::id, screenshot.id)
            .set(&S::entryId, screenshot.entryId)
            .set(&S::dateCreated, screenshot.dateCreated)
            .set(&S::name, screenshot.name)
            .set(&S::absoluteUrl, screenshot.absoluteUrl.toString(QUrl::FullyEncoded))
            .set(&S::isHighResolution, screenshot.type == Screenshot::Kind::highResolution)
            .set(&S::timestampGroup, screenshot.timestampGroup);
        context.upsert(values);
    });
}

QList<Screenshot> CoreDataDBAdapter::getScreenshots(const QString &entryId) {
    FetchRequest<CDScreenshot> request;
    request.predicate = Predicate::keyPath(&CDScreenshot::entryId, Predicate::Operator::equalTo, entryId);
    request.sortDescriptors = {SortDescriptor::byObjectID<CDScreenshot>(true)};
    return get(request, toScreenshot).value_or(QList<Screenshot>());
}

std::optional<Screenshot> CoreDataDBAdapter::getFirstPendingScreenshot(const QSet<QString> &passedOver) {
    FetchRequest<CDScreenshot> request;
    // A colon has neither case nor accents: the plain substring test is the insensitive one.
    request.predicate = Predicate::keyPath(&CDScreenshot::id, Predicate::Operator::contains, QStringLiteral(":"));
    request.sortDescriptors = {SortDescriptor::byObjectID<CDScreenshot>(true)};
    for (const Screenshot &screenshot : get(request, toScreenshot).value_or(QList<Screenshot>())) {
        if (!passedOver.contains(screenshot.id)) {
            return screenshot;
        }
    }
    return std::nullopt;
}

bool CoreDataDBAdapter::deleteScreenshot(const QString &id) {
    FetchRequest<CDScreenshot> request;
    request.predicate = withId(id);
    return deleteScreenshotsWithFiles(request);
}

bool CoreDataDBAdapter::deleteScreenshots(const QString &entryId) {
    FetchRequest<CDScreenshot> request;
    request.predicate = Predicate::keyPath(&CDScreenshot::entryId, Predicate::Operator::equalTo, entryId);
    return delete_(request);
}

bool CoreDataDBAdapter::deleteScreenshotsOlderThanOneDay() {
    FetchRequest<CDScreenshot> request;
    request.predicate = Predicate::keyPath(&CDScreenshot::dateCreated, Predicate::Operator::lessThan,
                                           Clock::now().addSecs(-screenshotRetentionSeconds));
    return deleteScreenshotsWithFiles(request);
}

bool CoreDataDBAdapter::deleteAllScreenshots() {
    return deleteScreenshotsWithFiles(FetchRequest<CDScreenshot>());
}

// The files go only once their rows are gone, so a failed delete leaves every capture in place.
bool CoreDataDBAdapter::deleteScreenshotsWithFiles(const FetchRequest<CDScreenshot> &request,
                                                   const std::source_location &location) {
    QStringList locations;
    const bool deleted = write(
        [&](StoreContext &context) {
            for (const CDScreenshot &row : context.fetch(request)) {
                if (row.absoluteUrl) {
                    locations.append(*row.absoluteUrl);
                }
            }
            context.deleteRows(request);
        },
        location);
    if (deleted) {
        removeImageFiles(locations);
    }
    return deleted;
}

} // namespace hv
