#include "Scenes/_Components/HourvaneDropdownTypes.h"

#include "ExtensionsAndHelpers/Extensions/String.h"

namespace hv {

namespace {

StyledText shownRuns(const StyledText &text) {
    StyledText shown;
    for (const StyledText::Run &run : text.runs()) {
        shown.append(shownText(run.text), run.font, run.color);
    }
    return shown;
}

} // namespace

HourvaneDropdownTypes::RowConfigLabel::RowConfigLabel(const QString &string) : m_label(shownText(string)) {}

HourvaneDropdownTypes::RowConfigLabel::RowConfigLabel(const StyledText &attributed) : m_label(shownRuns(attributed)) {}

QString HourvaneDropdownTypes::RowConfigLabel::plainText() const {
    if (const QString *text = string()) {
        return *text;
    }
    return std::get<StyledText>(m_label).plainText();
}

HourvaneDropdownTypes::Item HourvaneDropdownTypes::Item::group(const QString &label) {
    return Item(shownText(label));
}

const std::shared_ptr<const HourvaneDropdownTypes::RowConfig> &HourvaneDropdownTypes::Item::rowConfig() const {
    static const std::shared_ptr<const RowConfig> none;
    const auto *config = std::get_if<std::shared_ptr<const RowConfig>>(&m_entry);
    return config ? *config : none;
}

} // namespace hv
