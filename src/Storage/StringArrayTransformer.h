#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace hv {

// The coding of the store's text-list attributes. What it reads back is only ever a list of texts: stored data
// of any other shape reads as nothing, so a damaged or foreign value can never turn into something else.
class StringArrayTransformer {
public:
    static constexpr const char *name = "StringArrayTransformer";

    // A JSON array of the texts, in their order.
    QByteArray transformedValue(const QStringList &value) const;
    // The texts of a JSON array that holds only texts; nothing for any other data.
    std::optional<QStringList> reverseTransformedValue(const QByteArray &data) const;

    // Makes the one transformer of the process known under its name; called once when the application starts,
    // before a store opens. ("register" is a C++ keyword.)
    static void registerTransformer();
    // The transformer registered under the name, or none.
    static const StringArrayTransformer *forName(const QString &name);
    // The one instance, whether or not it was registered.
    static const StringArrayTransformer &shared();
};

} // namespace hv
