#pragma once

#include "Models/OnboardingSurvey.h"
#include "Scenes/Settings/SurveyStore.h"

#include <QMap>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QTimer;

namespace hv {

class DataProvider;

// The submit button of the survey: an accent-coloured face whose label gives way to a small spinner while the
// answers are being sent, keeping its size.
class SurveySubmitButton : public QPushButton {
    Q_OBJECT
public:
    explicit SurveySubmitButton(const QString &title, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_loading = false;
    int m_angle = 0;
    QTimer *m_spin;
};

// The service's three-question onboarding survey, shown as the main window's sheet while the service asks for
// it: one answer per question among the options the service sent, then "Start using Hourvane" has its SurveyStore
// send the answers' keys. The sheet has no close control: it ends through onDismiss, after the answers were taken
// or the service says they were given already; after a failed sending the user may close it.
class SurveyView : public QWidget {
    Q_OBJECT
public:
    struct Question {
        // Localisation keys.
        const char *text;
        const char *placeholder;
        QList<Survey::Answer> Survey::*options;
    };
    static const std::array<Question, 3> &questions();
    static constexpr int sheetWidth = 400;

    SurveyView(DataProvider &provider, Survey survey, std::function<void()> onDismiss, QWidget *parent = nullptr);

    // The chosen answer's key by question number (1 to 3); a question without an answer has no entry.
    SurveyStore &store() const { return *m_store; }
    const QMap<int, QString> &selection() const { return m_store->selection(); }
    // Chooses the answer of the key for the question, or none for nothing.
    void select(int question, const std::optional<QString> &localizationKey) {
        m_store->select(question, localizationKey);
    }
    bool isLoading() const { return m_store->isLoading(); }
    bool canSubmit() const { return m_store->canSubmit(); }

    // Sends the answers; returns at once.
    void submit() { m_store->submit(); }

    QComboBox *menu(int question) const { return m_menus.value(question); }
    SurveySubmitButton *submitButton() const { return m_submit; }

signals:
    // The sheet went to sending or back.
    void isLoadingChanged();

private:
    void refresh();

    Survey m_survey;
    SurveyStore *m_store;
    QWidget *m_content = nullptr;
    QMap<int, QComboBox *> m_menus;
    SurveySubmitButton *m_submit = nullptr;
};

} // namespace hv
