/*
 * Exercises small helpers for lists, maps, JSON, optionals and rectangles by feeding fixed input
 * and comparing the result. Several of them answer with an empty optional where there is nothing
 * to give, such as an index outside the list, a body JSON cannot express or a condition that is
 * false.
 */
#include "ExtensionsAndHelpers/Extensions/Collection.h"
#include "ExtensionsAndHelpers/Extensions/Comparable.h"
#include "ExtensionsAndHelpers/Extensions/Dictionary.h"
#include "ExtensionsAndHelpers/Extensions/Optional.h"
#include "ExtensionsAndHelpers/Extensions/Rect.h"
#include "ExtensionsAndHelpers/URLQueryItem.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <limits>

TEST(Collection, SafeAccess) {
    const QList<int> list{10, 20, 30};
    EXPECT_EQ(hv::safeAt(list, -1), std::nullopt);
    EXPECT_EQ(hv::safeAt(list, 3), std::nullopt);
    EXPECT_EQ(hv::safeAt(QList<int>(), 0), std::nullopt);
    EXPECT_EQ(hv::safeAt(list, 0), 10);
    EXPECT_EQ(hv::safeAt(list, 2), 30);
    EXPECT_EQ(hv::safeAt(QStringList{"a"}, 0), QStringLiteral("a"));
}

TEST(Collection, RemovingDuplicatesKeepsFirstOccurrences) {
    EXPECT_EQ(hv::removingDuplicates(QList<int>{3, 1, 3, 2, 1}), (QList<int>{3, 1, 2}));
    EXPECT_EQ(hv::removingDuplicates(QStringList{"b", "a", "b"}), (QStringList{"b", "a"}));

    struct Item {
        QString id;
        QString name;
    };
    // Items count as duplicates by id alone, so "again" is dropped in favour of "first" although
    // the names differ; the survivors keep the order of the page.
    const QList<Item> page{{"1", "first"}, {"2", "second"}, {"1", "again"}, {"3", "third"}, {"2", "and again"}};
    QStringList names;
    for (const Item &item : hv::removingDuplicates(page, &Item::id)) {
        names.append(item.name);
    }
    EXPECT_EQ(names, (QStringList{"first", "second", "third"}));
}

TEST(Collection, Clamped) {
    EXPECT_EQ(hv::clamped(5, 0, 10), 5);
    EXPECT_EQ(hv::clamped(-3, 0, 10), 0);
    EXPECT_EQ(hv::clamped(12.5, 0.0, 10.0), 10.0);
}

TEST(Collection, RemovingNilValues) {
    const QMap<QString, std::optional<int>> numbers{{"a", 1}, {"b", std::nullopt}};
    EXPECT_EQ(hv::removingNilValues(numbers), (QMap<QString, int>{{"a", 1}}));

    const QMap<QString, std::optional<QJsonValue>> body{
        {"description", QJsonValue("x")}, {"projectId", std::nullopt}, {"taskId", QJsonValue(QJsonValue::Null)}};
    const QJsonObject object = hv::removingNilValues(body);
    EXPECT_EQ(object.keys(), (QStringList{"description", "taskId"})); // a JSON null is a value to send
}

TEST(Collection, JsonBodies) {
    EXPECT_EQ(hv::jsonData(QJsonObject()), QByteArray("{}"));
    EXPECT_EQ(hv::jsonData(QJsonObject{{"a", 1}, {"b", QJsonArray{true, "x"}}}),
              QByteArray(R"({"a":1,"b":[true,"x"]})"));
    EXPECT_EQ(hv::jsonData(QList<QJsonObject>{{{"n", 1}}, {}}), QByteArray(R"([{"n":1},{}])"));
    EXPECT_EQ(hv::jsonData(QList<QJsonObject>()), QByteArray("[]"));

    // A number JSON cannot hold is a body that must not go out as null.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bad number sits one object deep, so the search has to go through nested values; one such
    // number rejects the whole body.
    EXPECT_EQ(hv::jsonData(QJsonObject{{"a", QJsonObject{{"b", nan}}}}), std::nullopt);
    EXPECT_EQ(hv::jsonData(QList<QJsonObject>{{{"a", std::numeric_limits<double>::infinity()}}}), std::nullopt);
}

TEST(Collection, OptionalValuesAreMadeOnlyFromWhatIsThere) {
    int calls = 0;
    const auto item = [&](const QString &value) {
        ++calls;
        return hv::URLQueryItem{"name", value};
    };
    EXPECT_EQ(hv::unwrapping(std::optional<QString>(), item), std::nullopt);
    // The count proves that the function is not called at all for an empty optional, not merely
    // that its result is dropped.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(hv::unwrapping(std::optional<QString>("x"), item), (hv::URLQueryItem{"name", "x"}));
    EXPECT_EQ(calls, 1);

    const auto page = [&] {
        ++calls;
        return hv::URLQueryItem{"page", "2"};
    };
    EXPECT_EQ(hv::makeIf(false, page), std::nullopt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hv::makeIf(true, page), (hv::URLQueryItem{"page", "2"}));

    bool ran = false;
    EXPECT_FALSE(hv::actionIf(false, [&] { ran = true; }));
    // actionIf hands back the action without running it; the flag turns true only when the caller
    // invokes it.
    const auto action = hv::actionIf(true, [&] { ran = true; });
    ASSERT_TRUE(action);
    EXPECT_FALSE(ran);
    (*action)();
    EXPECT_TRUE(ran);
}

TEST(Collection, InsetMovesEachEdgeByTwiceItsInset) {
    // Left becomes 0 + 2 * 2 = 4 and top 0 + 2 * 1 = 2; the width shrinks by 2 * (2 + 4) to 88 and
    // the height by 2 * (1 + 3) to 42.
    const QRectF rect = hv::inset(QRectF(0, 0, 100, 50), QMarginsF(2, 1, 4, 3)); // left, top, right, bottom
    EXPECT_EQ(rect, QRectF(4, 2, 88, 42));
}
