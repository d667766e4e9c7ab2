// The records read back from the local store: the texts and data of a row, as a damaged or foreign database
// may hold them. The first byte picks the row; its attributes are drawn from the rest.
#include "FuzzSupport.h"

#include "Storage/AutotrackerEntityConversions.h"
#include "Storage/EntityConversions.h"
#include "Storage/StringArrayTransformer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>

namespace {

using Row = void (*)(FuzzedDataProvider &input);

// A first bool decides between no value, as for a NULL column, and a text. The bool reads false
// once the input has run out, so every attribute drawn after that is absent and a short input
// still fills a whole row.
std::optional<QString> text(FuzzedDataProvider &input) {
    if (!input.ConsumeBool()) {
        return std::nullopt;
    }
    const std::string bytes = input.ConsumeRandomLengthString(200);
    // The length is passed on, so a zero byte inside the text doesn't cut it short; bytes that
    // aren't UTF-8 become replacement characters.
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// Drawn like a text but kept as raw bytes, and longer, as encoded lists and icons need more room.
std::optional<QByteArray> data(FuzzedDataProvider &input) {
    if (!input.ConsumeBool()) {
        return std::nullopt;
    }
    const std::string bytes = input.ConsumeRandomLengthString(4000);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Three cases differ here: no list, an empty list and a list of up to eight texts. An element
// drawn as absent goes in as a null string, so the list keeps the length drawn.
std::optional<QStringList> texts(FuzzedDataProvider &input) {
    if (!input.ConsumeBool()) {
        return std::nullopt;
    }
    QStringList result;
    for (int count = input.ConsumeIntegralInRange(0, 8); count > 0; --count) {
        result.append(text(input).value_or(QString()));
    }
    return result;
}

// A text-list attribute goes through the store's transformer: what it gives back, it writes the same way.
void textList(FuzzedDataProvider &input) {
    const auto stored = data(input).value_or(QByteArray());
    const hv::StringArrayTransformer &transformer = hv::StringArrayTransformer::shared();
    // Refused bytes end the case. Otherwise the lists are compared and not the bytes, since the
    // stored bytes may spell the same list in another way than the transformer does. A second read
    // that is refused fails the check too.
    if (const auto values = transformer.reverseTransformedValue(stored)) {
        HV_FUZZ_EXPECT(transformer.reverseTransformedValue(transformer.transformedValue(*values)) == values);
    }
}

// The entry's custom-field values read back as they were written.
void timeEntry(FuzzedDataProvider &input) {
    hv::CDTimeEntry row;
    row.customFieldsStruct = data(input);
    row.type = text(input);
    row.timeZone = text(input);
    row.offlineStatus = text(input);
    row.entryDescription = text(input);
    row.tagIds = texts(input);
    // The row gets a task in every case, because the check of the estimate below reads through
    // entry.task without testing it.
    hv::CDTask task;
    task.estimate = text(input);
    task.status = text(input);
    row.task = task;
    const hv::TimeEntry entry = hv::timeEntryFromEntity(row);
    HV_FUZZ_EXPECT(entry.timeZone.isValid());
    HV_FUZZ_EXPECT(std::isfinite(entry.task->estimateInHours));
    // The round trip starts from the values already read, not from the row's bytes: damaged bytes
    // need not come back, but what was made of them must.
    HV_FUZZ_EXPECT(hv::customFields(hv::customFieldsStruct(entry.customFields)) == entry.customFields);
}

void project(FuzzedDataProvider &input) {
    hv::CDProject row;
    row.color = text(input);
    row.estimateEstimate = text(input);
    row.estimateType = text(input);
    row.offlineStatus = text(input);
    row.workspaceId = text(input);
    (void)hv::projectFromEntity(row);
}

void customField(FuzzedDataProvider &input) {
    hv::CDCustomField row;
    row.cfType = text(input);
    row.status = text(input);
    row.allowedValues = texts(input);
    row.workspaceDefaultValueStruct = data(input);
    row.projectDefaultValuesStruct = data(input);
    (void)hv::customFieldFromEntity(row);
}

void screenshot(FuzzedDataProvider &input) {
    hv::CDScreenshot row;
    row.absoluteUrl = text(input);
    // The remainder keeps its sign and stays below 10^14 milliseconds either way, so the dates
    // reach about 3,169 years before and after 1970.
    row.dateCreated = QDateTime::fromMSecsSinceEpoch(input.ConsumeIntegral<qint64>() % 100'000'000'000'000, Qt::UTC);
    // A row may be refused; only one that converts has to have a valid address.
    if (const auto screenshot = hv::screenshotFromEntity(row)) {
        HV_FUZZ_EXPECT(screenshot->absoluteUrl.isValid());
    }
}

void user(FuzzedDataProvider &input) {
    hv::CDUser row;
    row.dateFormat = text(input);
    row.timeFormat = text(input);
    row.weekStartString = text(input);
    row.timeZone = text(input);
    row.profilePicture = text(input);
    row.defaultWorkspace = text(input);
    row.myStartOfDay = text(input);
    (void)hv::userFromEntity(row);
}

void workspace(FuzzedDataProvider &input) {
    hv::CDWorkspaceSettings settingsRow;
    settingsRow.lockTimeEntries = text(input);
    settingsRow.durationFormat = text(input);
    settingsRow.numberFormat = text(input);
    settingsRow.roundType = text(input);
    settingsRow.timeTrackingMode = text(input);
    settingsRow.timeViewMode = text(input);
    settingsRow.whoCanCreateTags = text(input);
    settingsRow.workingDays = texts(input);
    // Any finite double can come out, negative and huge ones included, but neither NaN nor
    // infinity.
    settingsRow.roundMinutes = input.ConsumeFloatingPoint<double>();
    // The settings are converted first because the workspace's conversion takes the finished
    // settings as its second argument.
    const hv::WorkspaceSettings settings = hv::workspaceSettingsFromEntity(settingsRow);
    hv::CDWorkspace row;
    row.features = texts(input);
    row.featureSubscriptionType = text(input);
    (void)hv::workspaceFromEntity(row, settings);
}

void preferencesAndRoles(FuzzedDataProvider &input) {
    hv::CDWorkspaceLocalPreferences preferences;
    preferences.defaultProjectType = text(input);
    preferences.defaultProjectValue = text(input);
    (void)hv::workspaceLocalPreferencesFromEntity(preferences);
    hv::CDUserRole role;
    role.userRole = text(input);
    (void)hv::userRoleItemFromEntity(role);
}

// QImage's comparison also looks at the format, so both images are brought to one format and only
// size and pixels can differ.
QImage pixels(const QImage &image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A tracked item's icon: an icon that reads is written again and reads back with the same pixels.
void trackedItem(FuzzedDataProvider &input) {
    hv::CDAutotrackerItem row;
    row.id = text(input);
    row.color = text(input);
    row.iconData = data(input);
    row.timeStarted = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    // Dereferenced at once: the case counts on an item coming back whatever the id, colour and
    // icon bytes are.
    const hv::AutotrackerItem item = *hv::autotrackerItemFromEntity(row);
    // Without an icon, be it that the row had none or that its bytes didn't read, there is nothing
    // to write back.
    if (!item.icon) {
        return;
    }
    // Only the id, the start and the icon are carried over; the colour plays no part in the
    // comparison.
    hv::CDAutotrackerItem written;
    written.id = item.itemId;
    written.timeStarted = row.timeStarted;
    written.iconData = hv::fuzz::decoded([&] { return hv::autotrackerIconData(item); });
    HV_FUZZ_EXPECT(written.iconData);
    const hv::AutotrackerItem again = *hv::autotrackerItemFromEntity(written);
    HV_FUZZ_EXPECT(again.icon && pixels(*again.icon) == pixels(*item.icon));
}

// The array takes its size from the list, so a new row function only has to be added here. Adding
// or moving one changes which row a saved input reaches, as the choice is a remainder by the size.
constexpr auto rows = std::to_array<Row>(
    {textList, timeEntry, project, customField, screenshot, user, workspace, preferencesAndRoles, trackedItem});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The choice of the row reads data[0], which an empty input doesn't have.
    if (size == 0) {
        return 0;
    }
    FuzzedDataProvider input(data + 1, size - 1);
    // With nine rows, a first byte of 12 gives 12 % 9 = 3 and so customField; the provider starts
    // behind that byte.
    rows[data[0] % rows.size()](input);
    return 0;
}
