/*
 * Builds the first sign-in screen and passes its actions on to AuthStore, which does the work. The
 * buttons, the e-mail field and the footer are made once in makeContent; rebuildFrame puts a frame
 * around them and does so again whenever the store reports a new subtitle, so typed text survives
 * a change of server. Signing up and logging in share the same buttons and calls, and the mode
 * changes only the wording here. The developer's sheet is a separate dialog whose choice comes
 * back through applyDeveloperEnvironment.
 */
#include "Scenes/Auth/Screens/AuthView.h"

#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/DevConfigView.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/Auth/SignInHosts.h"
#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"
#include "Scenes/_Components/ThirdPartyButtonStyle.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {

QPushButton *providerButton(const QString &title, const QString &icon) {
    auto *button = new QPushButton(title);
    button->setIcon(QIcon(icon));
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ThirdPartyButtonStyle::apply(button);
    return button;
}

// A hairline in the quaternary label colour, its width free.
class DividerLine final : public QWidget {
public:
    DividerLine() {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // paintEvent asks for the colour at each paint, so a repaint is enough to take on a new
        // theme.
        controlTheme::follow(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), controlTheme::separator()); }
};

QWidget *orDivider() {
    auto *divider = new QWidget();
    auto *row = new QHBoxLayout(divider);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(8);
    // Both lines have stretch 1 and the word between them 0, so they share the spare width equally
    // and the word stays in the middle.
    row->addWidget(new DividerLine(), 1, Qt::AlignVCenter);
    row->addWidget(screenParts::text(localized("OR"), 13, screenParts::Tone::secondary), 0, Qt::AlignVCenter);
    row->addWidget(new DividerLine(), 1, Qt::AlignVCenter);
    return divider;
}

} // namespace

AuthView::AuthView(QString email, Provider provider, std::optional<QString> subtitle, OnSuccess onSuccess,
                   OnPasswordless onPasswordless, QWidget *parent)
    : QWidget(parent),
      m_store(new AuthStore(std::move(provider), std::move(subtitle),
                            {.onSuccess = std::move(onSuccess), .onPasswordless = std::move(onPasswordless)}, this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order matters: rebuildFrame needs the layout and the content to exist already, and
    // makeContent creates the e-mail field that is filled next.
    m_content = makeContent();
    m_email->setText(email);
    rebuildFrame();
    // Made after the first frame, which is why rebuildFrame has to test m_tasks for null.
    m_tasks = new ScreenTasks(this, m_store->tasks());
    // The frame's subtitle and cancel link name the server.
    connect(m_store, &AuthStore::subtitleChanged, this, &AuthView::rebuildFrame);
    // No server is contacted from the constructor; the first task starts when the screen is shown.
    onFirstAppear(this, [this] { useServer(SignInHosts::shared().configuredFrontendURL()); });
    // Called once by hand: an empty starting address changes no text, so Continue cannot rely on a
    // change signal for its first state.
    emailChanged();
}

AuthView::~AuthView() {
    // The sheet is a child of the window, not of this view, so it would otherwise stay open after
    // the view is gone. The QPointer is null if it was already deleted, and deleting null does
    // nothing.
    delete m_devConfigSheet;
}

QWidget *AuthView::makeContent() {
    m_google = providerButton(localized("Continue with Google"), QStringLiteral(":/icons/logo-google.svg"));
    m_microsoft = providerButton(localized("Continue with Microsoft"), QStringLiteral(":/icons/logo-microsoft.svg"));
    m_apple = providerButton(localized("Continue with Apple"), QStringLiteral(":/icons/apple.logo.svg"));
    m_email = new AuthTextField(localized("Enter your email"));
    m_continue = new AuthButton(localized("Continue with email"), AuthButton::Style::prominent);
    auto *methods = screenParts::column({m_google, m_microsoft, m_apple, orDivider(), m_email, m_continue}, 12);

    auto *footer = new QWidget();
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->setSpacing(0);
    m_footerQuestion = screenParts::text(QString(), 13, screenParts::Tone::secondary);
    m_footerQuestion->setWordWrap(false);
    m_footerLink = new AuthButton(QString(), AuthButton::Style::plain);
    footerRow->addStretch(1);
    footerRow->addWidget(m_footerQuestion);
    footerRow->addWidget(screenParts::text(localized(" "), 13, screenParts::Tone::secondary));
    footerRow->addWidget(m_footerLink);
    footerRow->addStretch(1);

    auto *content = screenParts::column({methods, footer}, 24);
    connect(m_google, &QPushButton::clicked, this, &AuthView::signInWithGoogle);
    connect(m_microsoft, &QPushButton::clicked, this, &AuthView::signInWithMicrosoft);
    connect(m_apple, &QPushButton::clicked, this, &AuthView::signInWithApple);
    connect(m_email, &AuthTextField::textChanged, this, &AuthView::emailChanged);
    // Return reaches the field even while Continue is disabled, so the address is tested here as
    // well.
    connect(m_email->field(), &QLineEdit::returnPressed, this, [this] {
        if (isValidEmail(m_email->text())) {
            continueWithEmail();
        }
    });
    connect(m_continue, &QPushButton::clicked, this, &AuthView::continueWithEmail);
    connect(m_footerLink, &QPushButton::clicked, this, [this] {
        m_isSignup = !m_isSignup;
        updateMode();
    });
    return content;
}

// The frame's subtitle and cancel link are fixed when it is made, so a change of server makes it anew around
// the same content.
void AuthView::rebuildFrame() {
    AuthScreenWrapperView *old = m_wrapper;
    if (old) {
        // Taken out of the old frame first, or deleting that frame below would delete the content
        // and leave the field and button pointers dangling.
        m_content->setParent(nullptr);
    }
    const std::optional<QString> &subtitle = m_store->subtitle();
    AuthScreenWrapperView::Options options{.subtitle = subtitle,
                                           .cancelTitle = localized("Back to cloud version?"),
                                           .onCancel = {},
                                           .onLogoHiddenMenu = [this] { toggleDevConfigView(); }};
    // Only a screen with a subtitle gets a cancel action, which goes back to the configured front
    // end.
    if (subtitle) {
        options.onCancel = [this] { useServer(SignInHosts::shared().configuredFrontendURL()); };
    }
    m_wrapper = new AuthScreenWrapperView(QString(), std::move(options), m_content, this);
    layout()->addWidget(m_wrapper);
    // Qt hides a widget when its parent changes, so the content has to be shown again in its new
    // frame.
    m_content->show();
    delete old;
    // The new frame was made with an empty title, so the text for the current mode is put in now.
    updateMode();
    if (m_tasks) {
        // The new frame was added last and lies on top of the view's other children, so the cover
        // is raised above it again.
        m_tasks->cover()->raise();
    }
}

void AuthView::updateMode() {
    m_wrapper->titleLabel()->setText(localized(m_isSignup ? "Get started with Hourvane" : "Log in"));
    m_footerQuestion->setText(localized(m_isSignup ? "Already have an account?" : "Don't have an account?"));
    m_footerLink->setText(localized(m_isSignup ? "Log in" : "Sign up"));
    // The link's width depends on its text, so the footer row is told to measure it again.
    m_footerLink->updateGeometry();
}

std::optional<QString> AuthView::emailError(const QString &email) {
    if (email.isEmpty() || isValidEmail(email)) {
        return std::nullopt;
    }
    return localized("Email format is not correct.");
}

// Updates the error and the button separately: an empty field shows no error, since nothing was
// typed wrongly yet, while the button follows isValidEmail alone.
void AuthView::emailChanged() {
    const QString email = m_email->text();
    m_email->setError(emailError(email));
    m_continue->setEnabled(isValidEmail(email));
}

void AuthView::useServer(const QString &frontendURL) {
    m_store->useServer(frontendURL);
}

void AuthView::applyDeveloperEnvironment(std::shared_ptr<NetworkManager> networkManager) {
    if (m_devConfigSheet) {
        // With WA_DeleteOnClose, closing leaves the deletion to the event loop, so a callback from
        // inside the sheet that led here can still return into it.
        m_devConfigSheet->close();
    }
    m_store->applyDeveloperEnvironment(std::move(networkManager));
}

// The address is not tested here: the disabled button and the Return handler keep invalid text
// away, and any other caller has to do the same.
void AuthView::continueWithEmail() {
    m_store->continueWithEmail(m_email->text());
}

void AuthView::signInWithGoogle() {
    m_store->signIn(AuthStore::ProviderSignIn::google);
}

void AuthView::signInWithMicrosoft() {
    m_store->signIn(AuthStore::ProviderSignIn::microsoft);
}

void AuthView::signInWithApple() {
    m_store->signIn(AuthStore::ProviderSignIn::apple);
}

void AuthView::toggleDevConfigView() {
    // The same call opens and closes: if the sheet is there, it is closed and no second one is
    // made.
    if (m_devConfigSheet) {
        m_devConfigSheet->close();
        return;
    }
    auto *sheet = new QDialog(window());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the dialog's size to its content: it grows and shrinks with it, and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new DevConfigView(
        [self = QPointer<AuthView>(this)](std::shared_ptr<NetworkManager> client) {
            if (self) {
                self->applyDeveloperEnvironment(std::move(client));
            }
        },
        [sheet] { sheet->close(); }, sheet));
    controlTheme::follow(sheet);
    screenParts::returnKeyboardOnClose(sheet);
    m_devConfigSheet = sheet;
    sheet->show();
}

DevConfigView *AuthView::devConfigView() const {
    return m_devConfigSheet ? m_devConfigSheet->findChild<DevConfigView *>() : nullptr;
}

} // namespace hv
