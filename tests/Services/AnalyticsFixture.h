#pragma once

#include "Services/DataAnalyticsService.h"
#include "support/DataProviderFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace hv::test {

// A session whose usage events go to the analytics service, over an analytics file that each test starts without.
class AnalyticsTest : public DataProviderTest {
protected:
    static constexpr const char *uploadPath = "/analytics/v1/events/apps";

    void SetUp() override {
        QFile::remove(filePath());
        DataProviderTest::SetUp();
    }

    static QString filePath() { return *DataAnalyticsService::analyticsFileURL(); }

    static QByteArray fileBytes() {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QJsonArray fileRecords() { return QJsonDocument::fromJson(fileBytes()).array(); }
    static void writeFile(const QByteArray &bytes) {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    DataAnalyticsService &recorder() { return analytics(*provider); }

    void trackTimes(const DataAnalyticsEvent &event, int times) {
        recorder();
        for (int i = 0; i < times; ++i) {
            provider->track(event);
        }
    }

    // The batches that reached the upload path, whatever answered them.
    QList<QJsonArray> postedBatches() const {
        QList<QJsonArray> batches;
        for (const RecordedRequest &request : service.requestsTo(QString::fromLatin1(uploadPath))) {
            batches.append(QJsonDocument::fromJson(request.body).array());
        }
        return batches;
    }

    bool uploadEnds() {
        return spinUntil([this] { return !recorder().isUploading(); });
    }
};

} // namespace hv::test
