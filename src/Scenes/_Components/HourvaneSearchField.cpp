/*
 * Joins a search field to a dropdown of suggestions that it owns. The field is the dropdown's
 * delegate and view, the dropdown is the field's delegate in turn, and text changes, choices and
 * cancelling are passed on to the field's own delegate.
 */
#include "Scenes/_Components/HourvaneSearchField.h"

#include "Scenes/_Components/HourvaneDropdownViewController.h"

namespace hv {

HourvaneSearchField::HourvaneSearchField(QWidget *parent)
    : HourvaneBaseSearchField(parent), m_dropdown(std::make_unique<HourvaneDropdown>()) {
    m_dropdown->setDelegate(this);
    m_dropdown->setView(this);
    setHourvaneDelegate(m_dropdown.get());
}

HourvaneSearchField::~HourvaneSearchField() = default;

void HourvaneSearchField::setSuggestions(const QStringList &suggestions) {
    QList<HourvaneDropdown::Item> rows;
    for (const QString &suggestion : suggestions) {
        rows.append(HourvaneDropdown::Item::row(suggestion));
    }
    // The rows are set before opening, so the list opens with its new content; false asks for no
    // highlight on the first row.
    m_dropdown->controller()->setItems(rows, false);
    if (rows.isEmpty()) {
        m_dropdown->close();
    } else {
        m_dropdown->open();
    }
}

void HourvaneSearchField::cancelClicked() {
    if (auto *delegate = m_fieldDelegate.get()) {
        delegate->searchFieldDidCancel(this);
    }
    m_dropdown->close();
}

void HourvaneSearchField::dropdownTextDidChange(HourvaneDropdown *) {
    if (auto *delegate = m_fieldDelegate.get()) {
        delegate->searchFieldTextDidChange(this);
    }
}

void HourvaneSearchField::dropdownDidSelect(HourvaneDropdown *, const std::shared_ptr<const RowConfig> &row) {
    // An empty row means a confirmation without a usable row; the delegate hears nothing and the
    // list is not closed here.
    if (!row) {
        return;
    }
    if (auto *delegate = m_fieldDelegate.get()) {
        delegate->searchFieldDidSelectSuggestion(this, row->label().plainText());
    }
    m_dropdown->close();
}

} // namespace hv
