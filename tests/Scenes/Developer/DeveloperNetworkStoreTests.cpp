#include "Scenes/Developer/DeveloperNetworkStore.h"

#include "DeveloperTestSupport.h"
#include "support/MainLoopWaits.h"

#include <gtest/gtest.h>

#include <memory>

namespace hv::test {
namespace {

// The request's body is stored first; a newer exchange's preparation makes the older one's store nothing.
TEST(DeveloperNetworkStore, PreparesTheBodiesOfTheLatestExchange) {
    Logger::NetworkItem older = networkItem(QStringLiteral("https://a.test/older"));
    older.requestData = QByteArray(R"({"older":1})");
    older.responseData = QByteArray("older answer");
    Logger::NetworkItem newer = networkItem(QStringLiteral("https://a.test/newer"));
    newer.requestData = std::nullopt;
    newer.responseData = QByteArray(R"({"b":[1]})");

    DeveloperNetworkStore store;
    QStringList stored;
    int prepared = 0;
    QObject::connect(&store, &DeveloperNetworkStore::bodiesChanged,
                     [&] { stored.append(store.bodyRequest() + QStringLiteral("|") + store.bodyResponse()); });
    QObject::connect(&store, &DeveloperNetworkStore::prepared, [&] { ++prepared; });
    store.prepareBodies(older);
    store.prepareBodies(newer);
    EXPECT_FALSE(store.isPrepared());
    ASSERT_TRUE(spinUntil([&] { return store.isPrepared(); }));
    spinFor(100);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(store.bodyRequest(), QString());
    EXPECT_EQ(store.bodyResponse(), "{\n  \"b\" : [\n    1\n  ]\n}");
    // Cleared for each exchange, then the request's, then the response's: nothing of the older one.
    EXPECT_EQ(stored, (QStringList{"|", "|", "|", "|{\n  \"b\" : [\n    1\n  ]\n}"}));
}

// The export's text is built off the main thread; the exporting flag spans it and the document then waits for
// its owner. A thread quick enough ends the export before the call returns, so only the flag's changes are told.
TEST(DeveloperNetworkStore, BuildsTheExportUnderTheNameGiven) {
    const QList<Logger::NetworkItem> items{networkItem(QStringLiteral("https://a.test/one")),
                                           networkItem(QStringLiteral("https://a.test/two"))};
    for (const std::optional<QString> &name : {std::optional<QString>(), std::optional(QStringLiteral("one.txt"))}) {
        DeveloperNetworkStore store;
        QList<bool> exporting;
        bool built = false;
        QObject::connect(&store, &DeveloperNetworkStore::exportingChanged, [&](bool isExporting) {
            exporting.append(isExporting);
            EXPECT_EQ(store.document().has_value(), !isExporting);
        });
        QObject::connect(&store, &DeveloperNetworkStore::exportBuilt, [&] { built = true; });
        store.buildExport(items, name);
        ASSERT_TRUE(spinUntil([&] { return built; }));
        EXPECT_EQ(exporting, (QList<bool>{true, false}));
        EXPECT_FALSE(store.isExporting());
        ASSERT_TRUE(store.document());
        EXPECT_EQ(store.document()->formattedText, developerNetwork::joinedItems(items));
        EXPECT_EQ(store.document()->name, name.value_or(developerNetwork::ExportFileDocument::defaultName));
        store.clearDocument();
        EXPECT_FALSE(store.document());
    }
}

// A store that goes while its work runs is not reached by it (the address checker of the test build sees a reach).
TEST(DeveloperNetworkStore, WorkOfAGoneStoreEndsQuietly) {
    Logger::NetworkItem item = networkItem(QStringLiteral("https://a.test/x"));
    item.requestData = QByteArray(R"({"a":1})");
    auto store = std::make_unique<DeveloperNetworkStore>();
    store->prepareBodies(item);
    store->buildExport({item}, std::nullopt);
    store.reset();
    spinFor(200);
}

} // namespace
} // namespace hv::test
