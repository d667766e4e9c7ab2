#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace hv {

// The page frame of a sign-in screen: the logo, the title, an optional subtitle, an optional cancel link, the
// screen's own controls under them, and the footer strip with the product-suite logo at the bottom edge. Five
// quick clicks on the logo run the hidden-menu action when there is one. Texts are shown as given.
class AuthScreenWrapperView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> subtitle = std::nullopt;
        // The cancel link's text; absent, the localised "Log in with different account".
        std::optional<QString> cancelTitle = std::nullopt;
        // Present, the cancel link is shown and runs it.
        std::function<void()> onCancel = {};
        // Present, five quick clicks on the logo run it.
        std::function<void()> onLogoHiddenMenu = {};
    };

    AuthScreenWrapperView(const QString &title, Options options, QWidget *content, QWidget *parent = nullptr);

    QLabel *logo() const { return m_logo; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QPushButton *cancelButton() const { return m_cancel; }
    QWidget *footer() const { return m_footer; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTheme();
    void logoClicked();

    Options m_options;
    QLabel *m_logo;
    QLabel *m_title;
    QLabel *m_subtitle = nullptr;
    QPushButton *m_cancel = nullptr;
    QWidget *m_footer;
    QLabel *m_suiteLogo;
    int m_taps = 0;
    QElapsedTimer m_sinceTap;
};

} // namespace hv
