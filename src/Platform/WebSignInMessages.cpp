#include "Platform/WebSignInMessages.h"

#include <QCborValue>
#include <QtEndian>

namespace hv::webSignIn {

QByteArray frame(const QCborMap &message) {
    const QByteArray body = message.toCborValue().toCbor();
    QByteArray framed(4, Qt::Uninitialized);
    qToBigEndian(quint32(body.size()), framed.data());
    return framed + body;
}

std::optional<QCborMap> MessageReader::next() {
    if (m_broken || m_buffer.size() < 4) {
        return std::nullopt;
    }
    const quint32 size = qFromBigEndian<quint32>(m_buffer.constData());
    if (size > quint32(maximumFrameSize)) {
        m_broken = true;
        return std::nullopt;
    }
    if (m_buffer.size() < 4 + qsizetype(size)) {
        return std::nullopt;
    }
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(m_buffer.mid(4, size), &error);
    m_buffer.remove(0, 4 + size);
    if (error.error != QCborError::NoError || !value.isMap()) {
        m_broken = true;
        return std::nullopt;
    }
    return value.toMap();
}

} // namespace hv::webSignIn
