/*
 * Builds a column of push buttons, each bound to one method, and carries those methods out on
 * three shared places: the default notification centre, the user defaults and the data provider.
 * The constructor works from a single table of titles and actions, so a button's place, text and
 * effect come from one row. The notification and date actions need no provider; the token and
 * web-socket actions return early once it is gone. The view itself records nothing about which
 * actions have run.
 */
#include "Scenes/Developer/DeveloperGeneralView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Networking/WebSocketManager.h"
#include "Scenes/Developer/DeveloperControls.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <functional>

namespace hv {

DeveloperGeneralView::DeveloperGeneralView(DataProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(&provider) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    // The order of the rows is the order on screen and in buttons(). Each title is also the key
    // handed to localized(), so rewording one here changes the key that is looked up.
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"Show notification", [this] { showNotification(); }},
        {"Hide notification", [this] { hideNotification(); }},
        {"Expire token", [this] { expireToken(); }},
        {"Reset date for 'New version available' banner", [this] { resetUpdateDate(); }},
        {"Set 'New version available' date to -18 days", [this] { setUpdateDateBack(eighteenDays); }},
        {"Set 'New version available' date to -38 days", [this] { setUpdateDateBack(thirtyEightDays); }},
        {"Reconnect websocket", [this] { reconnectWebSocket(); }},
    };
    for (const auto &[title, action] : actions) {
        auto *button = new QPushButton(localized(QString::fromLatin1(title)), this);
        button->setFont(controlTheme::systemFont(13));
        button->setCursor(Qt::PointingHandCursor);
        // The connection keeps its own copy of the action, since the table ends with the
        // constructor. Naming the view as context ends the connection with the view, before the
        // captured pointer could dangle.
        connect(button, &QPushButton::clicked, this, action);
        column->addWidget(button, 0, Qt::AlignLeft);
        m_buttons.append(button);
    }
    column->addStretch(1);
    controlTheme::follow(this, [this] {
        // The focus rule trades a pixel of padding for one of border, so a button keeps its size
        // on gaining focus: 1 + 4 = 2 + 3 vertically and 1 + 14 = 2 + 13 horizontally.
        setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; "
                           "padding: 4px 14px; } QPushButton:hover { border-color: %4; } "
                           "QPushButton:focus { border: 2px solid %5; padding: 3px 13px; outline: none; } "
                           "QPushButton:pressed { background: %3; }")
                .arg(controlTheme::label().name(QColor::HexArgb), controlTheme::fieldBackground().name(QColor::HexArgb),
                     controlTheme::fieldBorder().name(QColor::HexArgb),
                     controlTheme::controlAccent().name(QColor::HexArgb),
                     controlTheme::focusRingColor().name(QColor::HexArgb)));
    });
}

void DeveloperGeneralView::showNotification() {
    // The first text is the service's own and is never translated.
    const QStringList messages{
        QStringLiteral("Admin has disabled screenshot recording"),
        localized("Screenshot recording is enabled (you can review screenshots on the website)")};
    // bounded() leaves out its upper end, so two messages give the index 0 or 1.
    const QString &message = messages.at(int(QRandomGenerator::system()->bounded(messages.size())));
    NotificationCenter::defaultCenter().post(NotificationName::showScreenRecordingConsentInformation, {},
                                             {{NotificationUserInfoKey::message, message}});
}

void DeveloperGeneralView::hideNotification() {
    NotificationCenter::defaultCenter().post(NotificationName::hideScreenRecordingConsentInformation);
}

void DeveloperGeneralView::expireToken() {
    // The guarded pointer turns null when the provider is destroyed before the view.
    if (!m_provider) {
        return;
    }
    const AuthInfo &current = m_provider->authInfo();
    // The refresh token and user id are carried over, so only the access token changes.
    m_provider->setAuthInfo(AuthInfo(QString::fromLatin1(expiredAccessToken), current.refreshToken, current.userId));
}

void DeveloperGeneralView::resetUpdateDate() {
    UserDefaults::shared().setUpdateNeglectedDate(std::nullopt);
}

void DeveloperGeneralView::setUpdateDateBack(qint64 seconds) {
    // With eighteenDays this goes back 18 * 86,400 = 1,555,200 seconds from the present moment,
    // not from the stored date, so repeated clicks do not add up.
    UserDefaults::shared().setUpdateNeglectedDate(Clock::now().addSecs(-seconds));
}

void DeveloperGeneralView::reconnectWebSocket() {
    if (!m_provider) {
        return;
    }
    // The order matters: the other way round, the last request would be to disconnect.
    m_provider->webSocketManager().disconnect();
    m_provider->webSocketManager().reconnect();
}

} // namespace hv
