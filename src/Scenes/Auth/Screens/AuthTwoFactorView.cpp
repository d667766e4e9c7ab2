/*
 * Lays out the code sheet and joins the boxes to the store. A complete code goes from the field
 * coordinator through verify to the store; the answer comes back as messageChanged, which
 * refreshes the message line, and codeRefused, which empties the boxes. The view keeps no copy of
 * the message: showMessage reads it from the store each time.
 */
#include "Scenes/Auth/Screens/AuthTwoFactorView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/AuthControlWrapperView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {

QLabel *loginLogo() {
    QSvgRenderer renderer(QStringLiteral(":/icons/logo-login.svg"));
    const QSize size = renderer.defaultSize();
    // The picture is drawn at twice its size for dense screens: a logo of 100 by 40 gets 200 by 80
    // pixels but still takes up 100 by 40 in the layout.
    constexpr qreal ratio = 2;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap holds undefined pixels, so it has to be cleared before the logo is drawn over
    // it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // Ended by hand, as the pixmap should not be handed to the label while a painter is still
    // active on it.
    painter.end();
    auto *logo = new QLabel();
    logo->setPixmap(pixmap);
    logo->setAlignment(Qt::AlignHCenter);
    return logo;
}

} // namespace

AuthTwoFactorView::AuthTwoFactorView(std::shared_ptr<AuthProvider> provider, QString email,
                                     std::optional<AuthResponse> authResponse,
                                     std::function<void(AuthResponse)> onSuccess, std::function<void()> onCancel,
                                     QWidget *parent)
    : QWidget(parent), m_store(new AuthTwoFactorStore(std::move(provider), std::move(email), std::move(authResponse),
                                                      std::move(onSuccess), this)),
      m_onCancel(std::move(onCancel)) {
    setFixedWidth(fixedWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 32, 20, 32);
    layout->setSpacing(16);
    layout->addWidget(loginLogo());

    // The email argument was moved into the store above and is no longer usable here, so the
    // address is read back.
    m_emailLine = screenParts::text(localized("Your verification code was sent to") + u' ' + m_store->email(), 13,
                                    screenParts::Tone::secondary);
    layout->addWidget(screenParts::column({screenParts::text(localized("Check your email"), 26), m_emailLine}, 8));

    auto *boxes = new QWidget();
    auto *row = new QHBoxLayout(boxes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The two stretches centre the boxes. Six boxes of 36 and five gaps of 10 make 266, which fits
    // into the 280 that the fixed width of 320 leaves between the side margins; a wider box or gap
    // must keep within that.
    row->addStretch(1);
    for (HourvaneBaseTextField *field : m_fieldCoordinator.fields()) {
        auto *box = new AuthControlWrapperView(field, true);
        box->setFixedWidth(36);
        row->addWidget(box);
    }
    row->addStretch(1);
    m_messageLabel = screenParts::text(QString(), 11);
    m_messageLabel->hide();
    layout->addWidget(screenParts::column({boxes, m_messageLabel}, 0));

    m_resend = new AuthButton(localized("Resend code"), AuthButton::Style::plain);
    layout->addWidget(m_resend, 0, Qt::AlignHCenter);
    m_cancel = new AuthButton(localized("Cancel"), AuthButton::Style::bordered);
    layout->addWidget(m_cancel);

    m_tasks = new ScreenTasks(this, m_store->tasks());
    connect(m_resend, &QPushButton::clicked, this, &AuthTwoFactorView::resendCode);
    // onCancel is called without a test, so the caller has to pass one: an empty std::function
    // throws when called.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_onCancel(); });
    connect(m_store, &AuthTwoFactorStore::messageChanged, this, &AuthTwoFactorView::showMessage);
    connect(m_store, &AuthTwoFactorStore::codeRefused, this, [this] { m_fieldCoordinator.clear(); });
    // The message colour is written into the label's palette as a fixed value, so it has to be set
    // again when the theme changes.
    controlTheme::follow(this, [this] { showMessage(); });
    onFirstAppear(this, [this] {
        // Until this runs, the coordinator has no receiver and completed codes go nowhere.
        m_fieldCoordinator.onSendCode = [this](const QString &code) { verify(code); };
        // The first box is the timer's context, so nothing is called if it is deleted within the
        // 200 ms.
        QTimer::singleShot(200, m_fieldCoordinator.fields().first(),
                           [field = m_fieldCoordinator.fields().first()] { field->setFocus(Qt::OtherFocusReason); });
    });
}

void AuthTwoFactorView::showMessage() {
    const std::optional<Message> &message = m_store->message();
    // Comes before the early return, so that a message reset to nothing, as at the start of a
    // resend, hides the line.
    m_messageLabel->setVisible(message.has_value());
    if (!message) {
        return;
    }
    m_messageLabel->setText(message->text);
    QPalette colors = m_messageLabel->palette();
    colors.setColor(QPalette::WindowText,
                    message->tone == Message::Tone::red ? controlTheme::systemRed() : controlTheme::controlAccent());
    m_messageLabel->setPalette(colors);
}

void AuthTwoFactorView::verify(const QString &code) {
    m_store->verify(code);
}

void AuthTwoFactorView::resendCode() {
    m_store->resendCode();
}

} // namespace hv
