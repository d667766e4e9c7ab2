// The addresses handed to the application as links: any text read as an address is either dropped or gives an
// invitation over https of a trusted origin (scheme, host and port), whose code the service can take and which
// the path of the same parts gives again.
#include "FuzzSupport.h"

#include "Networking/NetworkManager.h"
#include "Scenes/_Components/AppLink.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const hv::fuzz::Settled settled;
    static const QSet<QString> trusted{QStringLiteral("https://app.hourvane.com"),
                                       QStringLiteral("https://api.hourvane.com:8443")};
    const QUrl url(hv::fuzz::text(data, size));
    const std::optional<hv::AppLink> link = hv::AppLink::fromUrl(url, trusted);
    if (!link) {
        return 0;
    }
    const QUrl base(link->baseUrl);
    HV_FUZZ_EXPECT(url.scheme() == QLatin1String("https"));
    HV_FUZZ_EXPECT(trusted.contains(link->baseUrl));
    HV_FUZZ_EXPECT(base.host() == url.host().toLower());
    HV_FUZZ_EXPECT(base.port(443) == url.port(443));
    HV_FUZZ_EXPECT(hv::NetworkManager::isValidInvitationId(link->code));
    const QStringList path{QString(), QStringLiteral("invitation"), link->code, QStringLiteral("join-workspace")};
    HV_FUZZ_EXPECT(hv::AppLink::fromPathComponents(path, link->baseUrl) == link);
    return 0;
}
