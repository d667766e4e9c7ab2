/*
 * Builds one row of the workspace list: picture, name, an optional second line and, at the right,
 * either two buttons or a symbol. An invitation decides the form of the row: it takes the second
 * line before anything else and puts Decline and Join where other rows have a chevron or a lock.
 * The row is laid out once in the constructor from its own copy of the workspace, so changed data
 * needs a new cell.
 */
#include "Scenes/Auth/Screens/AuthWorkspaceCell.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/_Components/CachedAsyncImage.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr int imageSide = 26;
constexpr qreal imageRadius = 5;

// Leaves the clip set on the painter, so whatever is drawn afterwards gets the rounded corners
// too. It has to be called before the picture or the coloured square is drawn.
void clipRounded(QPainter &painter, const QRect &rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), imageRadius, imageRadius);
    painter.setClipPath(path);
}

std::optional<QUrl> imageAddress(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    // The scheme is tested apart from validity, because a bare name such as "logo.png" is a valid
    // relative URL but cannot be loaded on its own.
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

CachedAsyncImage *workspaceImage(const Organization::Workspace &workspace) {
    // A copy, because the drawing function below is kept by the image and may run after the
    // workspace reference has ended.
    const QString name = workspace.name;
    auto *image = new CachedAsyncImage(
        imageAddress(workspace.imageUrl),
        [](QPainter &painter, const QRect &rect, const QImage &picture) {
            clipRounded(painter, rect);
            // The whole picture is kept and nothing is cropped: one of 100 by 50 becomes 26 by 13,
            // centred in the square with free strips above and below.
            const QSize fitted = picture.size().scaled(rect.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), fitted);
            target.moveCenter(rect.center());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, picture);
        },
        [name](QPainter &painter, const QRect &rect) {
            clipRounded(painter, rect);
            // This drawing needs only the name, for both the colour and the initials, so it works
            // without a picture.
            painter.fillRect(rect, colorHashOf(name));
            painter.setPen(Qt::white);
            painter.setFont(controlTheme::systemFont(11, QFont::Medium));
            painter.drawText(rect, Qt::AlignCenter, initials(name));
        },
        std::make_shared<PersistentImageCache>(PersistentImageCache::Config::cacheDirectory()));
    image->setFixedSize(imageSide, imageSide);
    return image;
}

} // namespace

std::optional<QString> AuthWorkspaceCell::detail(const Organization::Workspace &workspace) {
    // The invitation is tested first: an invited workspace that also requires SSO shows who
    // invited, not the SSO line.
    if (workspace.invitation) {
        return stringWithFormat(localized("Invited by {email}"), {workspace.invitation->inviter});
    }
    if (workspace.requireSSO) {
        return localized("SSO Required");
    }
    return std::nullopt;
}

// Only an active workspace gets the chevron; each other status, including one added later, shows
// the lock.
QString AuthWorkspaceCell::symbolName(Organization::Workspace::Status status) {
    return status == Organization::Workspace::Status::active ? QStringLiteral("chevron.right")
                                                             : QStringLiteral("lock.fill");
}

AuthWorkspaceCell::AuthWorkspaceCell(Organization::Workspace workspace, InvitationAction onAccept,
                                     InvitationAction onDecline, QWidget *parent)
    : QWidget(parent), m_workspace(std::move(workspace)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    m_image = workspaceImage(m_workspace);
    auto *imageHolder = new QWidget();
    auto *padding = new QVBoxLayout(imageHolder);
    // With 3 on each side, the picture of 26 takes up a square of 32 in the row.
    padding->setContentsMargins(3, 3, 3, 3);
    padding->addWidget(m_image);
    row->addWidget(imageHolder, 0, Qt::AlignVCenter);

    m_name = screenParts::text(m_workspace.name, 13, screenParts::Tone::primary, Qt::AlignLeft);
    QList<QWidget *> lines{m_name};
    if (const auto second = detail(m_workspace)) {
        m_detail = screenParts::text(*second, 11, screenParts::Tone::secondary, Qt::AlignLeft);
        lines.append(m_detail);
    }
    // The text column alone has a stretch, so it takes the spare width and pushes the buttons or
    // the symbol to the right edge.
    row->addWidget(screenParts::column(lines, 2), 1, Qt::AlignVCenter);

    if (m_workspace.invitation) {
        // Copied so that each button's handler carries its own invitation. Both actions are called
        // without a test, so a cell for an invitation needs both of them set.
        const auto invitation = *m_workspace.invitation;
        m_decline = new AuthButton(localized("Decline"), AuthButton::Style::bordered);
        m_join = new AuthButton(localized("Join"), AuthButton::Style::prominent);
        for (AuthButton *button : {m_decline, m_join}) {
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            button->setFixedHeight(24);
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
        connect(m_decline, &QPushButton::clicked, this, [onDecline, invitation] { onDecline(invitation); });
        connect(m_join, &QPushButton::clicked, this, [onAccept, invitation] { onAccept(invitation); });
        // A row with an invitation ends here and gets no symbol label, so code that uses m_symbol
        // has to allow for that.
        return;
    }
    // Kept in a member because the theme callback below reads it each time it runs.
    m_symbolName = symbolName(m_workspace.status);
    m_symbol = new QLabel();
    m_symbol->setFixedSize(16, 16);
    m_symbol->setAlignment(Qt::AlignCenter);
    // The lock is the only sign that the workspace cannot be entered: a reader hears it as a word. The chevron only
    // repeats that the row opens.
    if (m_workspace.status != Organization::Workspace::Status::active) {
        m_symbol->setAccessibleName(localized("Locked"));
    }
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    // The pixmap has its colour drawn in, so it must be made anew for each theme. This is the only
    // place that sets it.
    controlTheme::follow(m_symbol, [this] {
        m_symbol->setPixmap(
            controlTheme::symbol(m_symbolName, controlTheme::secondaryLabel(), 13, devicePixelRatioF()));
    });
}

} // namespace hv
