/*
 * Loads one picture over the network and paints it clipped to a circle, or a person symbol while
 * there is none. load() empties the picture and starts a request, finished() fills it from the
 * current reply, and paintEvent draws whatever m_picture then holds.
 */
#include "Scenes/Settings/SettingsAvatarView.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QImage>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

namespace hv {

namespace {

bool isPictureAddress(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QStringLiteral("https") || scheme == "http");
}

} // namespace

SettingsAvatarView::SettingsAvatarView(QWidget *parent) : QWidget(parent) {
    setFixedSize(side, side);
    connect(&m_network, &QNetworkAccessManager::finished, this, &SettingsAvatarView::finished);
}

void SettingsAvatarView::load(const QString &address) {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    m_picture = QPixmap();
    update();
    const QUrl url(address, QUrl::StrictMode);
    if (!isPictureAddress(url)) {
        // A refused address starts no request, so loadFinished is not emitted for it; the symbol
        // stays.
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_reply = m_network.get(request);
}

void SettingsAvatarView::finished(QNetworkReply *reply) {
    reply->deleteLater();
    // Replies are handed to deleteLater before this check, so a replaced one is freed too. m_reply
    // is a QPointer and empties itself once its reply is deleted.
    if (reply != m_reply) {
        return;
    }
    QImage image;
    if (reply->error() == QNetworkReply::NoError && image.loadFromData(reply->readAll())) {
        m_picture = QPixmap::fromImage(image);
    }
    update();
    emit loadFinished();
}

void SettingsAvatarView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    painter.setClipPath(circle);
    if (!m_picture.isNull()) {
        // The whole picture fits inside the square: 64 by 32 pixels become 32 by 16, drawn at (0,
        // 8).
        const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawPixmap(target, m_picture);
        return;
    }
    painter.fillRect(rect(), viewColors::systemFill().resolved(AppSharedData::isDarkMode()));
    constexpr qreal symbolSize = 30;
    const QPixmap person = controlTheme::symbol(QStringLiteral("person.fill"), controlTheme::tertiaryLabel(),
                                                symbolSize, devicePixelRatioF());
    // With a side of 32 the symbol starts at (1, 4), so its box ends at 34 and its last 2 points
    // are cut off.
    const QPointF at((width() - symbolSize) / 2, (height() - symbolSize) / 2 + 3);
    painter.drawPixmap(at, person);
}

} // namespace hv
