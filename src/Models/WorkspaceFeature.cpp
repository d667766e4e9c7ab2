#include "Models/WorkspaceFeature.h"

namespace hv {

QSet<WorkspaceFeature> featureSet(const QStringList &texts) {
    QSet<WorkspaceFeature> features;
    for (const QString &text : texts) {
        if (const auto feature = enumFromRaw<WorkspaceFeature>(text)) {
            features.insert(*feature);
        }
    }
    return features;
}

QStringList featureTexts(const QSet<WorkspaceFeature> &features) {
    QStringList texts;
    for (const WorkspaceFeature feature : allCases<WorkspaceFeature>()) {
        if (features.contains(feature)) {
            texts.append(rawValue(feature));
        }
    }
    return texts;
}

} // namespace hv
