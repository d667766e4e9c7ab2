/*
 * Ties a text field, its dropdown list and a suggestion store together. A search request from the
 * dropdown writes the field's text to the binding and passes it to the store, whose
 * suggestionsArrived signal fills and opens the list, or closes it when there is nothing to show.
 * A selection closes the list, writes the text and then reports the choice. refresh() runs the
 * other way, from the binding into the field.
 */
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionDropdownView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Scenes/Pickers/DescriptionSuggestionsStore.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"
#include "Scenes/_Components/StyledText.h"

#include <QEvent>
#include <QHBoxLayout>

namespace hv {

TimeTrackerRunningDescriptionDropdownView::TimeTrackerRunningDescriptionDropdownView(
    DataProvider &provider, QString label, Binding<QString> text, OnSelection onSelection, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_text(std::move(text)), m_onSelection(std::move(onSelection)),
      m_dropdown(std::make_unique<HourvaneDropdown>(HourvaneDropdown::Config{.inputEnabled = true,
                                                                             .shouldOpenDropdownOnTextChange = false,
                                                                             .showSelection = false,
                                                                             .selectOnAppear = false})) {
    m_suggestions = new DescriptionSuggestionsStore(&m_provider, this);
    connect(m_suggestions, &DescriptionSuggestionsStore::suggestionsArrived, this,
            &TimeTrackerRunningDescriptionDropdownView::showSuggestions);
    m_field = new HourvaneBaseTextField(this);
    m_field->setBezelRadius(0);
    m_field->setTextMargins(0, 0, 0, 0);
    m_field->setFont(controlTheme::systemFont(fontSize));
    // Empty, behind the field's text and outside it on the trailing side: the list opens under it and takes its
    // width.
    m_positioningView = new QWidget(m_field);
    // The view lies across the field, so it must let the mouse through or clicks meant for the
    // text would land on it.
    m_positioningView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_positioningView->lower();
    // Installed once the positioning view exists, which eventFilter() uses, and before the layout
    // sizes the field, so that the first resize is caught too.
    m_field->installEventFilter(this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The field reports to the dropdown and the dropdown to this view; the calls that start a
    // search or a selection here come along that chain.
    m_field->setHourvaneDelegate(m_dropdown.get());
    m_dropdown->setDelegate(this);
    m_dropdown->setView(m_field);
    m_dropdown->setPositioningRect(m_positioningView);
    controlTheme::follow(m_field, [this] { applyTheme(); });
    refresh(label);
}

TimeTrackerRunningDescriptionDropdownView::~TimeTrackerRunningDescriptionDropdownView() {
    // Closed while the field and the positioning view still exist: m_dropdown goes with the
    // members after this body, the child widgets only later, in QWidget's destructor.
    m_dropdown->close();
}

void TimeTrackerRunningDescriptionDropdownView::applyTheme() {
    QPalette colors = m_field->palette();
    // All three groups get the same colours, so the field looks the same in an inactive window or
    // when disabled. The transparent base lets the bar's background show through.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::Text, controlTheme::secondaryLabel());
        colors.setColor(group, QPalette::PlaceholderText, controlTheme::placeholderText());
        colors.setColor(group, QPalette::Base, Qt::transparent);
    }
    m_field->setPalette(colors);
}

void TimeTrackerRunningDescriptionDropdownView::refresh(const QString &label) {
    const QString text = m_text.get();
    // The binding wins where the two differ; an equal text is not set again, so a refresh does not
    // disturb the field needlessly.
    if (m_field->text() != text) {
        m_field->setStringValue(text);
    }
    m_field->setPlaceholderText(label);
    // The placeholder is the field's only label: a reader takes it as the name.
    m_field->setAccessibleName(label);
    m_field->setToolTip(shownText(text));
}

void TimeTrackerRunningDescriptionDropdownView::writeText() {
    // The binding gets the text in full; only the tooltip goes through shownText().
    m_text.set(m_field->text());
    m_field->setToolTip(shownText(m_field->text()));
}

void TimeTrackerRunningDescriptionDropdownView::search(const QString &query) {
    m_suggestions->request(query);
}

void TimeTrackerRunningDescriptionDropdownView::showSuggestions(const QList<TimeEntry::Autocomplete> &suggestions) {
    QList<HourvaneDropdown::Item> rows;
    for (const TimeEntry::Autocomplete &suggestion : suggestions) {
        // The row carries the suggestion as its value, which dropdownDidSelect() reads back when
        // the row is picked.
        rows.append(HourvaneDropdown::Item::row(suggestion, std::nullopt,
                                                StyledText::withDots(suggestion.attributedTitle()), true));
    }
    // The rows are replaced before the list opens, so it never opens on those of an earlier
    // answer.
    m_dropdown->controller()->setItems(rows, true);
    if (rows.isEmpty()) {
        m_dropdown->close();
    } else {
        m_dropdown->open();
    }
}

void TimeTrackerRunningDescriptionDropdownView::dropdownDidRequestSearch(HourvaneDropdown *) {
    // Written first, so the binding already holds the text that the search is made for.
    writeText();
    search(m_field->text());
}

void TimeTrackerRunningDescriptionDropdownView::dropdownDidEndEditing(HourvaneDropdown *) {
    writeText();
}

// Return keeps the keyboard in the field, so the typed text is written here before the bar hears the choice.
void TimeTrackerRunningDescriptionDropdownView::dropdownDidSelect(HourvaneDropdown *,
                                                                  const std::shared_ptr<const RowConfig> &row) {
    m_dropdown->close();
    writeText();
    // Stays empty when there is no row, since dynamic_cast turns null into null, or when the row
    // holds another kind of value; the callback then hears that nothing was picked.
    std::optional<TimeEntry::Autocomplete> suggestion;
    if (const auto *value =
            dynamic_cast<const HourvaneDropdown::ValueRowConfig<TimeEntry::Autocomplete> *>(row.get())) {
        suggestion = value->value;
    }
    // Calling an empty std::function would throw, so a view made without a callback only closes
    // and writes.
    if (m_onSelection) {
        m_onSelection(suggestion);
    }
}

bool TimeTrackerRunningDescriptionDropdownView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_field && event->type() == QEvent::Resize) {
        // Follows the field's size: a field 300 wide gives a view, and so a list, 470 wide. The
        // event is only observed and goes on to the field.
        m_positioningView->setGeometry(0, 0, m_field->width() + listExtraWidth, m_field->height());
    }
    return QWidget::eventFilter(watched, event);
}

void TimeTrackerRunningDescriptionDropdownView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // A disabled bar shows its text and placeholder but takes no input; an open list closes with it.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_dropdown->close();
    }
}

} // namespace hv
