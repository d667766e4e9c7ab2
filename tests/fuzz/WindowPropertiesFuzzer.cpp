// What other programs tell the front-window reader: their desktop entries and the icons of their windows.
#include "FuzzSupport.h"

#include "Platform/DesktopEntries.h"
#include "Platform/X11FrontWindowReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray input = hv::fuzz::bytes(data, size);

    const QStringList languages{QStringLiteral("de_AT"), QStringLiteral("de")};
    if (const auto entry = hv::DesktopEntry::parse(QStringLiteral("org.example.App"), input, languages)) {
        HV_FUZZ_EXPECT(!entry->name.isEmpty());
        HV_FUZZ_EXPECT(entry->id == QLatin1String("org.example.App"));
    }

    // An icon is one whole image of the value: its pixels never reach past the end.
    if (const auto icon = hv::X11FrontWindowReader::iconFromProperty(input)) {
        HV_FUZZ_EXPECT(!icon->isNull());
        HV_FUZZ_EXPECT_DETAIL(qint64(icon->width()) * icon->height() * 4 + 8 <= input.size(),
                              QStringLiteral("%1x%2").arg(icon->width()).arg(icon->height()));
    }
    return 0;
}
