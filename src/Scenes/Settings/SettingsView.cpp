/*
 * Builds the settings sheet once, in its constructor, and afterwards only updates it. Clicks and
 * the picker's choice go to the store; the store's signals come back to refresh, which redraws
 * user, workspace and picker, and to showDropdownOpen, which holds the rows while the list is
 * open. Rows are kept in m_rows under their untranslated text, and refresh, applyColors and
 * eventFilter look some of them up by that key, so a renamed key must change in all of these
 * places. Showing the sheet starts the refresh of the organisations.
 */
#include "Scenes/Settings/SettingsView.h"

#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Settings/SettingsAvatarView.h"
#include "Scenes/Settings/SettingsViewDropdownView.h"
#include "Scenes/_Components/ButtonMenuStyle.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/DividerNSView.h"
#include "Scenes/_Components/KeyboardUse.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace hv {

namespace {

// The holder carries the margins, so the line itself stays 1 high: in the 230-wide sheet it is 210
// wide, and the divider takes 1 + 4 + 4 = 9 in height.
QWidget *divider(QWidget *parent) {
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(10, 4, 10, 4);
    auto *line = new DividerNSView(holder);
    line->setFixedHeight(1);
    layout->addWidget(line);
    return holder;
}

// Margins and spacing are set explicitly because a new layout otherwise takes them from the style.
QVBoxLayout *column(QWidget *owner, const QMargins &margins, int spacing = 0) {
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// Labels draw their text with WindowText and buttons with ButtonText, so setting both lets one
// helper serve either. It starts from the widget's own palette to keep the other colours.
void setTextColor(QWidget *widget, const QColor &color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace

SettingsView::SettingsView(DataProvider &provider, SettingsStore::Shell shell, QWidget *parent)
    : QWidget(parent), m_store(new SettingsStore(provider, std::move(shell), this)) {
    // When the sheet is itself the window, window() returns the sheet and nothing is hidden.
    // setDismiss replaces this default.
    m_dismiss = [this] {
        if (window() != this) {
            window()->hide();
        }
    };
    setFixedWidth(sheetWidth);
    // Its popover has no title bar: a reader announces the window by the button that opens it.
    setAccessibleName(localized("Settings"));
    auto *outer = column(this, {});
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    auto *layout = column(m_content, {});

    // The parts are created in the order they appear, which is also the order of m_rowOrder. They
    // must all exist before refresh() below, which uses the avatar, the labels, the picker and two
    // of the rows without checking them.
    layout->addWidget(makeHeader());
    layout->addWidget(divider(m_content));
    layout->addWidget(makeWorkspaceSection());
    layout->addWidget(divider(m_content));

    auto *links = new QWidget(m_content);
    auto *linkRows = column(links, QMargins(4, 0, 4, 0));
    addRow(linkRows, QStringLiteral("Reports"), [this] { m_store->openPage(DataProvider::RedirectURL::reports); });
    addRow(linkRows, QStringLiteral("Manage projects"),
           [this] { m_store->openPage(DataProvider::RedirectURL::manageProjects); });
    addRow(linkRows, QStringLiteral("Screenshots"),
           [this] { m_store->openPage(DataProvider::RedirectURL::screenshots); });
    addRow(linkRows, QStringLiteral("Preferences"), [this] { m_store->openPreferences(Preferences::general); });
    layout->addWidget(links);
    layout->addWidget(divider(m_content));

    auto *support = new QWidget(m_content);
    auto *supportRows = column(support, QMargins(4, 0, 4, 0));
    addRow(supportRows, QStringLiteral("Help"), [] { SettingsStore::open(SettingsStore::helpPageURL()); });
    addRow(supportRows, QStringLiteral("Share feedback"), [this] { m_store->showFeedback(); });
    layout->addWidget(support);
    layout->addWidget(divider(m_content));

    auto *end = new QWidget(m_content);
    auto *endRows = column(end, QMargins(4, 0, 4, 8));
    addRow(endRows, QStringLiteral("Log out"), [this] { logOut(); });
    layout->addWidget(end);

    connect(m_store, &SettingsStore::changed, this, &SettingsView::refresh);
    connect(m_store, &SettingsStore::organizationsChanged, this, &SettingsView::refresh);
    connect(m_store, &SettingsStore::dropdownIsOpenChanged, this, &SettingsView::showDropdownOpen);
    themeHandler(this);
    controlTheme::follow(this, [this] { applyColors(); });
    // The store's signals report only later changes, so the first fill is asked for here.
    refresh();
}

SettingsView::~SettingsView() = default;

QWidget *SettingsView::makeHeader() {
    auto *header = new QWidget(m_content);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(10, 10, 10, 8);
    row->setSpacing(8);
    m_avatar = new SettingsAvatarView(header);
    row->addWidget(m_avatar, 0, Qt::AlignTop);

    auto *details = new QWidget(header);
    auto *lines = column(details, {});
    m_name = new QLabel(details);
    m_name->setFont(controlTheme::systemFont(13, QFont::DemiBold));
    m_email = new QLabel(details);
    m_email->setFont(controlTheme::systemFont(10));
    // Name and address are data, not markup: plain text shows a name such as "<b>Ann</b>" exactly
    // as written instead of in bold.
    for (QLabel *label : {m_name, m_email}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    auto *account = new QPushButton(localized("Account settings"), details);
    account->setFlat(true);
    account->setCursor(Qt::PointingHandCursor);
    account->setFont(controlTheme::systemFont(13));
    account->installEventFilter(this);

    connect(account, &QPushButton::clicked, this, [this] { m_store->openPreferences(Preferences::account); });
    // The link looks different from the menu rows and so does not go through addRow, but it is
    // registered like them: it comes first in shownRows() and is disabled with the rest while the
    // picker's list is open.
    m_rows.insert(QStringLiteral("Account settings"), account);
    m_rowOrder.append(QStringLiteral("Account settings"));
    lines->addWidget(m_name);
    lines->addWidget(m_email);
    lines->addWidget(account, 0, Qt::AlignLeft);
    row->addWidget(details, 1, Qt::AlignTop);
    return header;
}

QWidget *SettingsView::makeWorkspaceSection() {
    auto *section = new QWidget(m_content);
    auto *layout = column(section, QMargins(10, 4, 10, 8), 4);
    m_caption = new QLabel(localized("Workspace"), section);
    m_caption->setFont(controlTheme::systemFont(10));
    layout->addWidget(m_caption);
    // The picker keeps its open state in the store through this binding: opening it calls
    // setDropdownOpen, whose signal leads to showDropdownOpen. The provider is dereferenced
    // unchecked because the constructor has just received it by reference. The items are still
    // empty here; refresh() passes in the real ones.
    m_dropdown = new SettingsViewDropdownView(
        Binding<bool>([this] { return m_store->dropdownIsOpen(); },
                      [this](const bool &open) { m_store->setDropdownOpen(open); }),
        localized("Workspace"), m_store->provider()->workspace(),
        SettingsViewDropdownView::makeItems(m_store->organizations()),
        [this](const Organization::Workspace &workspace) { m_store->selectWorkspace(workspace); }, section);
    layout->addWidget(m_dropdown);
    return section;
}

// The button's parent comes from the layout, so the layout must already be set on its widget. The
// key is both the text to translate and the row's name in m_rows; it has to be unique, since a
// second row with the same key would replace the first in the map.
QAbstractButton *SettingsView::addRow(QLayout *layout, const QString &key, std::function<void()> action) {
    auto *button = new QPushButton(localized(key), layout->parentWidget());
    ButtonMenuStyle::apply(button);
    connect(button, &QPushButton::clicked, this, std::move(action));
    layout->addWidget(button);
    m_rows.insert(key, button);
    m_rowOrder.append(key);
    return button;
}

QStringList SettingsView::shownRows() const {
    QStringList shown;
    for (const QString &key : m_rowOrder) {
        // isHidden() tells whether the row itself was hidden. isVisible() would be false for every
        // row while the sheet is not on screen.
        if (!m_rows.value(key)->isHidden()) {
            shown.append(key);
        }
    }
    return shown;
}

void SettingsView::refresh() {
    const DataProvider *provider = m_store->provider();
    // Once the session has ended the sheet keeps its last texts.
    if (!provider) {
        return;
    }
    const User &user = provider->user();
    m_name->setText(user.name);
    m_email->setText(user.email);
    // An unchanged address is not loaded again while its picture is held. Without a picture each
    // refresh starts a load, so one that failed gets another try.
    if (user.profilePicture != m_avatarAddress || !m_avatar->hasPicture()) {
        m_avatarAddress = user.profilePicture;
        m_avatar->load(m_avatarAddress);
    }
    const Workspace &workspace = provider->workspace();
    // The label depends on the provider's wording for projects, which may change with the session,
    // so the text is set at each refresh rather than once in addRow.
    m_rows.value(QStringLiteral("Manage projects"))
        ->setText(stringWithFormat(localized("Manage projects"), {provider->projectLabelPlural()}));
    m_rows.value(QStringLiteral("Screenshots"))->setVisible(workspace.settings.screenshotsEnabled);
    m_caption->setText(m_store->isSwitching() ? localized("Switching workspace…") : localized("Workspace"));
    enableDropdown(!m_store->isDropdownDisabled());
    m_dropdown->setInputs(workspace, SettingsViewDropdownView::makeItems(m_store->organizations()));
}

// A disabled control loses the keyboard, and Qt leaves it nowhere: the keyboard goes back to the picker once it
// takes input again, unless the user has put it elsewhere meanwhile.
void SettingsView::enableDropdown(bool enabled) {
    // Asks for the picker's own state, whatever its ancestors' state is. Repeated refreshes in the
    // same state end here, so a second disabled refresh cannot overwrite the remembered control
    // with null.
    if (enabled == m_dropdown->isEnabledTo(m_dropdown->parentWidget())) {
        return;
    }
    // Read before the state changes, because disabling the picker takes the focus away from its
    // controls.
    QWidget *focused = QApplication::focusWidget();
    if (!enabled) {
        m_keyboardInDisabledDropdown = m_dropdown->isAncestorOf(focused) ? focused : nullptr;
        m_dropdown->setEnabled(false);
        return;
    }
    m_dropdown->setEnabled(true);
    // Taking the pointer out makes it good for one return only; being a QPointer, it is null if
    // the control has been deleted meanwhile.
    const QPointer<QWidget> returned = std::exchange(m_keyboardInDisabledDropdown, nullptr);
    // If the keyboard was in the picker when a switch began and no widget has it when the switch
    // ends, it goes back. If the user clicked into another control, focused is set and stays as it
    // is.
    if (returned && !focused && window()->isActiveWindow()) {
        returned->setFocus(Qt::OtherFocusReason);
    }
}

void SettingsView::applyColors() {
    setTextColor(m_name, controlTheme::label());
    setTextColor(m_email, controlTheme::secondaryLabel());
    setTextColor(m_caption, controlTheme::secondaryLabel());
    // The style sheet sets the link's colour together with its flat, left-aligned look, so the
    // colour has to be written into it again on each theme change. name() gives it as #rrggbb,
    // without alpha.
    m_rows.value(QStringLiteral("Account settings"))
        ->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; color: %1; }")
                            .arg(controlTheme::controlAccent().name()));
    for (DividerNSView *line : findChildren<DividerNSView *>()) {
        line->updateColor();
    }
}

void SettingsView::showDropdownOpen(bool open) {
    // Every row waits until the list closes. The picker itself stays enabled: disabling its field would close
    // the open list, whose rows can still be chosen.
    for (QAbstractButton *row : std::as_const(m_rows)) {
        row->setEnabled(!open);
    }
}

// The link the keyboard moved to is underlined, as a link under the pointer of a web page is; the focus the sheet
// hands it on opening marks it only when a key opened the sheet, and a click's focus marks nothing.
bool SettingsView::eventFilter(QObject *watched, QEvent *event) {
    QAbstractButton *link = m_rows.value(QStringLiteral("Account settings"));
    if (watched == link && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        QFont font = link->font();
        // Every focus loss clears the underline, since the first condition then fails. Tab into
        // the link gives TabFocusReason and underlines it; a click gives MouseFocusReason and does
        // not.
        font.setUnderline(
            event->type() == QEvent::FocusIn &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason ||
             (reason == Qt::ActiveWindowFocusReason && link->window()->testAttribute(Qt::WA_KeyboardFocusChange))));
        link->setFont(font);
    }
    // The event is only observed, so the link still handles its focus as usual.
    return QWidget::eventFilter(watched, event);
}

void SettingsView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and need no new list; only a show by the application counts as an opening.
    if (!event->spontaneous()) {
        // The sheet opens with the keyboard on its first control: opened from the keyboard, it shows it.
        markKeyboardUseAtOpen(window());
        m_store->refreshOrganizations();
    }
}

void SettingsView::logOut() {
    if (m_dismiss) {
        // The sheet goes first, so that it no longer covers the screen when the store's queued
        // confirmation runs. A replacement set with setDismiss must not delete this view at once,
        // as m_store is used right after.
        m_dismiss();
    }
    m_store->logOut();
}

} // namespace hv
