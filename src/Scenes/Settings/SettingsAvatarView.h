#pragma once

#include <QNetworkAccessManager>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QNetworkReply;

namespace hv {

// The signed-in user's picture in a 32-point circle, loaded from its address without a cache of its own; a
// grey circle with a person symbol stands in until the picture has loaded, and for good when the address is
// no address or the load fails.
class SettingsAvatarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 32;

    explicit SettingsAvatarView(QWidget *parent = nullptr);

    // Starts loading the picture at the address; an earlier load still under way is dropped.
    void load(const QString &address);
    bool hasPicture() const { return !m_picture.isNull(); }

signals:
    // A load ended, with a picture or without.
    void loadFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void finished(QNetworkReply *reply);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QPixmap m_picture;
};

} // namespace hv
