#pragma once

#include "Scenes/Settings/FeedbackStore.h"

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

// The form in which a signed-in user sends product feedback, over its FeedbackStore. Shown as the main window's
// sheet; it closes only through onDismiss, so Escape and the window's close are Cancel. Main thread only.
class FeedbackView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 400;
    static constexpr qsizetype textLimit = FeedbackStore::textLimit;

    FeedbackView(DataProvider *provider, std::function<void()> onDismiss, QWidget *parent = nullptr);
    ~FeedbackView() override;

    FeedbackStore &store() const { return *m_store; }
    const std::optional<FeedbackOptions::Platform> &platform() const { return m_store->platform(); }
    const std::optional<FeedbackOptions::Category> &category() const { return m_store->category(); }
    const QString &text() const { return m_store->text(); }
    bool isLoading() const { return m_store->isLoading(); }
    bool isSubmitDisabled() const { return m_store->isSubmitDisabled(); }

    static QString limitedText(const QString &text) { return FeedbackStore::limitedText(text); }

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
    QWidget *makeSection();
    QWidget *makeButtonRow();
    void fillPickers();
    // The editor's text, cut to the limit where it is longer.
    void textEdited(const QString &text);
    void reload();

    FeedbackStore *m_store;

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
