#include "Data/TimeEntryFixture.h"
#include "Scenes/Pickers/DescriptionSuggestionsStore.h"

namespace hv::test {
namespace {

// The description field's suggestions alone, without a field, over a signed-in session whose service keeps the
// earlier entries "Design review" and "Code review"; every answer the store gives is written down.
class DescriptionSuggestionsStoreTest : public TimeEntryTest {
protected:
    static constexpr const char *recentPath = "/api/v1/workspaces/w1/timeEntries/recent";
    static constexpr const char *searchPath = "/api/v1/workspaces/w1/timeEntries";

    void SetUp() override {
        TimeEntryTest::SetUp();
        DataProviderTest::addServiceEntry(QStringLiteral("e-design"), -7200, -3600).description =
            QStringLiteral("Design review");
        DataProviderTest::addServiceEntry(QStringLiteral("e-code"), -3600, -1800).description =
            QStringLiteral("Code review");
        store = std::make_unique<DescriptionSuggestionsStore>(provider.get());
        QObject::connect(store.get(), &DescriptionSuggestionsStore::suggestionsArrived, store.get(),
                         [this](const QList<TimeEntry::Autocomplete> &suggestions) {
                             QStringList descriptions;
                             for (const TimeEntry::Autocomplete &suggestion : suggestions) {
                                 descriptions << suggestion.description.value_or(QString());
                             }
                             answers << descriptions;
                         });
    }
    void TearDown() override {
        store.reset();
        spinFor(30);
        TimeEntryTest::TearDown();
    }

    // Until the store has answered once more.
    QStringList nextAnswer() {
        const qsizetype before = answers.size();
        EXPECT_TRUE(spinUntil([&] { return answers.size() > before; }, 15000));
        return answers.size() > before ? answers.last() : QStringList();
    }

    std::unique_ptr<DescriptionSuggestionsStore> store;
    QList<QStringList> answers;
};

// An empty field asks for the recent descriptions, a typed text for those that contain it.
TEST_F(DescriptionSuggestionsStoreTest, AnEmptyFieldGetsTheRecentDescriptionsATextTheMatchingOnes) {
    store->request(QString());
    EXPECT_EQ(nextAnswer(), QStringList({"Code review", "Design review"}));
    EXPECT_EQ(requestsTo(QString::fromLatin1(recentPath)).size(), 1);

    store->request(QStringLiteral("desi"));
    EXPECT_EQ(store->lastSearch(), QStringLiteral("desi"));
    EXPECT_EQ(nextAnswer(), QStringList({"Design review"}));
    const QList<RecordedRequest> searches = requestsTo(QString::fromLatin1(searchPath));
    ASSERT_EQ(searches.size(), 1);
    EXPECT_TRUE(searches.first().query.contains("searchValue=desi")) << searches.first().query.toStdString();
}

// Only the newest request is answered: one overtaken by a later text, even answered after it, is dropped.
TEST_F(DescriptionSuggestionsStoreTest, AnOvertakenRequestIsDropped) {
    service.on("GET", QString::fromLatin1(recentPath), Answer::json(QJsonArray{}).delayed(200));
    store->request(QString());
    store->request(QStringLiteral("code"));
    EXPECT_EQ(nextAnswer(), QStringList({"Code review"}));
    // The service answers in the order it was asked; the second recent list comes after the overtaken one.
    await(provider->timeEntrySuggestions(std::nullopt));
    spinFor(30);
    EXPECT_EQ(answers, QList<QStringList>({{"Code review"}}));
}

// A failed request gives no suggestions; without a provider nothing is answered.
TEST_F(DescriptionSuggestionsStoreTest, AFailureGivesNoSuggestionsAndNoProviderNoAnswer) {
    store->request(QString());
    ASSERT_FALSE(nextAnswer().isEmpty());
    service.on("GET", QString::fromLatin1(searchPath), Answer::error(500, 500, QStringLiteral("Unavailable")));
    store->request(QStringLiteral("review"));
    EXPECT_EQ(nextAnswer(), QStringList());

    DescriptionSuggestionsStore alone(nullptr);
    int aloneAnswers = 0;
    QObject::connect(&alone, &DescriptionSuggestionsStore::suggestionsArrived, &alone, [&] { ++aloneAnswers; });
    alone.request(QStringLiteral("review"));
    spinFor(50);
    EXPECT_EQ(aloneAnswers, 0);
}

} // namespace
} // namespace hv::test
