#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace hv {

// The choices that the feedback form offers, worded by the service in the user's language.
struct FeedbackOptions {
    // The label is shown; the localisation key goes back to the service with the feedback.
    struct Platform {
        QString localizationKey;
        QString label;

        static Platform fromJson(const QJsonObject &object);
        friend bool operator==(const Platform &, const Platform &) = default;
    };
    struct Category {
        QString localizationKey;
        QString label;

        static Category fromJson(const QJsonObject &object);
        friend bool operator==(const Category &, const Category &) = default;
    };

    QList<Platform> platformOptions;
    QList<Category> categoryOptions;

    static FeedbackOptions fromJson(const QJsonObject &object);
};

inline size_t qHash(const FeedbackOptions::Platform &platform, size_t seed = 0) noexcept {
    return qHashMulti(seed, platform.localizationKey, platform.label);
}
inline size_t qHash(const FeedbackOptions::Category &category, size_t seed = 0) noexcept {
    return qHashMulti(seed, category.localizationKey, category.label);
}

} // namespace hv
