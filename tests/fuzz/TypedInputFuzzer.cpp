// What users type for durations and times of day. The first byte picks the time format; the rest is the text.
// Neither reader round-trips by design: a duration or a time is shown in other forms than the ones typed.
#include "FuzzSupport.h"

#include "ExtensionsAndHelpers/Calendar.h"
#include "ExtensionsAndHelpers/Extensions/Locale.h"
#include "Models/DurationInput.h"
#include "Models/TimeFormatInput.h"
#include "Models/TypedInput.h"

#include <cmath>

namespace {

void checkPieces(const QString &text) {
    using namespace hv::typedInput;
    const QString trimmed = trimmingBlanks(text);
    HV_FUZZ_EXPECT(trimmingBlanks(trimmed) == trimmed);
    for (const QString &piece : splitDroppingEmpty(text, u':')) {
        HV_FUZZ_EXPECT(!piece.isEmpty() && !piece.contains(u':'));
    }
    if (const auto integer = readInteger(text)) {
        HV_FUZZ_EXPECT(readInteger(QString::number(*integer)) == integer);
    }
    if (const auto decimal = readDecimal(text)) {
        HV_FUZZ_EXPECT(std::isfinite(*decimal) && *decimal >= 0);
    }
}

void checkDuration(const QString &text) {
    if (const auto seconds = hv::parseDuration(text)) {
        HV_FUZZ_EXPECT_DETAIL(std::isfinite(*seconds) && *seconds >= 0, QString::number(*seconds));
    }
}

void checkTime(hv::TimeFormat format, const QString &text) {
    static const hv::Calendar calendar(icu::Locale("en_US"), QTimeZone("Europe/Berlin"));
    if (const auto time = hv::parseTime(format, text, QTimeZone("America/New_York"), calendar)) {
        HV_FUZZ_EXPECT(time->isValid());
    }
    // The pieces of a time as a field hands them over: hours, minutes and seconds between colons.
    const QStringList pieces = text.split(u':');
    const QDateTime start = QDateTime(QDate(2024, 3, 31), QTime(1, 30), QTimeZone("Europe/Berlin"));
    HV_FUZZ_EXPECT(
        hv::formatTime(start, pieces.value(0), pieces.value(1), pieces.value(2, QStringLiteral("00")), calendar)
            .isValid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const hv::fuzz::Settled settled;
    if (size == 0) {
        return 0;
    }
    const auto format = data[0] % 2 == 0 ? hv::TimeFormat::hour12 : hv::TimeFormat::hour24;
    const QString text = hv::fuzz::text(data + 1, size - 1);
    checkPieces(text);
    checkDuration(text);
    checkTime(format, text);
    return 0;
}
