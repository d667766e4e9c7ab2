#include "Networking/Printers.h"
#include "Networking/RSAUtils.h"

#include "ExtensionsAndHelpers/Constants.h"

#include "Networking/NetworkManager.h"
#include "Networking/NetworkTestSupport.h"
#include "stand-in/TestKeys.h"
#include "support/CoroutineTest.h"

#include <gtest/gtest.h>

namespace {

const hv::test::TestKeyPair &keys() {
    static const hv::test::TestKeyPair pair = hv::test::generateTestKeyPair();
    return pair;
}

} // namespace

TEST(RequestSigning, SignaturesVerifyWithThePublicKeyAndRepeat) {
    const QString texts[] = {QStringLiteral("2024-03-01T09:05:07.250Z.Review.aB3dE9"), QString(),
                             QStringLiteral("2024-03-01T09:05:07.250Z.Caf\u00E9 \u2615 \U0001F600.x1y2z3")};
    for (const QString &text : texts) {
        const auto signed1 = hv::RSAUtils::sign(text, keys().privateKeyBase64);
        ASSERT_TRUE(signed1) << text.toStdString();
        EXPECT_EQ(signed1->dataToSignBase64, text);
        EXPECT_EQ(signed1->signatureBase64.size(), 344);
        EXPECT_TRUE(hv::test::verifySignature(keys().publicKeyDer, text, signed1->signatureBase64));
        // The signature covers the UTF-8 bytes of this very text and no other.
        EXPECT_FALSE(hv::test::verifySignature(keys().publicKeyDer, text + u'.', signed1->signatureBase64));
        EXPECT_EQ(hv::RSAUtils::sign(text, keys().privateKeyBase64), signed1);
    }
}

TEST(RequestSigning, UnusableKeysGiveNoSignatureAndSayWhy) {
    QString wrapped;
    for (qsizetype i = 0; i < keys().privateKeyBase64.size(); i += 64) {
        wrapped += keys().privateKeyBase64.mid(i, 64) + u'\n';
    }
    const QString pem =
        QStringLiteral("-----BEGIN RSA PRIVATE KEY-----") + keys().privateKeyBase64 + "-----END RSA PRIVATE KEY-----";
    struct Case {
        QString key;
        std::string line;
    };
    const Case cases[] = {
        {wrapped, "Base64 key not encoded properly.\n"},
        {pem, "Base64 key not encoded properly.\n"},
        {keys().privateKeyBase64 + u' ', "Base64 key not encoded properly.\n"},
        {keys().publicKeyPkcs1Base64, "Error: "},
        {keys().privateKeyPkcs8Base64, "Error: the data is not a PKCS #1 RSAPrivateKey\n"},
        {QStringLiteral("aGVsbG8="), "Error: "},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStdout();
        const auto result = hv::RSAUtils::sign(QStringLiteral("text"), c.key);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, std::nullopt) << c.key.left(40).toStdString();
        EXPECT_EQ(output.rfind(c.line, 0), 0u) << output;
        // Nothing of the key reaches the output.
        EXPECT_EQ(output.find(keys().privateKeyBase64.left(24).toStdString()), std::string::npos);
    }
}

TEST(RequestSigning, TheServiceVerifiesTheSignedHeaders) {
    hv::test::StandInService service;
    service.setSigningPublicKey(keys().publicKeyDer);
    const QString signedText = QStringLiteral("2024-03-01T09:05:07.250Z.Review.aB3dE9");
    service.on("POST", "/write/v1/signed",
               hv::test::StandInService::Route{[&](const hv::test::RecordedRequest &request) {
                                                   return service.hasValidSignature(request, signedText)
                                                              ? hv::test::Answer::empty(201)
                                                              : hv::test::Answer::error(
                                                                    400, 501, QStringLiteral("Bad signature"));
                                               },
                                               false});
    hv::NetworkManager client(hv::test::settingsFor(service));
    const auto send = [&](const QString &signature, const QString &requestId) {
        hv::test::await(client.request(hv::Endpoint{
            .method = hv::Endpoint::Method::post,
            .path = QStringLiteral("/signed"),
            .headers = {{QStringLiteral("Signature"), signature}, {QStringLiteral("Request-Id"), requestId}},
            .isAuthorized = false}));
    };
    const auto signature = hv::RSAUtils::sign(signedText, keys().privateKeyBase64);
    ASSERT_TRUE(signature);
    EXPECT_NO_THROW(send(signature->signatureBase64, QStringLiteral("aB3dE9")));
    const auto other = hv::RSAUtils::sign(signedText + u'x', keys().privateKeyBase64);
    EXPECT_THROW(send(other->signatureBase64, QStringLiteral("aB3dE9")), hv::HourvaneError);
    EXPECT_THROW(send(signature->signatureBase64, QStringLiteral("zzzzzz")), hv::HourvaneError);
}

TEST(RequestSigning, WithoutADeployedKeyNothingIsSigned) {
    if (hv::Constants::requestSigningKey()) {
        GTEST_SKIP() << "this environment sets a request-signing key";
    }
    EXPECT_EQ(hv::RSAUtils::signWithRequestSigningKey(QStringLiteral("text")), std::nullopt);
}
