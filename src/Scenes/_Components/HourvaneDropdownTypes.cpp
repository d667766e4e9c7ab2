#include "Scenes/_Components/HourvaneDropdownTypes.h"

namespace hv {

QString HourvaneDropdownTypes::RowConfigLabel::plainText() const {
    if (const QString *text = string()) {
        return *text;
    }
    return std::get<StyledText>(m_label).plainText();
}

const std::shared_ptr<const HourvaneDropdownTypes::RowConfig> &HourvaneDropdownTypes::Item::rowConfig() const {
    static const std::shared_ptr<const RowConfig> none;
    const auto *config = std::get_if<std::shared_ptr<const RowConfig>>(&m_entry);
    return config ? *config : none;
}

} // namespace hv
