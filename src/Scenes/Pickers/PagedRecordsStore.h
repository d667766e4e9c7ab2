#pragma once

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/Collection.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "Models/Project.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace hv {

// What a picker that pages through the service knows of its loads, whatever it lists: the last page asked for,
// whether the list holds search results and whether a load runs.
//
// Only the newest load applies its result: an older one that finishes later (the user typed on) is dropped, so a
// slow answer never replaces a newer one. A failed load is dropped without a message and leaves the records as
// they were; a failed next page also leaves the page number where it was, so asking for the next page asks for
// that page again. Main thread only.
class PagedLoadingStore : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 50;

    // When the pages loaded so far count as full, so that a next page may follow: every page with all its
    // records, or with one short (a service that may drop one from a page).
    enum class FullPage { exact, oneShort };

    int page() const { return m_page; }
    bool isFiltering() const { return m_isFiltering; }
    bool isLoading() const { return m_isLoading; }

signals:
    void loadingChanged(bool isLoading);
    // A load replaced the records; the first row takes the selection where selectFirst is set, and filtering
    // tells whether they are search results.
    void recordsChanged(bool selectFirst, bool filtering);

protected:
    PagedLoadingStore(DataProvider &provider, FullPage fullPage, QObject *parent);

    // Starts the load of a page, the loads before it now stale; its ticket tells whether it is still the newest.
    quint64 beginLoad();
    bool isNewest(quint64 ticket) const { return ticket == m_lastLoad; }
    void endLoad();
    // Whether the records delivered so far fill the pages asked for.
    bool pagesAreFull(qsizetype delivered) const;

    QPointer<DataProvider> m_provider;
    const FullPage m_fullPage;
    int m_page = 1;
    bool m_isFiltering = false;
    // Records that the loaded pages delivered and the list left out.
    qsizetype m_leftOut = 0;

private:
    bool m_isLoading = false;
    quint64 m_lastLoad = 0;
};

// The records of a paging picker and their loads (see PagedLoadingStore).
template <typename Record> class PagedRecordsStore final : public PagedLoadingStore {
public:
    // What the picker asks the service for.
    struct Source {
        // A page of the list (no query) or of the search for the query.
        std::function<QCoro::Task<QList<Record>>(DataProvider &, int number, std::optional<QString> query)> pageOf;
        // The first page of the unfiltered list; none: the first page of pageOf.
        std::function<QCoro::Task<QList<Record>>(DataProvider &)> firstPage;
        // What the list keeps of a delivered page; none: all of it.
        std::function<QList<Record>(const QList<Record> &delivered, int number, bool searching)> keptOf;
    };

    PagedRecordsStore(DataProvider &provider, Source source, FullPage fullPage, QObject *parent = nullptr)
        : PagedLoadingStore(provider, fullPage, parent), m_source(std::move(source)) {}

    const QList<Record> &records() const { return m_records; }

    void loadFirstPage() {
        m_page = 1;
        m_isFiltering = false;
        load(std::nullopt, true, false, false);
    }

    void search(const QString &text) {
        m_page = 1;
        m_isFiltering = true;
        load(text, false, false, true);
    }

    // Pages come full but for the last. What a page delivered counts, also the records the list left out.
    void loadNextPage(const std::optional<QString> &query) {
        if (!pagesAreFull(m_records.size() + m_leftOut)) {
            return;
        }
        ++m_page;
        load(query ? std::optional(query->toLower()) : std::nullopt, false, true, query.has_value());
    }

private:
    QCoro::Task<QList<Record>> fetch(const std::optional<QString> &query, bool first, int number) const {
        if (!m_provider) {
            throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
        }
        if (first && m_source.firstPage) {
            return m_source.firstPage(*m_provider);
        }
        return m_source.pageOf(*m_provider, number, query);
    }

    void load(std::optional<QString> query, bool first, bool append, bool filtering) {
        const quint64 ticket = beginLoad();
        launch(
            [self = QPointer(this), query = std::move(query), first, ticket, requestedPage = m_page, append,
             filtering]() -> QCoro::Task<> {
                std::optional<QList<Record>> result;
                try {
                    auto task = self->fetch(query, first, requestedPage);
                    result = co_await task;
                } catch (const std::exception &) {
                    // Dropped: the list keeps what it shows.
                }
                if (!self || !self->isNewest(ticket)) {
                    co_return;
                }
                self->endLoad();
                if (!result) {
                    if (append) {
                        self->m_page = requestedPage - 1;
                    }
                    co_return;
                }
                self->apply(*result, requestedPage, append, !append, filtering);
            },
            this);
    }

    void apply(const QList<Record> &delivered, int number, bool append, bool selectFirst, bool filtering) {
        const QList<Record> kept = m_source.keptOf ? m_source.keptOf(delivered, number, filtering) : delivered;
        m_leftOut = (append ? m_leftOut : 0) + delivered.size() - kept.size();
        m_records = removingDuplicates(append ? m_records + kept : kept, &Record::id);
        emit recordsChanged(selectFirst, filtering);
    }

    const Source m_source;
    QList<Record> m_records;
};

// The project picker's first page: the user's favourites (where the workspace uses them) before the first page
// of the list. Both loads start before either is awaited, so they run at the same time; a failed favourites load
// counts as no favourites, a failed list fails the page.
QCoro::Task<QList<Project>> favoritesAndFirstPage(DataProvider &provider);

} // namespace hv
