/*
 * Composes the status item's title from the parts the preferences allow, with the width to reserve
 * for it and the place where a coloured project begins.
 */
#include "Scenes/Shell/StatusItem.h"

#include "ExtensionsAndHelpers/Extensions/String.h"

#include <QRegularExpression>

namespace hv {

StatusItemTitle StatusItemTitle::make(const QString &time, bool isBreak, const QString &project,
                                      const std::optional<QColor> &color, const Preferences &preferences,
                                      double fontSize) {
    const QString timePart = preferences.timerEnabled ? time : QString();
    // Cut before it is measured: the title is made again at every tick.
    const QString projectPart = preferences.projectEnabled && !isBreak ? shownText(project) : QString();
    // The leading space needs at least one part and the separator needs both, so with neither the
    // title is truly empty, not a lone space.
    const QString lead = timePart.isEmpty() && projectPart.isEmpty() ? QString() : QStringLiteral(" ");
    const QString separator = timePart.isEmpty() || projectPart.isEmpty() ? QString() : QStringLiteral(" - ");
    const QString title = lead + timePart + separator + projectPart;

    // Every digit measured as "4", so the width stays while the seconds change.
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    const double width = textWidth(QString(title).replace(digit, QStringLiteral("4")), fontSize) + 20.0;

    StatusItemTitle result;
    if (isBreak) {
        result.text = title.isEmpty() ? QStringLiteral(" Break") : title + QStringLiteral(" - Break");
        // The break mark was not measured; these 40 come on top of the 20 above, making 60 beyond
        // the bare title.
        result.length = width + 40.0;
        result.isBreak = true;
        return result;
    }
    result.text = title;
    result.length = width;
    if (preferences.appType != GlobalSettings::AppType::AppStore && preferences.projectEnabled &&
        preferences.projectColorEnabled && color && !projectPart.isEmpty()) {
        // For " 0:12:34 - Website" this is 1 + 7 + 3 = 11, the index of the "W"; without the time
        // it is 1.
        result.projectStart = lead.size() + timePart.size() + separator.size();
        result.projectColor = color;
    }
    return result;
}

} // namespace hv
