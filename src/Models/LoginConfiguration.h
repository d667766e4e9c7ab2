#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <variant>

namespace hv {

// One way of signing in that the service offers for a front end, with its settings.
class LoginConfiguration {
public:
    struct OAuth {
        bool active = false;
        std::optional<QString> url{};
        std::optional<QString> logoutUrl{};
        std::optional<QString> logoUrl{};
        bool forceSSO = false;

        friend bool operator==(const OAuth &, const OAuth &) = default;
    };

    struct SAML2 {
        bool active = false;
        std::optional<QString> loginUrl;
        std::optional<QString> logoutUrl;
        std::optional<QString> samlRequest;
        std::optional<QString> logoUrl;

        friend bool operator==(const SAML2 &, const SAML2 &) = default;
    };

    // The name of a method in the login settings' preference list.
    enum class Identifier { native, oAuth2, saml2, google, microsoft, apple };

    enum class Kind { oAuth, saml, google, microsoft, apple, native };

    static LoginConfiguration oAuth(OAuth settings) { return {Kind::oAuth, std::move(settings)}; }
    static LoginConfiguration saml(SAML2 settings) { return {Kind::saml, std::move(settings)}; }
    static LoginConfiguration google(OAuth settings) { return {Kind::google, std::move(settings)}; }
    static LoginConfiguration microsoft(OAuth settings) { return {Kind::microsoft, std::move(settings)}; }
    static LoginConfiguration apple(OAuth settings) { return {Kind::apple, std::move(settings)}; }
    static LoginConfiguration native() { return {Kind::native, std::monostate()}; }

    Kind kind() const { return m_kind; }
    // The OAuth settings of the company, Google, Microsoft and Apple methods; nothing for the others.
    const OAuth *oAuthSettings() const { return std::get_if<OAuth>(&m_settings); }
    const SAML2 *samlSettings() const { return std::get_if<SAML2>(&m_settings); }

    // One name of the preference list; a JSON value that is not a text throws the decoding error.
    static Identifier identifierFromJson(const QJsonValue &value);

    // The identity of the method's entry on the sign-in screen.
    Identifier identifier() const;
    std::optional<QString> logoUrl() const;

    friend bool operator==(const LoginConfiguration &, const LoginConfiguration &) = default;

private:
    using Settings = std::variant<std::monostate, OAuth, SAML2>;
    LoginConfiguration(Kind kind, Settings settings) : m_kind(kind), m_settings(std::move(settings)) {}

    Kind m_kind;
    Settings m_settings;
};

// A name the client does not know reads as the sign-in by e-mail code.
template <> struct RawValues<LoginConfiguration::Identifier> {
    using I = LoginConfiguration::Identifier;
    static constexpr std::array cases{std::pair{I::native, "NATIVE_LOGIN"},
                                      std::pair{I::oAuth2, "OAUTH2"},
                                      std::pair{I::saml2, "SAML2"},
                                      std::pair{I::google, "google_not_confirmed"},
                                      std::pair{I::microsoft, "microsoft_not_confirmed"},
                                      std::pair{I::apple, "apple_not_confirmed"}};
    static constexpr I defaultCase = I::native;
};

} // namespace hv
