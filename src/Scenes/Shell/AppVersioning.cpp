/*
 * Decides whether the running version is too old or merely behind the store, and turns that into
 * prompts. checkForAppUpdate starts fetchUpdateType in the background and passes its outcome to
 * handle. The minimum version is tested first and needs no network; only then is the store asked.
 * Two values persist in the user defaults between checks: the date from which the neglected days
 * are counted, and the number of checks that found a desirable update, which spaces the prompts.
 */
#include "Scenes/Shell/AppVersioning.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Bundle.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace hv {

namespace {

// Runs of digits compare by their value, everything else character by character.
int compareNumerically(const QString &a, const QString &b) {
    // Returns -1, 0 or 1. For 1.10 against 1.9 the leading characters match, then the runs 10 and
    // 9 are compared as numbers and the result is 1, where a plain string comparison would give
    // -1.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit()) {
                ++endA;
            }
            while (endB < b.size() && b[endB].isDigit()) {
                ++endB;
            }
            // Leading zeros go, but the lookahead keeps the last digit, so 007 becomes 7 and 000
            // becomes 0. Without zeros the longer run is the larger number, and the digits are
            // never converted, so a long run cannot overflow.
            const QString runA = a.mid(i, endA - i).remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
            const QString runB = b.mid(j, endB - j).remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size() ? -1 : 1;
            }
            // With equal lengths, the order of the characters is the order of the numbers.
            if (const int order = runA.compare(runB); order != 0) {
                return order < 0 ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j] ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // One text is used up and all before it was equal; the one with characters left is greater, so
    // 1.2.0 ranks above 1.2.
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

// Turns 7.12.3 into 7, 12, 3. A piece that is not a number or does not fit an int, as in 1.2-beta,
// makes the whole result empty. Empty pieces are skipped, and the count is left for the caller to
// check.
std::optional<QList<int>> versionPieces(const QString &version) {
    QList<int> pieces;
    for (const QString &piece : version.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = piece.toInt(&ok, 10);
        if (!ok) {
            return std::nullopt;
        }
        pieces.append(value);
    }
    return pieces;
}

// Reads results[0].version and ignores further results. Malformed JSON gives a document that is no
// object, so it ends in the same empty result as a missing or wrongly typed field.
std::optional<QString> storeVersion(const QByteArray &body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        return std::nullopt;
    }
    const QJsonValue results = document.object().value(QStringLiteral("results"));
    if (!results.isArray() || results.toArray().isEmpty() || !results.toArray().first().isObject()) {
        return std::nullopt;
    }
    const QJsonValue version = results.toArray().first().toObject().value(QStringLiteral("version"));
    return version.isString() ? std::optional(version.toString()) : std::nullopt;
}

} // namespace

// minimumVersion is kept as a function and called at each test, so a value that changes later is
// taken into account. The defaults are held by reference and must outlive this object.
AppVersioning::AppVersioning(std::function<QString()> minimumVersion, GlobalSettings::AppType appType,
                             UserDefaults &defaults)
    : m_minimumVersion(std::move(minimumVersion)), m_appType(appType), m_defaults(defaults),
      m_checkForUpdates([] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(downloadPageAddress))); }),
      m_version(appVersion()) {}

void AppVersioning::checkForAppUpdate(QObject *context) {
    if (m_appType != GlobalSettings::AppType::AppStore) {
        return;
    }
    launch(
        [this]() -> QCoro::Task<> {
            // The coroutine uses this after its wait, so the object must still exist when the
            // answer arrives.
            QCoro::Task<std::optional<UpdateType>> lookup = fetchUpdateType();
            const std::optional<UpdateType> outcome = co_await std::move(lookup);
            handle(outcome);
        },
        context);
}

void AppVersioning::handle(std::optional<UpdateType> outcome) {
    // A failed check leaves the counter as it was and shows the user nothing.
    if (!outcome) {
        Logger::log(QStringLiteral("There is an error regarding app version update."), Logger::Level::error);
        return;
    }
    switch (*outcome) {
    case UpdateType::critical:
        showCriticalUpdateAlert();
        break;
    case UpdateType::desirable: {
        // Counts checks, not days: the first nine are silent and the tenth prompts. The new count
        // is stored before the alert is shown.
        const int counter = appUpdateCounter() + 1;
        setAppUpdateCounter(counter);
        // Spaced out, and silent after the hundredth time.
        if (counter == 10 || counter == 30 || counter == 50 || counter == 70 || counter == 100) {
            showUpdateAlert();
        }
        break;
    }
    case UpdateType::notNeeded:
        // Being up to date starts the spacing afresh, so the next update prompts again at its
        // tenth check.
        setAppUpdateCounter(0);
        break;
    }
}

QCoro::Task<std::optional<AppVersioning::UpdateType>> AppVersioning::fetchUpdateType() {
    // Set before the outcome is known, and only when absent, so repeated checks keep the first
    // date. An up-to-date result clears it below.
    if (!updateNeglectedDate()) {
        setUpdateNeglectedDate(Clock::now());
    }
    if (isBelowMinimumAppVersion()) {
        co_return UpdateType::critical;
    }
    if (!m_lookup) {
        co_return std::nullopt;
    }
    // The local copy keeps the lookup alive during the wait, even if setLookup replaces the member
    // meanwhile.
    const std::shared_ptr<AppStoreLookup> lookup = m_lookup;
    QCoro::Task<std::optional<QByteArray>> request = lookup->lookup(appIdentifier());
    const std::optional<QByteArray> body = co_await std::move(request);
    const std::optional<QString> store = body ? storeVersion(*body) : std::nullopt;
    if (!store) {
        co_return std::nullopt;
    }
    const std::optional<QList<int>> running = versionPieces(m_version);
    const std::optional<QList<int>> latest = versionPieces(*store);
    // Only versions of exactly three numbers are compared; 7.12 has two and counts as a failed
    // check. The test also guards the indexing below.
    if (!running || !latest || running->size() != 3 || latest->size() != 3) {
        setUpdateNeglectedDate(std::nullopt);
        co_return std::nullopt;
    }
    const QList<int> &r = *running;
    const QList<int> &s = *latest;
    // The first differing piece decides: 7.12.3 is behind 7.13.0 because 12 is less than 13,
    // whatever the last piece. A running version equal to or newer than the store's falls through
    // to notNeeded.
    if (r[0] < s[0] || (r[0] == s[0] && r[1] < s[1]) || (r[0] == s[0] && r[1] == s[1] && r[2] < s[2])) {
        co_return UpdateType::desirable;
    }
    setUpdateNeglectedDate(std::nullopt);
    co_return UpdateType::notNeeded;
}

bool AppVersioning::isBelowMinimumAppVersion() const {
    // A version equal to the minimum is still allowed. With no minimumVersion function the
    // comparison is against an empty string, below which no version can fall.
    return compareNumerically(m_version, m_minimumVersion ? m_minimumVersion() : QString()) < 0;
}

std::optional<int> AppVersioning::updateNeglectedDays() const {
    const std::optional<QDateTime> since = updateNeglectedDate();
    if (!since) {
        return std::nullopt;
    }
    // The division drops the remainder, so 47 hours count as one day and 23 hours as zero.
    return int(since->secsTo(Clock::now()) / (24 * 60 * 60));
}

std::optional<QDateTime> AppVersioning::updateNeglectedDate() const {
    return m_defaults.updateNeglectedDate();
}

void AppVersioning::setUpdateNeglectedDate(std::optional<QDateTime> date) {
    m_defaults.setUpdateNeglectedDate(date);
}

int AppVersioning::appUpdateCounter() const {
    // Nothing stored yet reads as zero checks.
    return m_defaults.codable<int>(QString::fromLatin1(appUpdateCounterKey)).value_or(0);
}

void AppVersioning::setAppUpdateCounter(int counter) {
    m_defaults.setCodable(std::optional(counter), QString::fromLatin1(appUpdateCounterKey));
}

// Update is the only action passed, whereas showUpdateAlert also offers cancel.
void AppVersioning::showCriticalUpdateAlert() {
    AlertService::shared().show(localized("Update available"),
                                localized("A newer version of Hourvane is available. Would you like to update?"),
                                {localized("Update"), [this] { updateApp(); }});
}

void AppVersioning::showUpdateAlert() {
    AlertService::shared().show(localized("Update available"),
                                localized("A newer version of Hourvane is available. Would you like to update?"),
                                {localized("Update"), [this] { updateApp(); }}, AlertService::Action::cancel());
}

void AppVersioning::updateApp() {
    // setUpdater may have stored an empty function, and calling that would throw.
    if (m_checkForUpdates) {
        m_checkForUpdates();
    }
}

} // namespace hv
