// The colour texts of the service's projects and of stored tracked items: any text reads as a colour.
#include "FuzzSupport.h"

#include "ExtensionsAndHelpers/ColorHex.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Models/Project.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString hex = hv::fuzz::text(data, size);

    const QColor color = hv::colorFromHex(hex);
    HV_FUZZ_EXPECT(color.isValid());
    // The written form reads back as the same colour, and is written again the same way.
    const QString written = hv::hexString(color);
    HV_FUZZ_EXPECT_DETAIL(hv::colorFromHex(written) == color, written);
    HV_FUZZ_EXPECT(hv::hexString(hv::colorFromHex(written)) == written);

    if (const auto named = hv::enumFromRaw<hv::ColorHex>(hex)) {
        HV_FUZZ_EXPECT(hv::rawValue(*named) == hex);
        HV_FUZZ_EXPECT(hv::hexString(hv::colorFromHex(hex)) == hex);
    }
    HV_FUZZ_EXPECT(hv::Project::badgeColorForHex(hex).isValid());
    return 0;
}
