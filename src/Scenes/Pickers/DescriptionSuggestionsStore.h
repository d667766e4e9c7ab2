#pragma once

#include "Models/TimeEntryAutocomplete.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace hv {

class DataProvider;

// The suggestions of a description field: the earlier descriptions that match the typed text, or the recent ones
// while it is empty. Requests overlap: each runs on, and only the answer of the newest one is given. Main thread
// only.
class DescriptionSuggestionsStore : public QObject {
    Q_OBJECT
public:
    // Without a provider, no request is answered.
    explicit DescriptionSuggestionsStore(DataProvider *provider, QObject *parent = nullptr);

    // The text of the newest request.
    const QString &lastSearch() const { return m_lastSearch; }
    // Asks for the suggestions of the text; none once the session has ended.
    void request(const QString &text);

signals:
    // The answer to the newest request; a failed one gives no suggestions.
    void suggestionsArrived(const QList<TimeEntry::Autocomplete> &suggestions);

private:
    QPointer<DataProvider> m_provider;
    QString m_lastSearch;
};

} // namespace hv
