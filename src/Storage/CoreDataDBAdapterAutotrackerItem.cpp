#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "Storage/AutotrackerEntityConversions.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

namespace {

using A = CDAutotrackerItem;

std::optional<AutotrackerItem> toAutotrackerItem(const A &row) {
    return autotrackerItemFromEntity(row);
}

// Nothing when the day's bounds cannot be formed: such a day holds no items.
std::optional<Predicate> autotrackerDayPredicate(const QDateTime &day) {
    const auto start = startOfDay(day);
    const auto end = endOfDay(day);
    if (!start || !end) {
        return std::nullopt;
    }
    return Predicate::and_({Predicate::keyPath(&A::timeStarted, Predicate::Operator::greaterThanOrEqualTo, *start),
                            Predicate::keyPath(&A::timeEnded, Predicate::Operator::lessThanOrEqualTo, *end)});
}

Predicate autotrackerSearchPredicate(const QString &searchText) {
    if (searchText.isEmpty()) {
        return Predicate::and_({});
    }
    return Predicate::or_({Predicate::keyPathContains(&A::name, searchText),
                           Predicate::keyPathContains(&A::itemDescription, searchText),
                           Predicate::keyPathContains(&A::itemURL, searchText)});
}

} // namespace

bool CoreDataDBAdapter::add(const AutotrackerItem &autotrackerItem) {
    return write([&](StoreContext &context) {
        RowValues<A> values;
        values.set(&A::id, autotrackerItem.itemId)
            .set(&A::itemNo, autotrackerItem.itemNo)
            .set(&A::iconId, autotrackerItem.iconId)
            .set(&A::name, autotrackerItem.name)
            .set(&A::itemDescription, autotrackerItem.itemDescription)
            .set(&A::itemURL, autotrackerItem.itemURL)
            .set(&A::timeStarted, autotrackerItem.timeStarted)
            .set(&A::timeEnded, autotrackerItem.timeEnded)
            .set(&A::timeEntryAdded, autotrackerItem.timeEntryAdded)
            .set(&A::color, autotrackerItem.color)
            .set(&A::idleTime, autotrackerItem.idleTime)
            .set(&A::iconData, autotrackerIconData(autotrackerItem));
        context.upsert(values);
    });
}

std::optional<AutotrackerItem> CoreDataDBAdapter::getLastAutotrackerItem(const QDateTime &day) {
    const auto ofDay = autotrackerDayPredicate(day);
    if (!ofDay) {
        return std::nullopt;
    }
    FetchRequest<A> request;
    request.predicate = ofDay;
    request.sortDescriptors = {SortDescriptor::descending(&A::timeStarted), SortDescriptor::byObjectID<A>(false)};
    request.fetchLimit = 1;
    const auto items = get(request, toAutotrackerItem);
    return items && !items->isEmpty() ? std::optional(items->first()) : std::nullopt;
}

QList<AutotrackerItem> CoreDataDBAdapter::getAutotrackerItems(const QDateTime &day, const QString &searchText,
                                                              bool excludingAdded) {
    const auto ofDay = autotrackerDayPredicate(day);
    if (!ofDay) {
        return {};
    }
    QList<Predicate> conditions{autotrackerSearchPredicate(searchText), *ofDay};
    if (excludingAdded) {
        conditions.append(Predicate::keyPathEquals(&A::timeEntryAdded, false));
    }
    FetchRequest<A> request;
    request.predicate = Predicate::and_(conditions);
    request.sortDescriptors = {SortDescriptor::ascending(&A::timeStarted), SortDescriptor::byObjectID<A>(true)};
    return get(request, toAutotrackerItem).value_or(QList<AutotrackerItem>());
}

QList<AutotrackerItem> CoreDataDBAdapter::getAutotrackerItems(const QDateTime &since) {
    FetchRequest<A> request;
    request.predicate = Predicate::keyPath(&A::timeStarted, Predicate::Operator::greaterThanOrEqualTo, since);
    request.sortDescriptors = {SortDescriptor::ascending(&A::itemNo), SortDescriptor::byObjectID<A>(true)};
    return get(request, toAutotrackerItem).value_or(QList<AutotrackerItem>());
}

void CoreDataDBAdapter::deleteAutotrackerItems(const QDateTime &before) {
    FetchRequest<A> request;
    request.predicate = Predicate::keyPath(&A::timeStarted, Predicate::Operator::lessThan, before);
    delete_(request);
}

bool CoreDataDBAdapter::deleteAutotrackerItems(const QStringList &ids) {
    FetchRequest<A> request;
    request.predicate = Predicate::keyPathIn(&A::id, ids);
    return delete_(request);
}

bool CoreDataDBAdapter::deleteAllAutotrackerItems() {
    return delete_(FetchRequest<A>());
}

} // namespace hv
