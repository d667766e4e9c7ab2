/*
 * Checks the store's query side from small parts up to real SQL. Two groups of plain tests cover
 * turning text lists into stored data and back, and the folding that makes a search ignore case
 * and accents. The remaining tests run against a database seeded with four tags: a condition goes
 * through a fetch sorted by id, and the ids that come back are compared with a fixed list. The
 * seed must exist before a condition runs, and several expectations depend on its exact names,
 * workspaces and row count.
 */
#include "Storage/SearchFolding.h"
#include "Storage/StringArrayTransformer.h"
#include "StoreTestSupport.h"

using namespace hv;
using namespace hv::test;

TEST(StringArrayTransformer, KeepsListsOfTextsAndNothingElse) {
    const StringArrayTransformer &transformer = StringArrayTransformer::shared();
    for (const QStringList &list : {QStringList{}, QStringList{QStringLiteral("a")},
                                    QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("\"é\"")}}) {
        EXPECT_EQ(transformer.reverseTransformedValue(transformer.transformedValue(list)), list);
    }
    // Data that is not a JSON array made up of texts gives no list at all. The first case shows
    // that one number among the texts rejects the whole array instead of being dropped from it.
    for (const char *data : {R"(["a", 1])", R"({"a": "b"})", R"("a")", "not json", ""}) {
        EXPECT_EQ(transformer.reverseTransformedValue(data), std::nullopt) << data;
    }
}

TEST(StringArrayTransformer, IsFoundByItsNameOnceRegistered) {
    EXPECT_EQ(StringArrayTransformer::forName(QStringLiteral("Other")), nullptr);
    StringArrayTransformer::registerTransformer();
    EXPECT_EQ(StringArrayTransformer::forName(QStringLiteral("StringArrayTransformer")),
              &StringArrayTransformer::shared());
}

TEST(SearchFolding, IgnoresCaseAndAccents) {
    EXPECT_EQ(foldedForSearch(QStringLiteral("ÉCOLE Ñandú")), QStringLiteral("ecole nandu"));
    // One letter may fold to two: ß has to end up like SS, so folding can change a text's length.
    EXPECT_EQ(foldedForSearch(QStringLiteral("Straße")), foldedForSearch(QStringLiteral("STRASSE")));
    // Decomposed input folds like composed input.
    EXPECT_EQ(foldedForSearch(QStringLiteral("e\u0301")), foldedForSearch(QStringLiteral("É")));
    // Wildcard characters pass through folding untouched, so taking them literally is the job of
    // the contains condition, tested further down.
    EXPECT_EQ(foldedForSearch(QStringLiteral("50% _x_")), QStringLiteral("50% _x_"));
}

// The builders on real rows: each case selects the tags by a condition and lists the ids it gives.
class PredicateTest : public StoreTest {
protected:
    // The base SetUp has to run first because it creates the store. The names serve the searches
    // below: t1 has an accent, t2 holds both LIKE wildcards, and t3 alone is archived and in w2.
    void SetUp() override {
        StoreTest::SetUp();
        store->add(tag("t1", "Réunion"));
        store->add(tag("t2", "100% done_now"));
        store->add(tag("t3", "plain", "w2", true));
        exec(QStringLiteral("INSERT INTO CDTag (id) VALUES ('t4')")); // no name, no workspace
    }
    // Sorting by id keeps the expected lists independent of the order SQLite returns rows in. A
    // failed read yields "<failed>", so it cannot pass for a condition that matches nothing.
    QStringList ids(const Predicate &predicate) {
        FetchRequest<CDTag> request;
        request.predicate = predicate;
        request.sortDescriptors = {SortDescriptor::ascending(&CDTag::id)};
        return store->get(request, [](const CDTag &row) { return row.id; }).value_or(QStringList{"<failed>"});
    }
};

TEST_F(PredicateTest, ComparisonsFollowTheStoresRulesForMissingValues) {
    using Op = Predicate::Operator;
    EXPECT_EQ(ids(Predicate::keyPath(&CDTag::name, Op::equalTo, std::nullopt)), QStringList{"t4"});
    EXPECT_EQ(ids(Predicate::keyPath(&CDTag::name, Op::notEqualTo, std::nullopt)), (QStringList{"t1", "t2", "t3"}));
    // Rows without a value differ from every text.
    EXPECT_EQ(ids(Predicate::keyPath(&CDTag::workspaceId, Op::notEqualTo, QStringLiteral("w1"))),
              (QStringList{"t3", "t4"}));
    EXPECT_EQ(ids(Predicate::keyPathEquals(&CDTag::archived, true)), QStringList{"t3"});
    // In plain SQL a comparison with NULL stays NULL when negated, which would drop t4. The
    // negation here must keep it, since a tag without a name does not contain "done".
    EXPECT_EQ(ids(Predicate::not_(Predicate::keyPath(&CDTag::name, Op::contains, QStringLiteral("done")))),
              (QStringList{"t1", "t3", "t4"}));
}

TEST_F(PredicateTest, MembershipAndCompounds) {
    EXPECT_EQ(ids(Predicate::keyPathIn(&CDTag::id, {QStringLiteral("t3"), QStringLiteral("t1"), QStringLiteral("x")})),
              (QStringList{"t1", "t3"}));
    // Empty lists have fixed meanings: membership in nothing and an empty "or" select no row,
    // while an empty "and" selects all four.
    EXPECT_EQ(ids(Predicate::keyPathIn(&CDTag::id, {})), QStringList{});
    EXPECT_EQ(ids(Predicate::and_({})).size(), 4);
    EXPECT_EQ(ids(Predicate::or_({})), QStringList{});
    EXPECT_EQ(ids(Predicate::or_({Predicate::keyPathEquals(&CDTag::archived, true),
                                  Predicate::keyPath(&CDTag::id, Predicate::Operator::equalTo, QStringLiteral("t1"))})),
              (QStringList{"t1", "t3"}));
}

TEST_F(PredicateTest, ContainsIgnoresCaseAndAccentsAndTakesWildcardsLiterally) {
    const struct {
        const char *search;
        QStringList found;
    } cases[] = {
        {"reu", {"t1"}},  {"RÉUNION", {"t1"}}, {"%", {"t2"}}, {"_", {"t2"}},
        {"0% d", {"t2"}}, {"d_ne", {}},        {"%done", {}}, {"", {}},
    };
    // "0% d" is found inside "100% done_now" as plain characters. As wildcards, "d_ne" would match
    // "done" and "%done" would match t2 as well, so their empty results prove the escaping. An
    // empty search finds nothing, not everything.
    for (const auto &c : cases) {
        EXPECT_EQ(ids(Predicate::keyPathContains(&CDTag::name, QString::fromUtf8(c.search))), c.found) << c.search;
    }
}

TEST_F(PredicateTest, CountsRowsOnTheFarSideOfARelationship) {
    TimeEntry e = hv::test::entry("e1", hv::test::at("2024-03-01T09:00:00Z"), std::nullopt);
    e.tags = {tag("t2", "100% done_now")};
    ASSERT_TRUE(store->add(e));
    EXPECT_EQ(ids(Predicate::count(CDTag::timeEntries, Predicate::Operator::greaterThan, 0)), QStringList{"t2"});
    // Tags without entries must count as zero instead of falling out of the result, as they would
    // with an inner join.
    EXPECT_EQ(ids(Predicate::count(CDTag::timeEntries, Predicate::Operator::equalTo, 0)),
              (QStringList{"t1", "t3", "t4"}));
    EXPECT_EQ(ids(Predicate::count(CDTag::timeEntries, Predicate::Operator::equalTo, 1)), QStringList{"t2"});
}

TEST_F(PredicateTest, BatchUpdateChangesExactlyItsAttributesOfTheSelectedRows) {
    auto request = BatchUpdateRequest::forEntity<CDTag>(
        {{&CDTag::name, QStringLiteral("Ärger")}, {&CDTag::offlineStatus, QStringLiteral("UPDATE")}});
    request.predicate = Predicate::keyPathIn(&CDTag::id, {QStringLiteral("t1"), QStringLiteral("t3")});
    ASSERT_TRUE(store->execute(request));
    // The unaccented search finds the new name, so a batch update must keep whatever the contains
    // condition reads in step with the name.
    EXPECT_EQ(ids(Predicate::keyPathContains(&CDTag::name, QStringLiteral("arger"))), (QStringList{"t1", "t3"}));
    EXPECT_EQ(offlineStatusOf("CDTag", QStringLiteral("t1")), "UPDATE");
    EXPECT_EQ(offlineStatusOf("CDTag", QStringLiteral("t2")), "");
    EXPECT_EQ(scalar(QStringLiteral("SELECT workspaceId FROM CDTag WHERE id = 't3'")).toString(), "w2");
}

TEST_F(PredicateTest, OutsideTextNeverBecomesSql) {
    const QString hostile = QStringLiteral("x'); DROP TABLE CDTag; --");
    // An empty list, not "<failed>", shows that the statement still ran with the quote and
    // semicolon inside the value.
    EXPECT_EQ(ids(Predicate::keyPath(&CDTag::name, Predicate::Operator::equalTo, hostile)), QStringList{});
    EXPECT_EQ(ids(Predicate::keyPathContains(&CDTag::name, hostile)), QStringList{});
    EXPECT_EQ(ids(Predicate::keyPathIn(&CDTag::id, {hostile})), QStringList{});
    EXPECT_EQ(rowCount("CDTag"), 4);
}
