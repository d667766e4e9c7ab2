#include "Scenes/Pickers/PagedRecordsStore.h"

#include "support/DataProviderFixture.h"
#include "support/MainLoopWaits.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <memory>

namespace hv::test {
namespace {

using Store = PagedRecordsStore<Client>;

QList<Client> clients(const QString &prefix, int count) {
    QList<Client> list;
    for (int i = 0; i < count; ++i) {
        list.append(Client{prefix + QString::number(i), QStringLiteral("w1"), prefix + QString::number(i)});
    }
    return list;
}

QCoro::Task<QList<Client>> answered(QFuture<std::optional<QList<Client>>> future) {
    const std::optional<QList<Client>> page = co_await future;
    if (!page) {
        throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
    }
    co_return *page;
}

// The pages a store asks for, each answered when the test says; none answers as a failed call.
struct Pages {
    struct Call {
        int number;
        std::optional<QString> query;
        std::shared_ptr<QPromise<std::optional<QList<Client>>>> answer;
    };
    QList<Call> calls;

    Store::Source source() {
        return {[this](DataProvider &, int number, std::optional<QString> query) {
                    auto promise = std::make_shared<QPromise<std::optional<QList<Client>>>>();
                    promise->start();
                    calls.append({number, std::move(query), promise});
                    return answered(promise->future());
                },
                {},
                {}};
    }
    void answer(qsizetype call, std::optional<QList<Client>> page) {
        calls[call].answer->addResult(std::move(page));
        calls[call].answer->finish();
    }
    QList<int> numbers() const {
        QList<int> asked;
        for (const Call &call : calls) {
            asked.append(call.number);
        }
        return asked;
    }
};

class PagedRecordsStoreTest : public DataProviderTest {};

// Whatever order the answers come in, the list shows the newest load's, and the loading lasts till it is in.
TEST_F(PagedRecordsStoreTest, OnlyTheNewestLoadAppliesItsAnswer) {
    for (const bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "older answer first" : "newer answer first");
        Pages pages;
        Store store(*provider, pages.source(), Store::FullPage::exact);
        store.loadFirstPage();
        store.search(QStringLiteral("Ac"));
        ASSERT_EQ(pages.calls.size(), 2);
        EXPECT_EQ(pages.calls[1].query, QStringLiteral("Ac"));
        const qsizetype first = olderFirst ? 0 : 1;
        pages.answer(first, clients(first == 0 ? "all" : "found", 3));
        spinFor(50);
        EXPECT_EQ(store.isLoading(), olderFirst);
        pages.answer(1 - first, clients(first == 0 ? "found" : "all", 3));
        ASSERT_TRUE(spinUntil([&] { return !store.isLoading(); }));
        spinFor(50);
        EXPECT_EQ(store.records(), clients("found", 3));
        EXPECT_TRUE(store.isFiltering());
    }
}

// A failed next page leaves the records and the page number, so the next ask is for that page again; a failed
// first page leaves the records too.
TEST_F(PagedRecordsStoreTest, AFailedPageChangesNothingAndIsAskedForAgain) {
    Pages pages;
    Store store(*provider, pages.source(), Store::FullPage::exact);
    QList<bool> loading;
    QObject::connect(&store, &PagedLoadingStore::loadingChanged, [&](bool isLoading) { loading.append(isLoading); });
    store.loadFirstPage();
    pages.answer(0, clients("c", 50));
    ASSERT_TRUE(spinUntil([&] { return store.records().size() == 50; }));
    store.loadNextPage(std::nullopt);
    EXPECT_EQ(store.page(), 2);
    pages.answer(1, std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !store.isLoading(); }));
    EXPECT_EQ(store.page(), 1);
    EXPECT_EQ(store.records(), clients("c", 50));
    store.loadNextPage(std::nullopt);
    pages.answer(2, clients("d", 10));
    ASSERT_TRUE(spinUntil([&] { return store.records().size() == 60; }));
    EXPECT_EQ(pages.numbers(), (QList<int>{1, 2, 2}));
    EXPECT_EQ(loading, (QList<bool>{true, false, true, false, true, false}));

    store.loadFirstPage();
    pages.answer(3, std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !store.isLoading(); }));
    EXPECT_EQ(store.records().size(), 60);
}

// A next page follows only pages that came full, counting what the list left out of them; a service that may
// drop one from a page counts a page one short as full. A searched next page asks with the query lower-cased.
TEST_F(PagedRecordsStoreTest, ANextPageFollowsOnlyFullPages) {
    const struct {
        const char *name;
        Store::FullPage fullPage;
        int delivered;
        int leftOut;
        bool asksNext;
    } rows[] = {
        {"all there", Store::FullPage::exact, 50, 0, true},
        {"one short, exact", Store::FullPage::exact, 49, 0, false},
        {"one short, may drop one", Store::FullPage::oneShort, 49, 0, true},
        {"two short, may drop one", Store::FullPage::oneShort, 48, 0, false},
        {"some left out", Store::FullPage::exact, 50, 5, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Pages pages;
        Store::Source source = pages.source();
        const int leftOut = row.leftOut;
        source.keptOf = [leftOut](const QList<Client> &delivered, int, bool) { return delivered.mid(leftOut); };
        Store store(*provider, source, row.fullPage);
        store.search(QStringLiteral("Name"));
        pages.answer(0, clients("c", row.delivered));
        ASSERT_TRUE(spinUntil([&] { return !store.isLoading(); }));
        EXPECT_EQ(store.records().size(), row.delivered - row.leftOut);
        store.loadNextPage(QStringLiteral("Name"));
        EXPECT_EQ(pages.calls.size(), row.asksNext ? 2 : 1);
        if (row.asksNext) {
            EXPECT_EQ(pages.calls[1].query, QStringLiteral("name"));
            pages.answer(1, clients("c", 1));
            ASSERT_TRUE(spinUntil([&] { return !store.isLoading(); }));
        }
    }
}

// The session went before the load: nothing is asked, and the loading ends with the records as they were.
TEST_F(PagedRecordsStoreTest, ALoadAfterTheSessionEndedFailsQuietly) {
    std::unique_ptr<DataProvider> session = makeProvider(QStringLiteral("-gone"));
    Pages pages;
    Store store(*session, pages.source(), Store::FullPage::exact);
    session.reset();
    store.loadFirstPage();
    ASSERT_TRUE(spinUntil([&] { return !store.isLoading(); }));
    EXPECT_TRUE(pages.calls.isEmpty());
    EXPECT_TRUE(store.records().isEmpty());
}

} // namespace
} // namespace hv::test
