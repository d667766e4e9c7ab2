#pragma once

#include "Models/TimeEntryAutocomplete.h"
#include "Scenes/Pickers/Binding.h"
#include "Scenes/Pickers/DescriptionSuggestionsStore.h"
#include "Scenes/_Components/HourvaneDropdown.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace hv {

class DataProvider;
class HourvaneBaseTextField;

// The timer bar's description input while nothing runs: a borderless field with a list of earlier descriptions
// under it. A pause in typing asks the provider for suggestions (the recent ones for an empty text); an answer
// for a text that is no longer the latest is dropped. Picking a row, or Return, hands the choice (or none) to
// the bar, which starts or opens the entry; the keyboard stays in the field. The typed text reaches the bar's
// binding at the end of a typing pause, at the end of editing and before a choice is reported.
class TimeTrackerRunningDescriptionDropdownView : public QWidget, public HourvaneDropdownDelegate {
    Q_OBJECT

public:
    using OnSelection = std::function<void(const std::optional<TimeEntry::Autocomplete> &)>;

    // The list opens this much wider than the field, from its leading edge.
    static constexpr int listExtraWidth = 170;
    static constexpr qreal fontSize = 14;

    TimeTrackerRunningDescriptionDropdownView(DataProvider &provider, QString label, Binding<QString> text,
                                              OnSelection onSelection, QWidget *parent = nullptr);
    ~TimeTrackerRunningDescriptionDropdownView() override;

    HourvaneBaseTextField *field() const { return m_field; }
    HourvaneDropdown *dropdown() const { return m_dropdown.get(); }
    const QString &lastSearch() const { return m_suggestions->lastSearch(); }

    // Pushes the bar's current values into the field: the placeholder and the bound text.
    void refresh(const QString &label);
    // Writes the typed text to the binding, which otherwise hears it only after the typing pause or when editing
    // ends: a start by key, with the keyboard still in the field, must not go with the text of before.
    void writeText();

    // The query of the latest search; an empty one asks for the recent suggestions.
    void search(const QString &query);
    void showSuggestions(const QList<TimeEntry::Autocomplete> &suggestions);

    void dropdownTextDidChange(HourvaneDropdown *) override {}
    void dropdownDidRequestSearch(HourvaneDropdown *dropdown) override;
    void dropdownDidBeginEditing(HourvaneDropdown *) override {}
    void dropdownDidEndEditing(HourvaneDropdown *dropdown) override;
    void dropdownDidShow(HourvaneDropdown *) override {}
    void dropdownDidClose(HourvaneDropdown *) override {}
    void dropdownDidChooseAddProposal(HourvaneDropdown *) override {}
    bool dropdownIsSelected(HourvaneDropdown *, const RowConfig &) override { return false; }
    void dropdownDidSelect(HourvaneDropdown *dropdown, const std::shared_ptr<const RowConfig> &row) override;
    void dropdownDidReachEnd(HourvaneDropdown *) override {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyTheme();

    DataProvider &m_provider;
    Binding<QString> m_text;
    OnSelection m_onSelection;
    DescriptionSuggestionsStore *m_suggestions = nullptr;
    std::unique_ptr<HourvaneDropdown> m_dropdown;
    HourvaneBaseTextField *m_field = nullptr;
    QWidget *m_positioningView = nullptr;
};

} // namespace hv
