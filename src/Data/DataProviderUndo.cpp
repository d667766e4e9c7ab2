#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QTimer>

namespace hv {

namespace {

QList<TimeEntry> entriesOf(const DataProvider::RestoreAction &action) {
    if (const auto *one = std::get_if<DataProvider::RestoreEntry>(&action)) {
        return {one->entry};
    }
    return std::get<DataProvider::RestoreEntries>(action).entries;
}

std::optional<TimeEntry> firstRunning(const QList<TimeEntry> &entries) {
    const auto running =
        std::find_if(entries.cbegin(), entries.cend(), [](const auto &entry) { return entry.isRunning(); });
    return running == entries.cend() ? std::nullopt : std::optional(*running);
}

} // namespace

QString DataProvider::message(const RestoreAction &action) {
    if (const auto *one = std::get_if<RestoreEntry>(&action)) {
        return one->entry.isRunning() ? localized("Entry discarded") : localized("Entry deleted");
    }
    return localized("Entries deleted");
}

QString DataProvider::restoredMessage(const RestoreAction &action) {
    return std::holds_alternative<RestoreEntry>(action) ? localized("Entry restored") : localized("Entries restored");
}

// The entries are copies taken at the removal: what the list does with them afterwards changes nothing here.
void DataProvider::add(RestoreAction restoreAction, std::function<void()> onRestore) {
    QTimer::singleShot(500, this, [this, restoreAction = std::move(restoreAction), onRestore = std::move(onRestore)] {
        // The snackbar may outlive the session whose entries it offers.
        const QPointer<DataProvider> self(this);
        showSnackbar(message(restoreAction), longSnackbarDuration,
                     SnackbarButton{localized("Undo"), [self, restoreAction, onRestore] {
                                        if (self) {
                                            self->undo(restoreAction, onRestore);
                                        }
                                    }});
    });
}

// The button returns at once; the restore runs on its own.
void DataProvider::undo(const RestoreAction &action, const std::function<void()> &onRestore) {
    launch(
        [this, entries = entriesOf(action), confirmation = restoredMessage(action), onRestore]() -> QCoro::Task<> {
            const SessionGuard guard(this);
            try {
                QCoro::Task<> restoring = restore(entries, confirmation);
                co_await std::move(restoring);
            } catch (const std::exception &error) {
                Logger::log(QStringLiteral("Restore error: ") + QString::fromUtf8(error.what()), Logger::Level::error);
                co_return;
            }
            if (guard && onRestore) {
                onRestore();
            }
        },
        this);
}

QCoro::Task<> DataProvider::restore(QList<TimeEntry> entries, QString message) {
    const bool timerRuns = m_services.runningEntry && m_services.runningEntry().has_value();
    if (firstRunning(entries) && timerRuns) {
        AlertService::shared().show(localized("Can’t undo deleted entry"),
                                    localized("You can’t undo deleted entry while the timer is running"),
                                    AlertService::Action::ok());
        co_return;
    }
    const SessionGuard guard(this);
    QCoro::Task<QList<TimeEntry>> restoring = restore(std::move(entries));
    const QList<TimeEntry> restored = co_await std::move(restoring);
    guard.check();
    const bool stillNoTimer = !m_services.runningEntry || !m_services.runningEntry().has_value();
    if (const std::optional<TimeEntry> running = firstRunning(restored);
        running && stillNoTimer && m_services.setRunningEntry) {
        m_services.setRunningEntry(*running);
    }
    showSnackbar(message, shortSnackbarDuration);
}

void DataProvider::showSnackbar(const QString &message, double seconds, std::optional<SnackbarButton> button) {
    if (m_services.showSnackbar) {
        m_services.showSnackbar(message, seconds, std::move(button));
    }
}

} // namespace hv
