/*
 * Maps a sign-in method to its preference-list identifier and its logo, and reads such identifiers
 * from JSON, with unknown names becoming native.
 */
#include "Models/LoginConfiguration.h"

#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

LoginConfiguration::Identifier LoginConfiguration::identifierFromJson(const QJsonValue &value) {
    return fromRaw<Identifier>(JsonReader::stringValue(value, QStringLiteral("identifier")));
}

LoginConfiguration::Identifier LoginConfiguration::identifier() const {
    switch (m_kind) {
    case Kind::oAuth:
        return Identifier::oAuth2;
    case Kind::saml:
        return Identifier::saml2;
    case Kind::google:
        return Identifier::google;
    case Kind::microsoft:
        return Identifier::microsoft;
    case Kind::apple:
        return Identifier::apple;
    case Kind::native:
        // Native shares the return below, which also gives every path out of the switch a value.
        break;
    }
    return Identifier::native;
}

std::optional<QString> LoginConfiguration::logoUrl() const {
    // The variant decides, not the kind, so Google, Microsoft and Apple answer here too; native
    // has no settings.
    if (const OAuth *settings = oAuthSettings()) {
        return settings->logoUrl;
    }
    if (const SAML2 *settings = samlSettings()) {
        return settings->logoUrl;
    }
    return std::nullopt;
}

} // namespace hv
