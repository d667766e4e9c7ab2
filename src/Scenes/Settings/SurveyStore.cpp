/*
 * Keeps the answers by question number and sends them in a coroutine that goes on after submit has
 * returned. A finished survey leaves through onDismiss with the loading state still on; other
 * failures clear that state and emit sendFailed, so the same answers can be sent again.
 */
#include "Scenes/Settings/SurveyStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"

namespace hv {

SurveyStore::SurveyStore(DataProvider &provider, std::function<void()> onDismiss, QObject *parent)
    : QObject(parent), m_provider(&provider), m_onDismiss(std::move(onDismiss)) {}

void SurveyStore::select(int question, const std::optional<QString> &localizationKey) {
    if (localizationKey) {
        m_selection.insert(question, *localizationKey);
    } else {
        m_selection.remove(question);
    }
    emit changed();
}

// Two entries of three give false, and so does a full set while a sending runs. submit leaves this
// check to its callers.
bool SurveyStore::canSubmit() const {
    return m_selection.size() >= questionCount && !m_isLoading;
}

void SurveyStore::setLoading(bool loading) {
    // Set before the signals, so that slots asking isLoading or canSubmit get the new state.
    m_isLoading = loading;
    emit changed();
    emit loadingChanged();
}

void SurveyStore::submit() {
    if (!m_provider) {
        return;
    }
    setLoading(true);
    // The work holds its own copies of the answers and the callback; the store may be gone when
    // the sending ends and is reached only through the guarded self.
    launch(
        [self = QPointer(this), provider = m_provider, onDismiss = m_onDismiss,
         answers = m_selection]() -> QCoro::Task<> {
            try {
                co_await provider->submitShortSurvey(answers.value(1), answers.value(2), answers.value(3));
                if (onDismiss) {
                    onDismiss();
                }
                co_return;
            } catch (const HourvaneError &error) {
                Logger::log(QStringLiteral("Could not send survey response: ") + error.message(), Logger::Level::error);
                // Already answered counts as done: it is logged, but shows no alert.
                if (error.isServerError(HourvaneError::Server::surveyAlreadyCompleted)) {
                    if (onDismiss) {
                        onDismiss();
                    }
                    co_return;
                }
                AlertService::shared().show(error);
            } catch (const std::exception &) {
                // Not the service's answer: nothing to tell.
            }
            // Only failures get here, as both dismissing paths return earlier. Loading ends first,
            // so sendFailed finds the store ready for another try.
            if (self) {
                self->setLoading(false);
                emit self->sendFailed();
            }
        },
        m_provider);
}

} // namespace hv
