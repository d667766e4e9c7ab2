#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

namespace hv {

// The input type of a custom field. The service's texts are all known: a text that names no case fails the
// definition that holds it. `switch_` is the on/off field (the trailing mark keeps clear of the keyword).
enum class CustomFieldType { text, number, link, switch_, singleSelection, multipleSelection };

template <> struct RawValues<CustomFieldType> {
    static constexpr std::array cases{
        std::pair{CustomFieldType::text, "TXT"},
        std::pair{CustomFieldType::number, "NUMBER"},
        std::pair{CustomFieldType::link, "LINK"},
        std::pair{CustomFieldType::switch_, "CHECKBOX"},
        std::pair{CustomFieldType::singleSelection, "DROPDOWN_SINGLE"},
        std::pair{CustomFieldType::multipleSelection, "DROPDOWN_MULTIPLE"},
    };
};

// A custom field's status in the workspace, or for the entries of one project. Decoded strictly, like the type.
enum class CustomFieldStatus { visible, invisible, inactive };

template <> struct RawValues<CustomFieldStatus> {
    static constexpr std::array cases{
        std::pair{CustomFieldStatus::visible, "VISIBLE"},
        std::pair{CustomFieldStatus::invisible, "INVISIBLE"},
        std::pair{CustomFieldStatus::inactive, "INACTIVE"},
    };
};

// The level a value set on an entry comes from; a text the client does not know counts as the entry's own.
enum class CustomFieldSource { workspace, project, entry };

template <> struct RawValues<CustomFieldSource> {
    static constexpr std::array cases{
        std::pair{CustomFieldSource::workspace, "WORKSPACE"},
        std::pair{CustomFieldSource::project, "PROJECT"},
        std::pair{CustomFieldSource::entry, "TIMEENTRY"},
    };
    static constexpr CustomFieldSource defaultCase = CustomFieldSource::entry;
};

} // namespace hv
