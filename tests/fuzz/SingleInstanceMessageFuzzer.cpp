// What a second start of the program (or any process of the same user) writes to the single-instance channel:
// a line is either refused or gives arguments, which written as a message read back the same. (A text with a
// lone surrogate, which JSON escapes can spell but no command line holds, has no UTF-8 form to read back.)
#include "FuzzSupport.h"

#include "Platform/SingleInstanceChannel.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray line = hv::fuzz::bytes(data, size);
    const std::optional<QStringList> arguments = hv::SingleInstanceChannel::readMessage(line);
    if (!arguments || !std::all_of(arguments->cbegin(), arguments->cend(),
                                   [](const QString &argument) { return argument.isValidUtf16(); })) {
        return 0;
    }
    const QByteArray written = hv::SingleInstanceChannel::message(*arguments);
    HV_FUZZ_EXPECT(written.endsWith('\n') && written.count('\n') == 1);
    HV_FUZZ_EXPECT_DETAIL(hv::SingleInstanceChannel::readMessage(written) == arguments, QString::fromUtf8(written));
    return 0;
}
