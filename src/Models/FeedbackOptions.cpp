/*
 * Turns the service's JSON into the feedback form's choices: the outer fromJson reads two arrays,
 * and each element becomes a record through the nested type's own fromJson.
 */
#include "Models/FeedbackOptions.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

// Platform and Category read the same two keys but stay separate types, so a platform cannot be
// put in the category list by mistake.
FeedbackOptions::Platform FeedbackOptions::Platform::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Platform platform;
    platform.localizationKey = reader.string(QStringLiteral("localizationKey"));
    platform.label = reader.string(QStringLiteral("label"));
    return platform;
}

FeedbackOptions::Category FeedbackOptions::Category::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Category category;
    category.localizationKey = reader.string(QStringLiteral("localizationKey"));
    category.label = reader.string(QStringLiteral("label"));
    return category;
}

FeedbackOptions FeedbackOptions::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    FeedbackOptions options;
    options.platformOptions = reader.records<Platform>(QStringLiteral("platformOptions"));
    options.categoryOptions = reader.records<Category>(QStringLiteral("categoryOptions"));
    return options;
}

} // namespace hv
