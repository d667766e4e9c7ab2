/*
 * Lays out the form for switching the front end and checks the address while it is typed. Each
 * change of the text runs through address, host and isValid, which decide the error and whether
 * Continue is enabled. Continue and Return both end in continueAction, which reduces the text to
 * its host and has the store boot it.
 */
#include "Scenes/Auth/Screens/DevConfigView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/ModuleSwitches.h"
#include "Networking/ServerConfigurationManager.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace hv {

DevConfigView::DevConfigView(OnSuccess onSuccess, std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_store(new DevConfigStore(std::move(onSuccess), this)), m_onCancel(std::move(onCancel)) {
    setFixedWidth(fixedWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    auto *switchSection = new GroupBoxSection(Qt::AlignHCenter);
    m_field = new AuthTextField(QStringLiteral("Enter frontend url"), QString::fromLatin1(prefix));
    m_continue = new AuthButton(localized("Continue"), AuthButton::Style::prominent);
    auto *switchColumn =
        screenParts::column({screenParts::text(localized("Switch to environment:"), 17), m_field, m_continue}, 6);
    switchSection->addChild(switchColumn);
    layout->addWidget(switchSection);

    // In production this block is skipped and m_shortToken stays null, so users of shortTokenRow
    // must allow for that.
    if (ServerConfigurationManager::environment() != ServerConfigurationManager::Environment::prod) {
        layout->addWidget(screenParts::text(localized("Dev options:"), 17));
        auto *options = new GroupBoxSection(Qt::AlignHCenter);
        // The switch starts from the current useShortToken and writes straight back to it, so it
        // takes effect without Continue.
        m_shortToken = GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::plain("Use short token"),
                                              std::nullopt, false, useShortToken, [](bool on) { useShortToken = on; });
        options->addChild(m_shortToken);
        layout->addWidget(options);
    }

    m_back = new AuthButton(localized("Back"), AuthButton::Style::bordered);
    layout->addWidget(m_back);

    m_tasks = new ScreenTasks(this, m_store->tasks());
    connect(m_field, &AuthTextField::textChanged, this, &DevConfigView::inputChanged);
    connect(m_field->field(), &QLineEdit::returnPressed, this, &DevConfigView::continueAction);
    connect(m_continue, &QAbstractButton::clicked, this, &DevConfigView::continueAction);
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_onCancel(); });
    // Sets the first state: an address with no host is not valid, so Continue starts disabled.
    inputChanged();
}

QString DevConfigView::address(const QString &input) {
    const QString scheme = QString::fromLatin1(prefix);
    return input.startsWith(scheme) ? input : scheme + input;
}

// Only the host is kept: "dev.example.com/login" gives "dev.example.com". Strict parsing refuses
// malformed text instead of repairing it, and text without a host gives none.
std::optional<QString> DevConfigView::host(const QString &input) {
    const QUrl url(address(input), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url.host();
}

// The host needs a dot, so "localhost" is refused and "dev.example.com" passes.
bool DevConfigView::isValid(const QString &input) {
    const std::optional<QString> found = host(input);
    return found && found->contains(u'.');
}

void DevConfigView::inputChanged() {
    const bool valid = isValid(m_field->text());
    m_field->setError(valid ? std::nullopt
                            : std::optional<QString>(QStringLiteral("Frontend url format is not correct.")));
    m_continue->setEnabled(valid);
}

void DevConfigView::continueAction() {
    const QString input = m_field->text();
    const std::optional<QString> found = host(input);
    // Checked again because Return in the field arrives here without regard to whether the button
    // is enabled.
    if (!found || !isValid(input)) {
        return;
    }
    m_field->setText(*found);
    m_store->boot(QString::fromLatin1(prefix) + *found);
}

} // namespace hv
