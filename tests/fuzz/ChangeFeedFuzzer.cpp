// The change feed's text messages and the payload of a workspace locked for transfer. The client never sends
// these records, so they have no written form to round-trip.
#include "FuzzSupport.h"

#include "ExtensionsAndHelpers/RawValue.h"
#include "Networking/WebSocketMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString text = hv::fuzz::text(data, size);
    if (const auto item = hv::WebSocketItem::decode(text)) {
        HV_FUZZ_EXPECT(hv::enumFromRaw<hv::WebSocketMessage>(hv::rawValue(item->message)) == item->message);
        (void)hv::reaction(item->message);
        if (item->payload) {
            (void)hv::WorkspaceLockedPayload::decode(*item->payload);
        }
    }
    // The payload arrives as text inside the message, so it meets anything the message can carry.
    (void)hv::WorkspaceLockedPayload::decode(text);
    return 0;
}
