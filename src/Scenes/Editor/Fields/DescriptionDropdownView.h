#pragma once

#include "Models/TimeEntryAutocomplete.h"
#include "Scenes/Pickers/Binding.h"
#include "Scenes/Pickers/DescriptionSuggestionsStore.h"
#include "Scenes/_Components/HourvaneSuggestionTextView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace hv {

class DataProvider;

// The editor's description: a multi-line input whose list offers earlier descriptions, the user's recent ones
// while it is empty and a search by the typed text otherwise. The text reaches the binding when the user pauses
// typing and when the field loses the keyboard; a picked suggestion goes to onSelection, which applies it (the
// field's text then follows the binding). Tab and Shift-Tab move on to the editor's next and previous fields.
// A description too long to save is shown cut (shownText) and reaches the binding only once the user changes it, so an
// entry saved untouched keeps its whole text.
class DescriptionDropdownView : public QWidget, public HourvaneSuggestionTextViewDelegate {
    Q_OBJECT
public:
    using Selection = std::function<void(const TimeEntry::Autocomplete &)>;
    using Responder = std::function<void()>;

    DescriptionDropdownView(DataProvider *provider, QString label, Binding<QString> text, bool required,
                            Selection onSelection, Responder onNextResponder, Responder onPreviousResponder,
                            QWidget *parent = nullptr);
    ~DescriptionDropdownView() override;

    // A redraw of the editor: the placeholder, the required marker and the binding's text, which replaces the
    // shown text only when the two differ.
    void configure(QString label, bool required);
    void reload();

    HourvaneSuggestionTextView *textView() const { return m_textView; }
    const QString &lastSearch() const { return m_suggestions->lastSearch(); }

    void loadRecentSuggestions();
    void searchSuggestions(const QString &text);
    void presentSuggestions(const QList<TimeEntry::Autocomplete> &suggestions);

    void suggestionTextViewTextDidChange(HourvaneSuggestionTextView *) override {}
    void suggestionTextViewDidRequestSearch(HourvaneSuggestionTextView *view) override;
    void suggestionTextViewDidBeginEditing(HourvaneSuggestionTextView *view) override;
    void suggestionTextViewDidEndEditing(HourvaneSuggestionTextView *view) override;
    void suggestionTextViewDidShowDropdown(HourvaneSuggestionTextView *) override {}
    void suggestionTextViewDidCloseDropdown(HourvaneSuggestionTextView *) override {}
    void suggestionTextViewDidSelect(HourvaneSuggestionTextView *view,
                                     const std::shared_ptr<const HourvaneDropdown::RowConfig> &row) override;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void request();
    void writeText(const QString &typed);
    void requestSuggestions(std::optional<QString> text);

    QPointer<DataProvider> m_provider;
    QString m_label;
    Binding<QString> m_text;
    bool m_required;
    Selection m_onSelection;
    Responder m_onNextResponder;
    Responder m_onPreviousResponder;
    HourvaneSuggestionTextView *m_textView = nullptr;
    DescriptionSuggestionsStore *m_suggestions = nullptr;
};

} // namespace hv
