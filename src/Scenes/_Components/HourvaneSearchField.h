#pragma once

#include "Scenes/_Components/HourvaneBaseSearchField.h"
#include "Scenes/_Components/HourvaneDropdown.h"

#include <memory>

namespace hv {

// A search field with a list of plain suggestions under it. It searches nothing itself and has no pause of its
// own: every change of the text reaches the delegate at once; the cancel button asks the delegate instead of
// emptying the field.
class HourvaneSearchField : public HourvaneBaseSearchField, public HourvaneDropdownDelegate {
    Q_OBJECT
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void searchFieldTextDidChange(HourvaneSearchField *field) = 0;
        virtual void searchFieldDidCancel(HourvaneSearchField *field) = 0;
        virtual void searchFieldDidSelectSuggestion(HourvaneSearchField *field, const QString &suggestion) = 0;
    };

    explicit HourvaneSearchField(QWidget *parent = nullptr);
    ~HourvaneSearchField() override;

    HourvaneDropdown *dropdown() const { return m_dropdown.get(); }
    Delegate *fieldDelegate() const { return m_fieldDelegate.get(); }
    void setFieldDelegate(Delegate *delegate) { m_fieldDelegate.set(delegate); }

    // Shows the texts as the list's rows and opens it; none closes it.
    void setSuggestions(const QStringList &suggestions);

    void dropdownTextDidChange(HourvaneDropdown *dropdown) override;
    void dropdownDidRequestSearch(HourvaneDropdown *) override {}
    void dropdownDidBeginEditing(HourvaneDropdown *) override {}
    void dropdownDidEndEditing(HourvaneDropdown *) override {}
    void dropdownDidShow(HourvaneDropdown *) override {}
    void dropdownDidClose(HourvaneDropdown *) override {}
    void dropdownDidChooseAddProposal(HourvaneDropdown *) override {}
    bool dropdownIsSelected(HourvaneDropdown *, const RowConfig &) override { return false; }
    void dropdownDidSelect(HourvaneDropdown *dropdown, const std::shared_ptr<const RowConfig> &row) override;
    void dropdownDidReachEnd(HourvaneDropdown *) override {}

protected:
    void cancelClicked() override;

private:
    std::unique_ptr<HourvaneDropdown> m_dropdown;
    WeakDelegate<Delegate> m_fieldDelegate;
};

} // namespace hv
