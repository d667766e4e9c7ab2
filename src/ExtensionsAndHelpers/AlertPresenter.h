#pragma once

#include "ExtensionsAndHelpers/Extensions/QtListInstantiation.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMessageBox;
class QWidget;

namespace hv {

// How strongly an alert asks for attention. Every alert of the application is a warning unless it says
// otherwise.
enum class AlertStyle { warning, informational, critical };

// One alert as it is put on screen.
struct Alert {
    QString title;
    QString message;
    AlertStyle style = AlertStyle::warning;
    // One to three, the first being the default button.
    QStringList buttonTitles;
    // Whether the alert stays above the windows of every application.
    bool onTopOfAllWindows = false;

    friend bool operator==(const Alert &, const Alert &) = default;
};

// Puts one alert on screen and waits, in its own modal loop on the main thread, until it is answered. Tests
// install one that answers without a person.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // The index of the pressed button in buttonTitles, or nothing when the alert closed without one.
    virtual std::optional<int> runModal(const Alert &alert) = 0;
};

// The alert as a modal message box. Every text is shown as plain text, exactly as given: service and user
// texts never become markup or keyboard mnemonics. The default button stands at the right end, the second
// button to its left and the third left of that; a button titled "Cancel" also answers the Escape key.
class MessageBoxAlertPresenter final : public AlertPresenter {
public:
    static constexpr int iconSize = 64;

    // How every box looks, set on it before it shows: the application themes them as its own controls, since
    // the desktop's palette need not follow the application's theme.
    static void setAppearance(std::function<void(QWidget &box)> appearance);

    // Called once the box is up, before it is answered; a test looks at it and answers it here.
    std::function<void(QMessageBox &box)> shown;

    std::optional<int> runModal(const Alert &alert) override;
};

} // namespace hv

// Lists of them are copied and grown in most units; their members are compiled once, in ListInstantiations.cpp.
HV_EXTERN_QT_LIST(hv::Alert);
