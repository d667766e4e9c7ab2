#pragma once

#include "CompanySignIn.h"
#include "ModelRecords.h"
#include "RecordFile.h"

#include "stand-in/StandInAccountModel.h"

#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>

namespace hv::test {
class StandInService;
}

namespace hv::local {

// The stand-in service as a program: its data kept in a record file, seeded with the demo account on first
// start; the change feed told of every change a request made; each new sign-in code and each feedback handed to
// the program's output alone; the partner organisation's company sign-in served on its second front end.
class LocalService : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The SQLite file of the records.
        QString dataFile;
        // 0: one of the system's choosing.
        quint16 port = 0;
        // The public key (SubjectPublicKeyInfo, DER) request signatures are verified with.
        QByteArray signingPublicKey;
        // Where each new sign-in code goes: the address and the code.
        std::function<void(const QString &, const QString &)> codeIssued;
        // The change feed's port; 0: one of the system's choosing.
        quint16 feedPort = 0;
        // The second front end's port (the partner organisation's); 0: one of the system's choosing.
        quint16 otherPort = 0;
        // Where each feedback that the feedback form sends goes, as the service received it (with its
        // "language"), and the labels of its platform and category.
        std::function<void(const QJsonObject &feedback, const QString &platform, const QString &category)>
            feedbackReceived = {};
        // Who holds the client's end of a connection: the company sign-in serves only the service's own user.
        CompanySignIn::PeerOwner peerOwner = loopbackPeerOwner;
    };

    // Throws std::runtime_error when the data file cannot be opened or written.
    explicit LocalService(Options options);
    ~LocalService() override;

    test::StandInService &service() { return *m_service; }
    QString frontendURL() const;
    const CompanySignIn &companySignIn() const { return *m_companySignIn; }
    // Whether the records were read from the file rather than seeded now.
    bool wasRestored() const { return m_restored; }

    // The feed message for one change, nothing for a change the feed does not report.
    static std::optional<QJsonObject> feedMessage(const RecordChange &change, const QString &connectionId);

private:
    void afterRequest();
    void reportNewCodes();
    void reportFeedback();

    Options m_options;
    std::unique_ptr<test::StandInService> m_service;
    std::unique_ptr<CompanySignIn> m_companySignIn;
    RecordFile m_file;
    // What the service held after the last request that changed anything.
    ModelRecords m_saved;
    // The changes since then that the file refused, in order.
    QList<RecordChange> m_unwritten;
    QMap<QString, test::StandInAccountModel::SignInCode> m_reportedCodes;
    bool m_restored = false;
};

} // namespace hv::local
