/*
 * Each request runs as a coroutine of its own that carries its text along and, once the provider
 * has answered or failed, compares it with the newest text before emitting.
 */
#include "Scenes/Pickers/DescriptionSuggestionsStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Launch.h"

namespace hv {

DescriptionSuggestionsStore::DescriptionSuggestionsStore(DataProvider *provider, QObject *parent)
    : QObject(parent), m_provider(provider) {}

void DescriptionSuggestionsStore::request(const QString &text) {
    m_lastSearch = text;
    launch(
        [self = QPointer(this), provider = m_provider, text]() -> QCoro::Task<> {
            QList<TimeEntry::Autocomplete> suggestions;
            if (!provider) {
                co_return;
            }
            try {
                const std::optional<QString> query = text.isEmpty() ? std::nullopt : std::optional(text);
                QCoro::Task<QList<TimeEntry::Autocomplete>> asking = provider->timeEntrySuggestions(query);
                suggestions = co_await std::move(asking);
            } catch (...) {
                suggestions.clear();
            }
            // The store may be destroyed during the await, so self is checked first; after "a" and
            // then "ab", the answer for "a" finds "ab" here and is dropped.
            if (self && self->m_lastSearch == text) {
                emit self->suggestionsArrived(suggestions);
            }
        },
        this);
}

} // namespace hv
