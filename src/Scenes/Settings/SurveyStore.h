#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace hv {

class DataProvider;

// The onboarding survey's answers and their sending: one answer's key per question (1 to 3), sent once all three
// are chosen. onDismiss ends the survey after the answers were taken, or when the service says they were given
// already; any other failure is shown (the service's) and leaves the answers to be sent again. Main thread only.
class SurveyStore : public QObject {
    Q_OBJECT
public:
    static constexpr int questionCount = 3;

    SurveyStore(DataProvider &provider, std::function<void()> onDismiss, QObject *parent = nullptr);

    // The chosen answer's key by question number; a question without an answer has no entry.
    const QMap<int, QString> &selection() const { return m_selection; }
    // Chooses the answer of the key for the question, or none for nothing.
    void select(int question, const std::optional<QString> &localizationKey);
    bool isLoading() const { return m_isLoading; }
    bool canSubmit() const;

    // Sends the answers; returns at once.
    void submit();

signals:
    void changed();
    void loadingChanged();
    // The answers could not be sent; the survey stays.
    void sendFailed();

private:
    void setLoading(bool loading);

    QPointer<DataProvider> m_provider;
    std::function<void()> m_onDismiss;
    QMap<int, QString> m_selection;
    bool m_isLoading = false;
};

} // namespace hv
