// The sign-in callbacks that a browser, a page or another program hands the application: the OAuth callback
// with its state and code, the final redirect of a company sign-in, and the captcha page's answer. An OAuth
// callback belongs to the attempt only when it carries the attempt's state; a captcha answer sends the page's
// token as it came.
#include "FuzzSupport.h"

#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Models/Captcha.h"
#include "Scenes/Auth/OAuthService.h"
#include "Scenes/Auth/QueryItems.h"
#include "Scenes/Auth/SamlService.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const hv::fuzz::Settled settled;
    static const QString state = QStringLiteral("Jq7vN2kR9xWbT4mC8pLz0sYd6hFgA3uE5oVi");
    const QString text = hv::fuzz::text(data, size);
    const QUrl callback(text);

    if (hv::OAuthService::belongsTo(callback, state)) {
        const std::optional<QString> named = hv::firstQueryItemValue(callback, QStringLiteral("state"));
        HV_FUZZ_EXPECT_DETAIL(named && (*named == state || *named == hv::base64Encoded(state)), text);
    }
    (void)hv::OAuthService::code(callback);

    (void)hv::SamlService::readRedirect(text);

    if (const std::optional<QString> token = hv::firstQueryItemValue(callback, QStringLiteral("token"))) {
        for (const auto version : {hv::Captcha::Version::turnstile, hv::Captcha::Version::enterprise}) {
            const std::optional<hv::Captcha> answer = hv::Captcha::answer(version, *token);
            HV_FUZZ_EXPECT(answer && answer->parameters().value(QStringLiteral("response")) == *token);
        }
        (void)hv::Captcha::answer(hv::Captcha::Version::dev, *token);
    }
    return 0;
}
