/*
 * Reads the onboarding survey from JSON: the flag for showing it and three answer lists, each
 * element built by Answer::fromJson.
 */
#include "Models/OnboardingSurvey.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

Survey::Answer Survey::Answer::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Answer answer;
    answer.label = reader.string(QStringLiteral("label"));
    answer.localizationKey = reader.string(QStringLiteral("localizationKey"));
    return answer;
}

Survey Survey::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    Survey survey;
    // The JSON keys differ from the members' names here and in the lists below, so renaming a
    // member must leave them alone.
    survey.show = reader.boolean(QStringLiteral("showSurvey"));
    survey.primaryGoal = reader.records<Answer>(QStringLiteral("primaryGoalOptions"));
    survey.teamSize = reader.records<Answer>(QStringLiteral("teamSizeOptions"));
    survey.billingModel = reader.records<Answer>(QStringLiteral("billingModelOptions"));
    return survey;
}

} // namespace hv
