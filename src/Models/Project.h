#pragma once

#include "ExtensionsAndHelpers/Extensions/QtListInstantiation.h"
#include "ExtensionsAndHelpers/OfflineStatus.h"
#include "ExtensionsAndHelpers/RawValue.h"
#include "Models/Client.h"
#include "Models/HourlyRate.h"
#include "Models/RecordCopies.h"

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace hv {

// A project of a workspace, to which time is booked; tasks are its optional second level.
struct Project {
    // A project's estimate, carried between the service, the store and the screens without being read.
    struct Estimate {
        QString estimate;
        QString type;

        friend bool operator==(const Estimate &, const Estimate &) = default;
    };

    // A task of a project. The estimate travels in hours; the service's duration text is read when the task is
    // built, and `estimate` itself is left for the screens to fill.
    struct Task {
        enum class Status { active, done };

        QString id;
        QString workspaceId;
        QString projectId;
        std::optional<QString> name;
        bool billable = false;
        std::optional<QString> estimate;
        double estimateInHours = 0;
        Status status = Status::active;
        QStringList assigneeIds;
        QStringList userGroupIds;

        static Task fromJson(const QJsonObject &object);

        friend bool operator==(const Task &, const Task &) = default;
    };

    QString id;
    std::optional<QString> workspaceId;
    std::optional<Client> client;
    std::optional<QString> name;
    bool billable = false;
    std::optional<QString> color; // "#" and six hexadecimal digits, as the service gives it
    QColor badgeColor;            // derived from `color` when the record is built
    std::optional<HourlyRate> hourlyRate;
    std::optional<Estimate> estimate;
    bool isPublic = true;
    bool archived = false;
    std::optional<OfflineStatus> offlineStatus;

    HV_RECORD_COPIES(Project);

    static Project fromJson(const QJsonObject &object);

    // The colour a project is drawn in: the palette's themed colour for the palette values and the colours of
    // earlier palettes, the colour of the text itself otherwise, grey when there is none. The theme is read now.
    static QColor badgeColorForHex(const std::optional<QString> &hex);

    // Content and identity; the badge and the pending offline change take no part.
    friend bool operator==(const Project &a, const Project &b);
};

template <> struct RawValues<Project::Task::Status> {
    static constexpr std::array cases{std::pair{Project::Task::Status::active, "ACTIVE"},
                                      std::pair{Project::Task::Status::done, "DONE"}};
    static constexpr Project::Task::Status defaultCase = Project::Task::Status::active;
};

} // namespace hv

// Lists of them are copied and grown in most units; their members are compiled once, in ListInstantiations.cpp.
HV_EXTERN_QT_LIST(hv::Project);
HV_EXTERN_QT_LIST(hv::Project::Task);
