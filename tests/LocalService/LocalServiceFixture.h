/*
 * Gives each test a local service of its own over a temporary data file, and a plain HTTP client
 * to talk to it. Requests go through one network manager and come back as status, body and
 * redirect target, while the sign-in codes and feedback the service reports through its callbacks
 * are collected in lists. The service is built when the fixture is, so a test finds it running; a
 * test that restarts it resets the pointer first and then calls start again, which opens the same
 * file.
 */
#pragma once

#include "LocalService.h"

#include "stand-in/StandInService.h"
#include "stand-in/TestKeys.h"
#include "support/CoroutineTest.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace hv::test {

// A plain HTTP answer as a client without this project's networking would see it.
struct RawAnswer {
    int status = 0;
    QByteArray body;
    // Where a redirect leads; redirects are not followed.
    QByteArray location = {};
    // A body that is not a JSON object gives an empty object, so lookups in it find nothing
    // instead of failing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// The local service over a data file of the test's own, with its sign-in codes collected.
class LocalServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<local::LocalService> start(local::CompanySignIn::PeerOwner peerOwner = local::loopbackPeerOwner) {
        return std::make_unique<local::LocalService>(local::LocalService::Options{
            .dataFile = folder.filePath(QStringLiteral("local-service.sqlite")),
            .port = 0,
            .signingPublicKey = keys().publicKeyDer,
            .codeIssued =
                [this](const QString &email, const QString &code) {
                    codes.append({email, code});
                },
            .feedbackReceived =
                [this](const QJsonObject &sent, const QString &platform, const QString &category) {
                    feedback.append({sent, platform, category});
                },
            .peerOwner = std::move(peerOwner),
        });
    }

    static const TestKeyPair &keys() {
        // Generated once per process and shared, so a restarted service gets the same public key.
        static const TestKeyPair pair = generateTestKeyPair();
        return pair;
    }

    RawAnswer send(const QByteArray &method, const QString &path, const QByteArray &body = {},
                   const QList<std::pair<QByteArray, QByteArray>> &headers = {}) {
        return sendTo(method, QUrl(service->frontendURL() + path), body, headers);
    }

    RawAnswer sendTo(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                     const QList<std::pair<QByteArray, QByteArray>> &headers = {}) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        for (const auto &[name, value] : headers) {
            // Set after the default content type, so a Content-Type among the caller's headers
            // replaces JSON.
            request.setRawHeader(name, value);
        }
        QNetworkReply *reply = network.sendCustomRequest(request, method, body);
        EXPECT_TRUE(spinUntil([reply] { return reply->isFinished(); }));
        // Without an HTTP answer the attribute is empty and the status becomes 0.
        RawAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                         reply->rawHeader("Location")};
        reply->deleteLater();
        return answer;
    }

    QByteArray token() {
        return service->service().issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(3600)).toLatin1();
    }

    QTemporaryDir folder;
    QList<std::pair<QString, QString>> codes;
    struct ReceivedFeedback {
        QJsonObject sent;
        QString platform;
        QString category;
    };
    QList<ReceivedFeedback> feedback;
    QNetworkAccessManager network;
    // Declared last because start uses the folder and hands out callbacks that fill the lists:
    // members are built in order of declaration and destroyed in reverse.
    std::unique_ptr<local::LocalService> service = start();
};

} // namespace hv::test
