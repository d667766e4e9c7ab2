/*
 * Runs CreateRecordStore through saves whose outcome the test decides. A scripted creation counts
 * its starts and stays suspended on a promise until the test answers it with a record or an error,
 * so the state in between can be checked. The fixture sends alerts to a recorder. After an answer
 * the event loop has to turn before the store's reaction can be seen, so the tests spin before
 * they check.
 */
#include "Scenes/Pickers/CreateRecordStore.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "Scenes/RecordingAlerts.h"
#include "support/DataProviderFixture.h"
#include "support/MainLoopWaits.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <stdexcept>
#include <variant>

namespace hv::test {
namespace {

// A creation the test answers when it likes: with the record, or with an error.
class Creation {
public:
    using Answer = std::variant<Client, HourvaneError, std::runtime_error>;

    // The callable keeps a pointer to this object, so the Creation has to live when the store
    // calls it. Another call replaces the promise, so answer() reaches the latest call.
    std::function<QCoro::Task<Client>(DataProvider &)> call() {
        return [this](DataProvider &) {
            ++calls;
            m_promise = std::make_shared<QPromise<Answer>>();
            m_promise->start();
            return answered(m_promise->future());
        };
    }
    // Needs a call first, since the promise is null until then. The result goes in before
    // finish(), because a finished promise takes no more results.
    void answer(Answer answer) {
        m_promise->addResult(std::move(answer));
        m_promise->finish();
    }

    int calls = 0;

private:
    // The future is taken by value so that it lives in the coroutine frame, even after a later
    // call has replaced m_promise.
    static QCoro::Task<Client> answered(QFuture<Answer> future) {
        const Answer answer = co_await future;
        // Errors travel as plain values and are thrown here with their concrete type, so a catch
        // by type can tell a refusal from any other failure.
        if (const auto *error = std::get_if<HourvaneError>(&answer)) {
            throw *error;
        }
        if (const auto *failure = std::get_if<std::runtime_error>(&answer)) {
            throw *failure;
        }
        co_return std::get<Client>(answer);
    }

    std::shared_ptr<QPromise<Answer>> m_promise;
};

class CreateRecordStoreTest : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        // The service is shared by the whole process and gets a pointer to a fixture member, so
        // TearDown takes it back before the member goes.
        AlertService::shared().setPresenter(&alerts);
    }
    void TearDown() override {
        AlertService::shared().setPresenter(nullptr);
        DataProviderTest::TearDown();
    }

    const Client acme{QStringLiteral("c1"), QStringLiteral("w1"), QStringLiteral("Acme")};
    ChosenButtonAlerts alerts;
};

// One save at a time: a second one while the first runs asks nothing; the record goes to the owner once.
TEST_F(CreateRecordStoreTest, SavesOnceAtATimeAndHandsOverTheRecord) {
    CreateRecordStore store(*provider);
    Creation creation;
    QList<Client> delivered;
    QList<bool> saving;
    QObject::connect(&store, &CreateRecordStore::savingChanged, [&](bool isSaving) { saving.append(isSaving); });
    store.save<Client>(creation.call(), [&](const Client &client) { delivered.append(client); });
    // Uses the same creation as the first save, so a second start would show as calls == 2.
    store.save<Client>(creation.call(), [&](const Client &client) { delivered.append(client); });
    EXPECT_EQ(creation.calls, 1);
    EXPECT_TRUE(store.isSaving());
    creation.answer(acme);
    ASSERT_TRUE(spinUntil([&] { return !store.isSaving(); }));
    EXPECT_EQ(delivered, QList<Client>{acme});
    // One true and one false: the ignored second save adds no signal of its own.
    EXPECT_EQ(saving, (QList<bool>{true, false}));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// The service's refusal is said and another try may follow; any other failure is not said. Neither hands over
// a record.
TEST_F(CreateRecordStoreTest, AFailedSaveHandsOverNothingAndMayBeTriedAgain) {
    const struct {
        const char *name;
        Creation::Answer answer;
        qsizetype alertsShown;
    } rows[] = {
        {"refused", HourvaneError(HourvaneError::Kind::somethingWentWrong), 1},
        {"broken", std::runtime_error("no"), 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        alerts.alerts.clear();
        CreateRecordStore store(*provider);
        Creation creation;
        bool delivered = false;
        store.save<Client>(creation.call(), [&](const Client &) { delivered = true; });
        creation.answer(row.answer);
        ASSERT_TRUE(spinUntil([&] { return !store.isSaving(); }));
        EXPECT_FALSE(delivered);
        // Awaited rather than read at once, so an alert that arrives after the saving flag has
        // dropped still counts.
        EXPECT_TRUE(spinUntil([&] { return alerts.alerts.size() == row.alertsShown; }));
        // The retry runs on the same store, which shows that the failure released it. This call
        // makes a fresh promise, and the answer below fills that one.
        store.save<Client>(creation.call(), [&](const Client &) { delivered = true; });
        EXPECT_EQ(creation.calls, 2);
        creation.answer(acme);
        ASSERT_TRUE(spinUntil([&] { return delivered; }));
    }
}

// After a cancel, neither the record nor a refusal reaches anyone; a store that went reports nothing either.
TEST_F(CreateRecordStoreTest, ACancelledOrGoneSaveReportsNothing) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "created");
        alerts.alerts.clear();
        const Creation::Answer answer =
            refused ? Creation::Answer(HourvaneError(HourvaneError::Kind::somethingWentWrong)) : acme;
        bool delivered = false;
        Creation cancelledCreation;
        CreateRecordStore cancelled(*provider);
        cancelled.save<Client>(cancelledCreation.call(), [&](const Client &) { delivered = true; });
        cancelled.cancel();
        cancelledCreation.answer(answer);
        Creation goneCreation;
        auto gone = std::make_unique<CreateRecordStore>(*provider);
        gone->save<Client>(goneCreation.call(), [&](const Client &) { delivered = true; });
        // Destroys the store while its creation is still suspended; the answer then arrives with
        // no store left.
        gone.reset();
        goneCreation.answer(answer);
        // Silence is the expected result and gives no condition to wait for, so the loop turns for
        // a fixed time.
        spinFor(100);
        EXPECT_FALSE(delivered);
        EXPECT_TRUE(alerts.alerts.isEmpty());
    }
}

} // namespace
} // namespace hv::test
