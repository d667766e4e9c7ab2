// The addresses handed to the application as links: any text read as an address is either dropped or gives an
// invitation of a trusted host over https, whose code holds no "/" and which the path of the same parts gives
// again.
#include "FuzzSupport.h"

#include "Scenes/_Components/AppLink.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const QSet<QString> trusted{QStringLiteral("app.hourvane.com"), QStringLiteral("api.hourvane.com")};
    const QUrl url(hv::fuzz::text(data, size));
    const std::optional<hv::AppLink> link = hv::AppLink::fromUrl(url, trusted);
    if (!link) {
        return 0;
    }
    HV_FUZZ_EXPECT(url.scheme() == QLatin1String("https"));
    HV_FUZZ_EXPECT(trusted.contains(url.host().toLower()));
    HV_FUZZ_EXPECT(link->baseUrl == QStringLiteral("https://") + url.host());
    HV_FUZZ_EXPECT(!link->code.contains(QLatin1Char('/')));
    const QStringList path{QString(), QStringLiteral("invitation"), link->code, QStringLiteral("join-workspace")};
    HV_FUZZ_EXPECT(hv::AppLink::fromPathComponents(path, link->baseUrl) == link);
    return 0;
}
