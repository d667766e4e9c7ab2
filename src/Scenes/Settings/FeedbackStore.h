#pragma once

#include "Models/FeedbackOptions.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace hv {

class DataProvider;

// The feedback form's state and its two requests: a platform and a category from the service's lists, a text of
// at most textLimit characters and the product-research opt-in. The service keeps the daily limit; the store only
// reports its refusal. The loading and the sending run on after the form has gone and then touch nothing of it;
// onDismiss closes the form, and is called only while the store lives. Main thread only.
class FeedbackStore : public QObject {
    Q_OBJECT
public:
    // User-perceived characters.
    static constexpr qsizetype textLimit = 4000;
    static constexpr const char *defaultPlatformKey = "feedback.platform.desktop.mac.app";

    FeedbackStore(DataProvider *provider, std::function<void()> onDismiss, QObject *parent = nullptr);

    const FeedbackOptions &options() const { return m_options; }
    const std::optional<FeedbackOptions::Platform> &platform() const { return m_platform; }
    const std::optional<FeedbackOptions::Category> &category() const { return m_category; }
    const QString &text() const { return m_text; }
    bool productResearch() const { return m_productResearch; }
    bool isLoading() const { return m_isLoading; }
    bool isSubmitDisabled() const;
    // A category chosen or something written: leaving asks first.
    bool isTouched() const;

    // The first textLimit characters of the text.
    static QString limitedText(const QString &text);

    void setPlatform(const std::optional<FeedbackOptions::Platform> &platform);
    void setCategory(const std::optional<FeedbackOptions::Category> &category);
    // Keeps only what the limit allows.
    void setText(const QString &text);
    void setProductResearch(bool productResearch);

    // The service's lists, with the desktop's platform chosen; a failure is shown and leaves the lists empty.
    void loadOptions();
    // Closes at once, or asks first when the form is touched; nothing while a request runs.
    void cancel();
    // Sends the form; the thanks' "Ok" closes it, a refusal is shown and leaves it as it was.
    void submit();

signals:
    // The service's lists came.
    void optionsChanged();
    // Any state of the form changed.
    void changed();

private:
    void setLoading(bool isLoading);
    // Closes the form, unless the store went already.
    std::function<void()> dismissal() const;

    QPointer<DataProvider> m_provider;
    std::function<void()> m_onDismiss;
    FeedbackOptions m_options;
    std::optional<FeedbackOptions::Platform> m_platform;
    std::optional<FeedbackOptions::Category> m_category;
    QString m_text;
    bool m_productResearch = false;
    bool m_isLoading = false;
};

} // namespace hv
