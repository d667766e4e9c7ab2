#pragma once

#include "Models/FeedbackOptions.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;

namespace hv {

class DataProvider;
class FormButton;
class GroupBoxRow;
class HourvaneLoaderView;
class PlaceholderTextEditor;

// The form in which a signed-in user sends product feedback: a platform and a category from the service's lists,
// a text of at most 4000 characters and the product-research opt-in. The service keeps the daily limit; the form
// only reports its refusal. Shown as the main window's sheet; it closes only through onDismiss, so Escape and the
// window's close are Cancel. The loading and the sending run on after the sheet has closed and then touch nothing
// of it. Main thread only.
class FeedbackView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 400;
    // User-perceived characters.
    static constexpr qsizetype textLimit = 4000;
    static constexpr const char *defaultPlatformKey = "feedback.platform.desktop.mac.app";

    FeedbackView(DataProvider *provider, std::function<void()> onDismiss, QWidget *parent = nullptr);
    ~FeedbackView() override;

    const FeedbackOptions &options() const { return m_options; }
    const std::optional<FeedbackOptions::Platform> &platform() const { return m_platform; }
    const std::optional<FeedbackOptions::Category> &category() const { return m_category; }
    const QString &text() const { return m_text; }
    bool productResearch() const { return m_productResearch; }
    bool isLoading() const { return m_isLoading; }
    bool isSubmitDisabled() const;

    // The first textLimit characters of the text.
    static QString limitedText(const QString &text);

    // The user's choices, as the controls make them.
    void setPlatform(const std::optional<FeedbackOptions::Platform> &platform);
    void setCategory(const std::optional<FeedbackOptions::Category> &category);
    // Keeps only what the limit allows.
    void setText(const QString &text);
    void setProductResearch(bool productResearch);

    void loadOptions();
    // Closes at once, or asks first when the user has chosen a category or written something.
    void cancel();
    void submit();

    QComboBox *platformPicker() const { return m_platformPicker; }
    QComboBox *categoryPicker() const { return m_categoryPicker; }
    PlaceholderTextEditor *editor() const { return m_editor; }
    GroupBoxRow *researchRow() const { return m_researchRow; }
    FormButton *cancelButton() const { return m_cancel; }
    FormButton *submitButton() const { return m_submit; }

signals:
    // Any state of the form changed.
    void changed();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QCoro::Task<> load(QPointer<FeedbackView> view, QPointer<DataProvider> provider);
    static QCoro::Task<> send(QPointer<FeedbackView> view, QPointer<DataProvider> provider,
                              std::function<void()> onDismiss, FeedbackOptions::Platform platform,
                              FeedbackOptions::Category category, QString feedback, bool productResearch);
    static void report(const std::exception_ptr &failure);
    void setLoading(bool isLoading);
    // Closes the form, unless it went already.
    static std::function<void()> dismissal(QPointer<FeedbackView> view, std::function<void()> onDismiss);
    bool isTouched() const;
    QWidget *makeSection();
    QWidget *makeButtonRow();
    void reload();

    QPointer<DataProvider> m_provider;
    std::function<void()> m_onDismiss;
    FeedbackOptions m_options;
    std::optional<FeedbackOptions::Platform> m_platform;
    std::optional<FeedbackOptions::Category> m_category;
    QString m_text;
    bool m_productResearch = false;
    bool m_isLoading = false;

    QWidget *m_content = nullptr;
    QComboBox *m_platformPicker = nullptr;
    QComboBox *m_categoryPicker = nullptr;
    PlaceholderTextEditor *m_editor = nullptr;
    GroupBoxRow *m_researchRow = nullptr;
    FormButton *m_cancel = nullptr;
    FormButton *m_submit = nullptr;
    HourvaneLoaderView *m_submitSpinner = nullptr;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace hv
