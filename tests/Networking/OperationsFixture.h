#pragma once

#include "Networking/NetworkManager.h"

#include "Networking/NetworkTestSupport.h"
#include "support/CoroutineTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace hv::test {

// A signed-in client and the stand-in service, seeded with the signed-in user, an organisation they manage and
// a workspace w1 of it they belong to.
class Operations : public ::testing::Test {
protected:
    Operations() : client(settingsFor(service)) {
        credentials.accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(3600));
        credentials.refreshToken = service.issueRefreshToken(QDateTime::currentDateTimeUtc().addDays(30));
        client.setTokenProvider(credentials.provider());
        model.addUser(StandInService::userId, StandInService::userName, StandInService::userEmail);
        model.addOrganization("org-1", "Acme").adminIds.append(StandInService::userId);
        model.addWorkspace("w1", "Acme Studio", "org-1").memberIds.append(StandInService::userId);
    }

    // The error a call ends with; a call that succeeds fails the test.
    template <typename T> HourvaneError failure(QCoro::Task<T> &&task) {
        try {
            await(std::move(task));
        } catch (const HourvaneError &error) {
            return error;
        }
        ADD_FAILURE() << "the call succeeded";
        return HourvaneError(HourvaneError::Kind::loginCanceled);
    }

    RecordedRequest last() const {
        EXPECT_FALSE(service.requests().isEmpty());
        return service.requests().isEmpty() ? RecordedRequest{} : service.requests().last();
    }

    // The names of the records, in order.
    template <typename T> static QStringList names(const QList<T> &records) {
        QStringList result;
        for (const T &record : records) {
            if constexpr (requires { record.name.value_or(QString()); }) {
                result.append(record.name.value_or(QString()));
            } else {
                result.append(record.name);
            }
        }
        return result;
    }

    static QStringList keys(const QJsonObject &object) { return object.keys(); }

    StandInService service;
    StandInAccountModel &model = service.account;
    FakeCredentials credentials;
    NetworkManager client;
};

} // namespace hv::test
