/*
 * Builds the step that creates a workspace in one of the user's organisations and keeps its parts
 * in line with the chosen one. A click or key on the pull-down opens the menu, and a menu entry
 * calls select(), which stores the organisation and calls refresh(). Edits to the name and the
 * terms row call refresh() too, so visibility and the button's enabled state are worked out in
 * that one place. The button then hands the token, the organisation's id and the name to the
 * store, which runs the request.
 */
#include "Scenes/Auth/Screens/AuthCreateWorkspaceView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/AuthControlWrapperView.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/BannerView.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace hv {

namespace {

// The pull-down's face: a click anywhere in it opens the menu under it.
class MenuFace final : public QWidget {
public:
    explicit MenuFace(QMenu *menu) : m_menu(menu) { setCursor(Qt::PointingHandCursor); }

    // The menu's top left corner goes to the point (0, height()), just under the face, in screen
    // coordinates. popup() returns at once, so the mouse or key handler that called it finishes
    // while the menu is still open.
    void open() { m_menu->popup(mapToGlobal(QPoint(0, height()))); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        // A press that is dragged off the face and released outside it opens nothing, as with a
        // normal button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            open();
        }
    }

private:
    QMenu *m_menu;
};

// The pull-down's box has the keyboard, and wears the fields' ring for it: Space, Return and Down open the menu.
class MenuKeys final : public QObject {
public:
    // The filter is a child of the box it watches, so the box deletes it and the caller need not
    // keep the pointer.
    MenuKeys(QWidget *box, MenuFace *face) : QObject(box), m_face(face) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool opens = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                           key->key() == Qt::Key_Down;
        // Alt+Down and Enter on the keypad still open the menu, since those two modifiers are
        // masked out; Ctrl+Return or Shift+Space does not. A key held down opens it once, because
        // its repeats are left out. Returning false lets the box handle the key as usual.
        if (!opens || key->isAutoRepeat() || (key->modifiers() & ~(Qt::KeypadModifier | Qt::AltModifier))) {
            return false;
        }
        m_face->open();
        return true;
    }

private:
    MenuFace *m_face;
};

} // namespace

AuthCreateWorkspaceView::AuthCreateWorkspaceView(std::shared_ptr<AuthProvider> provider, QString subtitle,
                                                 bool hasAcceptedTerms, QString token,
                                                 QList<Organization> organizations, Organization selectedOrganization,
                                                 std::function<void(AuthResponse::Access)> onSuccess,
                                                 std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_store(new AuthCreateStore(std::move(provider), std::move(onSuccess), this)),
      m_hasAcceptedTerms(hasAcceptedTerms), m_token(std::move(token)), m_selected(std::move(selectedOrganization)) {
    m_banner = new BannerView(localized("If you wish to try out Hourvane in this Organization, contact your admin."),
                              std::nullopt, BannerView::Level::info);

    m_menu = new QMenu(this);
    for (const Organization &organization : organizations) {
        // The organisation is captured by value: the entry fires long after the loop's reference
        // and the constructor's list are gone.
        m_menu->addAction(organization.name, this, [this, organization] { select(organization); });
    }
    auto *face = new MenuFace(m_menu);
    auto *faceRow = new QHBoxLayout(face);
    faceRow->setContentsMargins(0, 0, 0, 0);
    faceRow->setSpacing(8);
    m_selectedName = screenParts::text(QString(), 13, screenParts::Tone::primary, Qt::AlignLeft | Qt::AlignVCenter);
    m_selectedName->setWordWrap(false);
    faceRow->addWidget(m_selectedName, 1);
    auto *chevron = new QLabel();
    faceRow->addWidget(chevron);
    controlTheme::follow(chevron, [chevron] {
        chevron->setPixmap(controlTheme::symbol(QStringLiteral("chevron.down"), controlTheme::secondaryLabel(), 9,
                                                chevron->devicePixelRatioF()));
    });
    m_menuBox = new AuthControlWrapperView(face, true);
    m_menuBox->setFocusPolicy(Qt::StrongFocus);
    new MenuKeys(m_menuBox, face);
    accessibility::setPressable(
        m_menuBox, QAccessible::ButtonMenu, [this] { return m_selected.name; }, [face] { face->open(); });

    m_name = new AuthTextField(QStringLiteral("Enter workspace name"));
    QList<QWidget *> formItems{m_name};
    // Without this row m_terms stays null, which refresh() and the connection further down have to
    // allow for.
    if (!m_hasAcceptedTerms) {
        m_terms = new TermsRow(AuthProvider::termsOfUseText());
        formItems.append(m_terms);
    }
    m_form = screenParts::column(formItems, 12);
    m_create = new AuthButton(localized("Create"), AuthButton::Style::prominent);

    auto *content = screenParts::column({screenParts::column({m_banner, m_menuBox, m_form}, 12), m_create}, 24);
    screenParts::stepFrame(this, localized("Get started with Hourvane"), std::move(subtitle), std::move(onCancel),
                           content);
    m_tasks = new ScreenTasks(this, m_store->tasks());
    connect(m_name, &AuthTextField::textChanged, this, &AuthCreateWorkspaceView::refresh);
    if (m_terms) {
        connect(m_terms, &TermsRow::acceptedChanged, this, &AuthCreateWorkspaceView::refresh);
    }
    connect(m_create, &QPushButton::clicked, this, &AuthCreateWorkspaceView::create);
    // No signal has fired yet, so this first call fills in the organisation's name and sets the
    // starting visibility.
    refresh();
}

void AuthCreateWorkspaceView::select(const Organization &organization) {
    m_selected = organization;
    refresh();
}

// Derives the whole screen from m_selected, the name and the terms, and can be called at any time
// after construction. For an administered organisation with the name "Team" and unticked terms,
// the form and the button are visible but the button is disabled; ticking the terms enables it.
void AuthCreateWorkspaceView::refresh() {
    m_selectedName->setText(m_selected.name);
    m_banner->setVisible(!m_selected.isAdmin);
    m_form->setVisible(m_selected.isAdmin);
    m_create->setVisible(m_selected.isAdmin);
    const bool termsDone = m_hasAcceptedTerms || (m_terms && m_terms->isAccepted());
    m_create->setEnabled(m_selected.isAdmin && !m_name->text().isEmpty() && termsDone);
}

// Checks nothing itself and relies on refresh() having enabled the button only for a complete
// form. The last argument is true just when the terms row was shown, so that the acceptance given
// here goes along with the request.
void AuthCreateWorkspaceView::create() {
    m_store->createWorkspace(m_token, m_selected.id, m_name->text(), !m_hasAcceptedTerms);
}

} // namespace hv
