/*
 * Holds the feedback form's values and runs its loading and sending as coroutines started with
 * launch(). Each setter stores its value and emits changed(), even when the value is the same, so
 * a listener that writes back has to end the loop itself. While m_isLoading is set, submit() and
 * cancel() do nothing. The store may be destroyed while a coroutine waits, so the coroutines hold
 * it through a QPointer and test that before they touch a member.
 */
#include "Scenes/Settings/FeedbackStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QTextBoundaryFinder>

namespace hv {

namespace {

// The 5 stands only in the message: nothing here counts submissions, and the limit is known from
// the service's error alone.
void showFeedbackRefusal(const HourvaneError &error) {
    if (error.isServerError(HourvaneError::Server::tooManyRequestsFeedbackForm)) {
        AlertService::shared().show(
            localized("You've reached the limit of 5 feedback submissions for today. Please try again tomorrow."),
            QString(), AlertService::Action::ok());
    } else {
        AlertService::shared().show(error);
    }
}

} // namespace

FeedbackStore::FeedbackStore(DataProvider *provider, std::function<void()> onDismiss, QObject *parent)
    : QObject(parent), m_provider(provider), m_onDismiss(std::move(onDismiss)) {}

// Text of spaces alone cannot be sent, yet isTouched() counts it as written, so cancelling still
// asks first.
bool FeedbackStore::isSubmitDisabled() const {
    return !m_platform || !m_category || m_text.trimmed().isEmpty() || m_isLoading;
}

// The platform is left out because loadOptions() chooses one by itself, which would make an unused
// form look touched.
bool FeedbackStore::isTouched() const {
    return m_category || !m_text.isEmpty();
}

// Counts graphemes but cuts at a UTF-16 position. With 4000 emoji of two units each, the 4000th
// boundary is at 8000 and all are kept; with 4001 plain letters the cut falls at 4000. A shorter
// text runs out of boundaries, gets -1 and is returned whole.
QString FeedbackStore::limitedText(const QString &text) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        if (++count == textLimit) {
            return text.left(end);
        }
    }
    return text;
}

void FeedbackStore::setPlatform(const std::optional<FeedbackOptions::Platform> &platform) {
    m_platform = platform;
    emit changed();
}

void FeedbackStore::setCategory(const std::optional<FeedbackOptions::Category> &category) {
    m_category = category;
    emit changed();
}

void FeedbackStore::setText(const QString &text) {
    m_text = limitedText(text);
    emit changed();
}

void FeedbackStore::setProductResearch(bool productResearch) {
    m_productResearch = productResearch;
    emit changed();
}

void FeedbackStore::setLoading(bool isLoading) {
    m_isLoading = isLoading;
    emit changed();
}

// The callback is copied into the closure, which can outlive the store in an alert's button; the
// QPointer then turns a late press into nothing.
std::function<void()> FeedbackStore::dismissal() const {
    return [self = QPointer(const_cast<FeedbackStore *>(this)), onDismiss = m_onDismiss] {
        if (self && onDismiss) {
            onDismiss();
        }
    };
}

void FeedbackStore::loadOptions() {
    if (!m_provider) {
        return;
    }
    setLoading(true);
    launch(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            // Kept outside the try block, so that success and failure both go on to the check of
            // self and, if the store lives, to the end of loading.
            std::optional<FeedbackOptions> options;
            try {
                QCoro::Task<FeedbackOptions> loading = provider->feedbackOptions();
                options = co_await std::move(loading);
            } catch (const HourvaneError &error) {
                AlertService::shared().show(error);
            } catch (...) {
                // Only the service's errors have a message for the user.
            }
            if (!self) {
                co_return;
            }
            if (options) {
                self->m_options = *options;
                // Cleared first, so that no platform is chosen when the new list lacks the default
                // key.
                self->m_platform.reset();
                for (const FeedbackOptions::Platform &platform : options->platformOptions) {
                    if (platform.localizationKey == QLatin1String(defaultPlatformKey)) {
                        self->m_platform = platform;
                        break;
                    }
                }
                // Must come after the platform is set and before setLoading(false): the view fills
                // its pickers on this signal, then shows the choice on the changed() that follows.
                emit self->optionsChanged();
            }
            self->setLoading(false);
        },
        nullptr);
}

void FeedbackStore::cancel() {
    if (m_isLoading) {
        return;
    }
    if (!isTouched()) {
        if (m_onDismiss) {
            m_onDismiss();
        }
        return;
    }
    AlertService::shared().show(
        localized("Discard feedback"),
        localized("If you cancel now, your feedback will not be saved and you’ll need to start over later."),
        AlertService::Action{localized("Discard"), dismissal()}, AlertService::Action{localized("Back to form"), {}},
        std::nullopt, AlertStyle::warning);
}

// The coroutine works on copies taken at the click, so it needs no store to finish sending.
// Setting the loading state before the launch makes isSubmitDisabled() true, which turns away a
// second click.
void FeedbackStore::submit() {
    if (!m_provider || !m_platform || !m_category || isSubmitDisabled()) {
        return;
    }
    setLoading(true);
    launch(
        [self = QPointer(this), provider = m_provider, dismiss = dismissal(), platform = m_platform->localizationKey,
         category = m_category->localizationKey, feedback = m_text.trimmed(),
         research = m_productResearch]() -> QCoro::Task<> {
            try {
                QCoro::Task<> sending = provider->sendFeedback(feedback, platform, category, research);
                co_await std::move(sending);
                AlertService::shared().show(
                    localized("Thank you for submitting your feedback!"),
                    localized(
                        "The product team regularly reviews all submissions to plan and update the future roadmap."),
                    AlertService::Action::ok(dismiss));
            } catch (const HourvaneError &error) {
                showFeedbackRefusal(error);
            } catch (...) {
                // Only the service's errors have a message for the user.
            }
            // Runs after success and failure alike. The form's values are not cleared, so a
            // refused text can be sent again.
            if (self) {
                self->setLoading(false);
            }
        },
        nullptr);
}

} // namespace hv
