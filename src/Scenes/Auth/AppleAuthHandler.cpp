#include "Scenes/Auth/AppleAuthHandler.h"

#include "ExtensionsAndHelpers/Logger.h"

#include <QStringDecoder>

#include <cstdio>

namespace hv {

namespace {

void writeLine(const QString &line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

AppleAuthHandler::AppleAuthHandler(QWidget *window, ControllerFactory makeController, QObject *parent)
    : QObject(parent), m_window(window), m_makeController(std::move(makeController)) {
    if (!m_makeController) {
        m_makeController = [] { return std::make_unique<UnavailableAppleIDAuthorizationController>(); };
    }
}

void AppleAuthHandler::signIn(std::function<void(const AppleAuthorizationUserResponse &)> onSuccess) {
    m_onSuccess = std::move(onSuccess);
    AppleIDAuthorizationController *controller = m_makeController().release();
    controller->setParent(this);
    // The controller ends with exactly one of its signals and goes with it.
    connect(controller, &AppleIDAuthorizationController::completed, this,
            [this, controller](const AppleIDAuthorizationController::Credential &credential) {
                controller->deleteLater();
                complete(credential);
            });
    connect(controller, &AppleIDAuthorizationController::failed, this,
            [this, controller](const AppleIDAuthorizationController::Failure &failure) {
                controller->deleteLater();
                fail(failure);
            });
    using Scope = AppleIDAuthorizationController::Scope;
    controller->performRequest({Scope::fullName, Scope::email});
}

QString AppleAuthHandler::formatted(const AppleIDAuthorizationController::PersonName &name) {
    QStringList parts;
    for (const auto &part : {name.givenName, name.familyName}) {
        if (part && !part->isEmpty()) {
            parts.append(*part);
        }
    }
    return parts.join(u' ');
}

void AppleAuthHandler::complete(const AppleIDAuthorizationController::Credential &credential) {
    if (!credential.isAppleIDCredential) {
        return;
    }
    if (!credential.authorizationCode) {
        writeLine(QStringLiteral("ERRROR - not authorization token"));
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString code = utf8.decode(*credential.authorizationCode);
    if (utf8.hasError()) {
        return;
    }
    const AppleAuthorizationUserResponse response{
        .code = code, .fullName = credential.fullName ? std::optional(formatted(*credential.fullName)) : std::nullopt};
    if (m_onSuccess) {
        m_onSuccess(response);
    }
}

void AppleAuthHandler::fail(const AppleIDAuthorizationController::Failure &failure) {
    writeLine(QStringLiteral("Authorization failed: ") + failure.localizedDescription + u' ' + failure.description);
    if (failure.isAuthorizationError) {
        Logger::log(QStringLiteral("Apple auth error occurred: ") + failure.description, Logger::Level::error);
    }
}

} // namespace hv
