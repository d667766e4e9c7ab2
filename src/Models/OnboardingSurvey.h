#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace hv {

// The service's short onboarding survey: whether to ask it now, and the answers offered to its three questions.
struct Survey {
    struct Answer {
        QString label;
        // Sent back to the service when the answer is chosen.
        QString localizationKey;

        static Answer fromJson(const QJsonObject &object);
    };

    bool show = false;
    QList<Answer> primaryGoal;
    QList<Answer> teamSize;
    QList<Answer> billingModel;

    static Survey fromJson(const QJsonObject &object);
};

} // namespace hv
