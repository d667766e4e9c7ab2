#pragma once

#include "ExtensionsAndHelpers/AlertPresenter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace hv::test {

// Keeps every alert it is shown, in order.
class RecordingAlerts : public AlertPresenter {
public:
    QList<Alert> alerts;

    QStringList titles() const {
        QStringList shown;
        for (const Alert &alert : alerts) {
            shown.append(alert.title);
        }
        return shown;
    }
};

// Answers each alert with the button of the title given, else the first.
class AnsweringAlerts final : public RecordingAlerts {
public:
    QString answer;
    std::optional<int> runModal(const Alert &alert) override {
        alerts.append(alert);
        const qsizetype index = alert.buttonTitles.indexOf(answer);
        return int(index < 0 ? 0 : index);
    }
};

// Answers each alert with the button at the index chosen (the first by default).
class ChosenButtonAlerts final : public RecordingAlerts {
public:
    int answer = 0;
    std::optional<int> runModal(const Alert &alert) override {
        alerts.append(alert);
        return answer;
    }
};

} // namespace hv::test
