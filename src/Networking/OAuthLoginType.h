#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <array>
#include <utility>

namespace hv {

// The kind of a single sign-on whose code the service exchanges: the company's OAuth2, Google, Microsoft or
// Apple. The sign-in service names it when it asks for the exchange.
enum class OAuthLoginType { google, microsoft, apple, oAuth2 };

template <> struct RawValues<OAuthLoginType> {
    static constexpr std::array cases{
        std::pair{OAuthLoginType::google, "GOOGLE"}, std::pair{OAuthLoginType::microsoft, "MICROSOFT"},
        std::pair{OAuthLoginType::apple, "APPLE"}, std::pair{OAuthLoginType::oAuth2, "OAUTH2"}};
};

} // namespace hv
