#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace hv {

class CachedAsyncImage;

// The user's picture in the account tab, 80 points square with rounded corners: the image of the address, or
// while there is none (no address, loading, failed) the initials of the name on the name's colour. While the
// pointer is over it, "Edit" shows along its lower edge; a click runs the action. Given an action, Tab reaches it and
// Space or Return runs the action; while the keyboard is on it, it wears the accent ring and shows "Edit".
class AccountProfilePicture final : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 80;

    AccountProfilePicture(std::optional<QUrl> url, QString name, std::function<void()> onClick,
                          QWidget *parent = nullptr);

    void setUrl(const std::optional<QUrl> &url);
    void setName(const QString &name);
    const QString &name() const { return m_name; }
    CachedAsyncImage *image() const { return m_image; }
    bool isShowingEdit() const { return m_hovered || hasFocus(); }
    QWidget *editBand() const { return m_editBand; }
    QWidget *focusRing() const { return m_focusRing; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool hovered);
    void showMarks();

    QString m_name;
    std::function<void()> m_onClick;
    CachedAsyncImage *m_image;
    QWidget *m_editBand;
    QWidget *m_focusRing;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace hv
