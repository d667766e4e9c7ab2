#include "Scenes/Editor/Fields/DescriptionDropdownView.h"

#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Localization.h"

#include "Data/DataProvider.h"
#include "Scenes/Editor/TimeEntryViewState.h"
#include "Scenes/_Components/StyledText.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace hv {

namespace {

// Most code units a description the editor can save may take: thousands of characters, each with its marks.
constexpr qsizetype longestSavableText = 64 * 1024;

// A description the editor can save is shown whole, so that an edit keeps all of it; only one too long to save
// as it is gets cut to what the view lays out.
QString editedText(const QString &stored) {
    const bool savable =
        stored.size() <= longestSavableText && characterCount(stored) <= TimeEntryViewState::maximumDescriptionLength;
    return savable ? stored : shownText(stored);
}

} // namespace

DescriptionDropdownView::DescriptionDropdownView(DataProvider *provider, QString label, Binding<QString> text,
                                                 bool required, Selection onSelection, Responder onNextResponder,
                                                 Responder onPreviousResponder, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_label(std::move(label)), m_text(std::move(text)), m_required(required),
      m_onSelection(std::move(onSelection)), m_onNextResponder(std::move(onNextResponder)),
      m_onPreviousResponder(std::move(onPreviousResponder)),
      m_suggestions(new DescriptionSuggestionsStore(provider, this)) {
    connect(m_suggestions, &DescriptionSuggestionsStore::suggestionsArrived, this,
            &DescriptionDropdownView::presentSuggestions);
    m_textView = new HourvaneSuggestionTextView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);
    m_textView->setRequired(m_required);
    m_textView->setText(editedText(m_text.get()));
    m_textView->setPlaceholder(m_label);
    // The field's label is its placeholder, which a reader does not take for its name.
    m_textView->textView()->setAccessibleName(m_label.isEmpty() ? localized("Description") : m_label);
    m_textView->setDelegate(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Tab and Shift-Tab reach the text view as keys; they are taken here, before it would insert a tab.
    m_textView->textView()->installEventFilter(this);
}

DescriptionDropdownView::~DescriptionDropdownView() {
    m_textView->setDelegate(nullptr);
}

void DescriptionDropdownView::configure(QString label, bool required) {
    m_label = std::move(label);
    m_required = required;
    m_textView->setRequired(m_required);
    reload();
    m_textView->setPlaceholder(m_label);
}

void DescriptionDropdownView::reload() {
    const QString shown = editedText(m_text.get());
    if (m_textView->text() != shown) {
        m_textView->setText(shown);
    }
}

void DescriptionDropdownView::writeText(const QString &typed) {
    // A very long description is shown cut; left as shown, the stored text stays whole.
    const QString stored = m_text.get();
    if (typed != stored && typed == editedText(stored)) {
        return;
    }
    m_text.set(typed);
}

void DescriptionDropdownView::changeEvent(QEvent *event) {
    if (event->type() == QEvent::EnabledChange) {
        m_textView->setEnabled(isEnabled());
    }
    QWidget::changeEvent(event);
}

bool DescriptionDropdownView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_textView->textView() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab && m_onNextResponder) {
            m_onNextResponder();
            return true;
        }
        if (key == Qt::Key_Backtab && m_onPreviousResponder) {
            m_onPreviousResponder();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DescriptionDropdownView::suggestionTextViewDidRequestSearch(HourvaneSuggestionTextView *view) {
    writeText(view->text());
    request();
}

void DescriptionDropdownView::suggestionTextViewDidBeginEditing(HourvaneSuggestionTextView *) {
    request();
}

void DescriptionDropdownView::suggestionTextViewDidEndEditing(HourvaneSuggestionTextView *view) {
    writeText(view->text());
}

void DescriptionDropdownView::suggestionTextViewDidSelect(
    HourvaneSuggestionTextView *view, const std::shared_ptr<const HourvaneDropdown::RowConfig> &row) {
    const auto *suggestion = dynamic_cast<const HourvaneDropdown::ValueRowConfig<TimeEntry::Autocomplete> *>(row.get());
    if (!suggestion) {
        return;
    }
    view->dropdown()->close();
    if (m_onSelection) {
        m_onSelection(suggestion->value);
    }
}

void DescriptionDropdownView::request() {
    const QString text = m_textView->text();
    if (text.isEmpty()) {
        loadRecentSuggestions();
    } else {
        searchSuggestions(text);
    }
}

void DescriptionDropdownView::loadRecentSuggestions() {
    requestSuggestions(std::nullopt);
}

void DescriptionDropdownView::searchSuggestions(const QString &text) {
    requestSuggestions(text);
}

void DescriptionDropdownView::requestSuggestions(std::optional<QString> text) {
    // A failed request shows as no suggestions: the list closes.
    m_suggestions->request(text.value_or(QString()));
}

void DescriptionDropdownView::presentSuggestions(const QList<TimeEntry::Autocomplete> &suggestions) {
    if (!m_textView->isFirstResponder()) {
        return;
    }
    QList<HourvaneDropdown::Item> rows;
    for (const TimeEntry::Autocomplete &suggestion : suggestions) {
        rows << HourvaneDropdown::Item::row(suggestion, std::nullopt,
                                            StyledText::withDots(suggestion.attributedTitle()), true);
    }
    m_textView->setItems(rows, true);
    if (suggestions.isEmpty()) {
        m_textView->dropdown()->close();
    } else {
        m_textView->dropdown()->open();
    }
}

} // namespace hv
