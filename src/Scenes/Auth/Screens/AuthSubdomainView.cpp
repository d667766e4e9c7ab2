/*
 * Shows one button for each company sign-in method the store has loaded and passes clicks back to
 * the store. The store is told to load when the view first appears; its configurationsChanged
 * signal then leads to showButtons(), which adds the buttons, starts loading their logos and gives
 * the first one the keyboard. The store is a child of the view, so a sign-in still running when
 * the view is destroyed finds its QPointer empty.
 */
#include "Scenes/Auth/Screens/AuthSubdomainView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/CachedAsyncImage.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"

#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace hv {

namespace {

// The side of the square the icon is fitted into, in device-independent pixels.
constexpr int logoSide = 22;

// A company's logo before the title, once it has loaded; the title alone until then and when it cannot load.
void showLogo(AuthButton *button, const std::optional<QString> &logoUrl) {
    const QUrl url(logoUrl.value_or(QString()), QUrl::StrictMode);
    // A relative address such as "logo.png" parses as valid but has no scheme, so it is turned
    // away here and the button keeps its title alone.
    if (!logoUrl || !url.isValid() || url.scheme().isEmpty()) {
        return;
    }
    // The loader is a child of the button, and the button is also the connection's context, so the
    // two pointers captured below cannot be used after the button is gone.
    auto *loader = new CachedAsyncImageLoader(
        std::make_shared<PersistentImageCache>(PersistentImageCache::Config::cacheDirectory()), button);
    QObject::connect(loader, &CachedAsyncImageLoader::imageChanged, button, [button, loader] {
        if (const auto &image = loader->image()) {
            button->setIconSize(QSize(logoSide, logoSide));
            // The image is scaled to fit 44 by 44 pixels, twice the icon's side, to stay sharp on
            // high-density screens. The proportions are kept: a 100 by 50 logo becomes 44 by 22.
            button->setIcon(QPixmap::fromImage(
                image->scaled(QSize(logoSide, logoSide) * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            // The icon changes the button's preferred width, and the layout has to be told to ask
            // for it again.
            button->updateGeometry();
        }
    });
    // Started after the connection is made, so an image that is ready during the call is not
    // missed.
    loader->load(url);
}

} // namespace

AuthSubdomainView::AuthSubdomainView(std::shared_ptr<AuthProvider> provider, QString subdomain, AuthUserInfo info,
                                     Organization::Workspace workspace, OnSuccess onSuccess,
                                     std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent),
      m_store(new AuthSubdomainStore(std::move(provider), info, std::move(workspace), std::move(onSuccess), this)),
      m_onCancel(std::move(onCancel)) {
    auto *content = new QWidget();
    m_buttons = new QVBoxLayout(content);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(12);
    m_wrapper = screenParts::stepFrame(
        this, subdomain, info.email, [this] { m_onCancel(); }, content);
    m_tasks = new ScreenTasks(this, m_store->tasks());
    connect(m_store, &AuthSubdomainStore::configurationsChanged, this, &AuthSubdomainView::showButtons);
    // Loading waits for the first appearance, so a view that is built but never shown sends no
    // request. By then the signal is connected.
    onFirstAppear(this, [this] { m_store->load(); });
}

// Adds to the buttons already there and clears none, so it has to run once per view: a second
// configurationsChanged would show each method twice.
void AuthSubdomainView::showButtons() {
    for (const LoginConfiguration &configuration : m_store->configurations()) {
        AuthButton *button = nullptr;
        if (configuration.kind() == LoginConfiguration::Kind::oAuth) {
            button = new AuthButton(localized("Continue with OAuth"), AuthButton::Style::bordered);
            connect(button, &QPushButton::clicked, this,
                    [this, settings = *configuration.oAuthSettings()] { continueWithOAuth(settings); });
        } else if (configuration.kind() == LoginConfiguration::Kind::saml) {
            button = new AuthButton(localized("Continue with SAML"), AuthButton::Style::bordered);
            connect(button, &QPushButton::clicked, this,
                    [this, settings = *configuration.samlSettings()] { continueWithSAML(settings); });
        } else {
            // Skipped methods leave no gap, so positions in m_buttonList can differ from those in
            // the configurations: an unsupported method followed by SAML2 gives one button, at
            // index 0.
            continue;
        }
        showLogo(button, configuration.logoUrl());
        m_buttons->addWidget(button);
        m_buttonList.append(button);
    }
    // The step has no field: the keyboard starts on its first way in, once the ways have come up (on the next
    // turn), unless the user has put it on something else that is shown meanwhile.
    QTimer::singleShot(0, this, [this] {
        QWidget *focused = window()->focusWidget();
        // Focus is taken when the window has no focus widget, when that widget is hidden, or when
        // it lies inside this view. A visible widget elsewhere in the window, such as a field the
        // user is typing in, keeps it.
        if (!m_buttonList.isEmpty() && isVisible() && (!focused || !focused->isVisible() || isAncestorOf(focused))) {
            m_buttonList.first()->setFocus(Qt::TabFocusReason);
        }
    });
}

void AuthSubdomainView::continueWithOAuth(const LoginConfiguration::OAuth &configuration) {
    m_store->continueWithOAuth(configuration);
}

void AuthSubdomainView::continueWithSAML(const LoginConfiguration::SAML2 &configuration) {
    m_store->continueWithSAML(configuration);
}

} // namespace hv
