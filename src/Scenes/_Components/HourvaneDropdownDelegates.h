#pragma once

#include "Scenes/_Components/HourvaneDropdownTypes.h"

#include <memory>

namespace hv {

class HourvaneDropdown;

// The reports of the dropdown's list to the dropdown. Implementers are QObjects, held weakly; every
// requirement is implemented, as a no-op where the implementer does not care.
class HourvaneDropdownViewControllerDelegate {
public:
    using ViewController = HourvaneDropdownTypes::ViewController;
    using RowConfig = HourvaneDropdownTypes::RowConfig;

    virtual ~HourvaneDropdownViewControllerDelegate() = default;

    virtual void dropdownViewControllerDidAppear(ViewController *controller) = 0;
    virtual void dropdownViewControllerDidDisappear(ViewController *controller) = 0;
    virtual void dropdownViewControllerDidCancel(ViewController *controller) = 0;
    virtual void dropdownViewControllerDidChooseAddProposal(ViewController *controller) = 0;
    // Whether the row stands for the owner's current choice: true shows the checkmark.
    virtual bool dropdownViewControllerIsSelected(ViewController *controller, const RowConfig &row) = 0;
    // A row was confirmed; none when nothing choosable was highlighted.
    virtual void dropdownViewControllerDidSelect(ViewController *controller,
                                                 const std::shared_ptr<const RowConfig> &row) = 0;
    virtual void dropdownViewControllerDidReachEnd(ViewController *controller) = 0;
};

// The reports of the dropdown to its owner. Implementers are QObjects, held weakly; every requirement is
// implemented, as a no-op where the owner does not care.
class HourvaneDropdownDelegate {
public:
    using RowConfig = HourvaneDropdownTypes::RowConfig;

    virtual ~HourvaneDropdownDelegate() = default;

    virtual void dropdownTextDidChange(HourvaneDropdown *dropdown) = 0;
    // Typing has paused: search now.
    virtual void dropdownDidRequestSearch(HourvaneDropdown *dropdown) = 0;
    virtual void dropdownDidBeginEditing(HourvaneDropdown *dropdown) = 0;
    virtual void dropdownDidEndEditing(HourvaneDropdown *dropdown) = 0;
    virtual void dropdownDidShow(HourvaneDropdown *dropdown) = 0;
    virtual void dropdownDidClose(HourvaneDropdown *dropdown) = 0;
    virtual void dropdownDidChooseAddProposal(HourvaneDropdown *dropdown) = 0;
    virtual bool dropdownIsSelected(HourvaneDropdown *dropdown, const RowConfig &row) = 0;
    // A row was chosen, or a choice of none was confirmed.
    virtual void dropdownDidSelect(HourvaneDropdown *dropdown, const std::shared_ptr<const RowConfig> &row) = 0;
    virtual void dropdownDidReachEnd(HourvaneDropdown *dropdown) = 0;
};

} // namespace hv
