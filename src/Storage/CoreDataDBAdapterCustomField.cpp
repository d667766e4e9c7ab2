#include "Storage/CoreDataDBAdapter.h"
#include "Storage/EntityConversions.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace hv {

namespace {

std::optional<CustomField> toCustomField(const CDCustomField &row) {
    return customFieldFromEntity(row);
}

QList<CustomField> customFieldsWhere(CoreDataDBAdapter &adapter, const Predicate &predicate) {
    FetchRequest<CDCustomField> request;
    request.predicate = predicate;
    request.sortDescriptors = {SortDescriptor::ascending(&CDCustomField::name),
                               SortDescriptor::byObjectID<CDCustomField>(true)};
    return adapter.get(request, toCustomField).value_or(QList<CustomField>());
}

Predicate ofWorkspace(const QString &workspaceId) {
    return Predicate::keyPath(&CDCustomField::workspaceId, Predicate::Operator::equalTo, workspaceId);
}

QByteArray projectDefaultValuesStruct(const QList<CustomFieldProjectDefaultValue> &values) {
    QJsonArray array;
    for (const CustomFieldProjectDefaultValue &value : values) {
        array.append(value.toJson());
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

bool CoreDataDBAdapter::add(const CustomField &customField) {
    return write([&](StoreContext &context) {
        using F = CDCustomField;
        RowValues<F> values;
        values.set(&F::id, customField.id)
            .set(&F::workspaceId, customField.workspaceId)
            .set(&F::name, customField.name)
            .set(&F::cfDescription, customField.description)
            .set(&F::cfType, rawValue(customField.type))
            .set(&F::placeholder, customField.placeholder)
            .set(&F::allowedValues, customField.allowedValues)
            .set(&F::onlyAdminCanEdit, customField.onlyAdminCanEdit)
            .set(&F::isRequired, customField.isRequired)
            .set(&F::status, rawValue(customField.status))
            .set(&F::workspaceDefaultValueStruct,
                 QJsonDocument(customField.workspaceDefaultValue.toJson()).toJson(QJsonDocument::Compact))
            .set(&F::projectDefaultValuesStruct, projectDefaultValuesStruct(customField.projectDefaultValues));
        context.upsert(values);
    });
}

QList<CustomField> CoreDataDBAdapter::getCustomFields(const QString &workspaceId) {
    return customFieldsWhere(*this, ofWorkspace(workspaceId));
}

QList<CustomField> CoreDataDBAdapter::getRequiredCustomFields(const QString &workspaceId) {
    return customFieldsWhere(
        *this, Predicate::and_({ofWorkspace(workspaceId), Predicate::keyPathEquals(&CDCustomField::isRequired, true)}));
}

bool CoreDataDBAdapter::deleteCustomFields(const QString &workspaceId) {
    FetchRequest<CDCustomField> request;
    request.predicate = ofWorkspace(workspaceId);
    return delete_(request);
}

bool CoreDataDBAdapter::deleteAllCustomFields() {
    return delete_(FetchRequest<CDCustomField>());
}

} // namespace hv
