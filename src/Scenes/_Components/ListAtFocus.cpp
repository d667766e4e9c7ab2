/*
 * Climbs from the focused widget through its parents, asks each combo box, suggestion text view or
 * search field on the way for its dropdown, and stops at the first one shown; a null start gives
 * false.
 */
#include "Scenes/_Components/ListAtFocus.h"

#include "Scenes/_Components/HourvaneComboBox.h"
#include "Scenes/_Components/HourvaneDropdown.h"
#include "Scenes/_Components/HourvaneSearchField.h"
#include "Scenes/_Components/HourvaneSuggestionTextView.h"

namespace hv {

bool isListOpenAt(const QWidget *focused) {
    for (const QWidget *widget = focused; widget; widget = widget->parentWidget()) {
        HourvaneDropdown *dropdown = nullptr;
        if (const auto *comboBox = qobject_cast<const HourvaneComboBox *>(widget)) {
            dropdown = comboBox->dropdown();
        } else if (const auto *textView = qobject_cast<const HourvaneSuggestionTextView *>(widget)) {
            dropdown = textView->dropdown();
        } else if (const auto *searchField = qobject_cast<const HourvaneSearchField *>(widget)) {
            dropdown = searchField->dropdown();
        }
        // An input with a closed list does not end the climb, since one further out may have its
        // own open.
        if (dropdown && dropdown->isShown()) {
            return true;
        }
    }
    return false;
}

} // namespace hv
