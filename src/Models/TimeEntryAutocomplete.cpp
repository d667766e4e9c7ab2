#include "Models/TimeEntryAutocomplete.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/JsonReader.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTextBoundaryFinder>

namespace hv {

namespace {
constexpr qsizetype longestDescription = 20;
constexpr qsizetype shortenedDescription = 15;
constexpr int dotSize = 7; // points

// The user-perceived characters of the text.
QStringList graphemes(const QString &text) {
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

QString shortened(const QString &description) {
    const QStringList characters = graphemes(description);
    if (characters.size() <= longestDescription) {
        return description;
    }
    return characters.mid(0, shortenedDescription).join(QString()) + QStringLiteral("...");
}

// A filled circle of 7 points in the colour, drawn at twice the resolution for sharp screens.
QImage dot(const QColor &color) {
    const qreal scale = 2;
    QImage image(QSize(dotSize, dotSize) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, dotSize, dotSize));
    return image;
}
} // namespace

TimeEntry::Autocomplete TimeEntry::Autocomplete::fromJson(const QJsonObject &object) {
    const JsonReader json(object);
    Autocomplete suggestion;
    suggestion.id = json.string(QStringLiteral("id"));
    suggestion.billable = json.optionalBool(QStringLiteral("billableBasedOnCurrentTaskAndProject")).value_or(false);
    suggestion.clientId = json.optionalString(QStringLiteral("clientId"));
    suggestion.clientName = json.optionalString(QStringLiteral("clientName"));
    suggestion.description = json.optionalString(QStringLiteral("description"));
    suggestion.projectColor = json.optionalString(QStringLiteral("projectColor"));
    suggestion.projectId = json.optionalString(QStringLiteral("projectId"));
    suggestion.projectName = json.optionalString(QStringLiteral("projectName"));
    suggestion.tags = json.optionalRecords<Tag>(QStringLiteral("tags")).value_or(QList<Tag>());
    suggestion.taskId = json.optionalString(QStringLiteral("taskId"));
    suggestion.taskName = json.optionalString(QStringLiteral("taskName"));
    return suggestion;
}

std::optional<TimeEntry::Autocomplete> TimeEntry::Autocomplete::fromTimeEntry(const TimeEntry &timeEntry,
                                                                              bool billable) {
    if (std::any_of(timeEntry.tags.begin(), timeEntry.tags.end(), [](const Tag &tag) { return tag.archived; })) {
        return std::nullopt;
    }
    if (!timeEntry.task || timeEntry.task->status != Project::Task::Status::active) {
        return std::nullopt;
    }
    const std::optional<Project> &project = timeEntry.project;
    const std::optional<Client> client = project ? project->client : std::nullopt;
    Autocomplete suggestion;
    suggestion.id = timeEntry.id;
    suggestion.billable = billable;
    suggestion.clientId = client ? std::optional(client->id) : std::nullopt;
    suggestion.clientName = client ? std::optional(client->name) : std::nullopt;
    suggestion.description = timeEntry.description;
    suggestion.projectColor = project ? project->color : std::nullopt;
    suggestion.projectId = project ? std::optional(project->id) : std::nullopt;
    suggestion.projectName = project ? project->name : std::nullopt;
    suggestion.tags = timeEntry.tags;
    suggestion.taskId = timeEntry.taskId;
    suggestion.taskName = timeEntry.task->name;
    return suggestion;
}

AttributedString TimeEntry::Autocomplete::attributedTitle() const {
    AttributedString title;
    if (const auto text = trimmedOrNil(description)) {
        title.append(shortened(*text));
    }
    if (const auto project = trimmedOrNil(projectName)) {
        // A project without a colour gets the subdued colour of secondary labels.
        const QColor color =
            projectColor ? colorFromHex(*projectColor) : QGuiApplication::palette().color(QPalette::PlaceholderText);
        title.append(QStringLiteral(" "));
        title.append(AttributedString::Attachment{dot(color)});
        title.append(QStringLiteral(" ") + *project);
    }
    if (const auto task = trimmedOrNil(taskName)) {
        title.append(QStringLiteral(": ") + *task);
    }
    if (const auto client = trimmedOrNil(clientName)) {
        title.append(QStringLiteral(" - ") + *client);
    }
    if (!tags.isEmpty()) {
        QStringList names;
        for (const Tag &tag : tags) {
            names.append(tag.name);
        }
        title.append(QStringLiteral(" ") + names.join(QStringLiteral(", ")));
    }
    return title;
}

} // namespace hv
