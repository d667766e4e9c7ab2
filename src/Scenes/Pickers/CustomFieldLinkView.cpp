#include "Scenes/Pickers/CustomFieldLinkView.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QUrl>

namespace hv {

namespace {

constexpr int linkLeading = 7;
constexpr int linkHeight = 22;
// As wide as the option pickers of the other rows.
constexpr int fieldWidth = 200;

std::optional<QUrl> parsedLink(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? std::optional(url) : std::nullopt;
}

// Only web and mail addresses are handed to the desktop: a stored field is text from other users, and an
// address of another scheme could start any program.
bool isOpenable(const QUrl &url) {
    const QString scheme = url.scheme();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

} // namespace

LinkButton::LinkButton(QWidget *parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFont(controlTheme::systemFont(13));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    controlTheme::follow(this, [this] {
        // The desktop's palette may not follow the application's theme; the link colour is the design's pair.
        QPalette linkPalette = palette();
        linkPalette.setColor(QPalette::Link, themed(QColor(0x00, 0x68, 0xDA), QColor(0x41, 0x9C, 0xFF)));
        setPalette(linkPalette);
        update();
    });
}

QSize LinkButton::sizeHint() const {
    return {linkLeading + fontMetrics().horizontalAdvance(text()), linkHeight};
}

void LinkButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QFont underlined = font();
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.setPen(viewColors::link(palette()));
    const QRect area = rect().adjusted(linkLeading, 0, 0, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(underlined).elidedText(text(), Qt::ElideRight, area.width()));
}

std::optional<QString> storedLink(const QString &typed) {
    const bool hasScheme = typed.startsWith(u"http://") || typed.startsWith(u"https://");
    if (typed.split(u'.', Qt::SkipEmptyParts).size() < 2) {
        return std::nullopt;
    }
    const auto url = parsedLink(hasScheme ? typed : QStringLiteral("https://") + typed);
    return url ? std::optional(url->toString(QUrl::FullyEncoded)) : std::nullopt;
}

CustomFieldLinkView::CustomFieldLinkView(Binding<CustomFieldPresentation> field, bool disabled, QWidget *parent)
    : QWidget(parent), m_field(std::move(field)), m_disabled(disabled) {
    m_editing = link().value_or(QString()).isEmpty();
    const CustomFieldPresentation presentation = m_field.get();

    auto *content = new QWidget();
    m_pages = new QStackedLayout(content);
    m_textField = new VersionedTextField(presentation.placeholder(), QString());
    m_textField->setEnabled(!disabled);
    m_textField->setMinimumWidth(fieldWidth);
    m_textField->installEventFilter(this);
    connect(m_textField, &QLineEdit::returnPressed, this, [this] { m_textField->clearFocus(); });
    m_pages->addWidget(m_textField);

    auto *showing = new QWidget();
    showing->setMinimumHeight(linkHeight);
    auto *showingLayout = new QHBoxLayout(showing);
    showingLayout->setContentsMargins(0, 0, 0, 0);
    showingLayout->setSpacing(4);
    m_linkButton = new LinkButton(showing);
    connect(m_linkButton, &QAbstractButton::clicked, this, [this] { openLink(); });
    showingLayout->addWidget(m_linkButton, 1);
    if (!disabled) {
        m_editButton = new FormButton(localized("Edit"), FormButton::Style::bordered, showing);
        connect(m_editButton, &QPushButton::clicked, this, [this] { startEditing(); });
        showingLayout->addWidget(m_editButton);
    }
    m_pages->addWidget(showing);

    m_row = new GroupBoxRow(GroupBoxRow::Horizontal{16, std::nullopt}, GroupBoxRow::Title::plain(presentation.name()),
                            std::nullopt, presentation.isRequired(), content, this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_row);
    setEditing(m_editing);
}

std::optional<QString> CustomFieldLinkView::link() const {
    const CustomFieldValue value = m_field.get().value;
    return value.kind() == CustomFieldValue::Kind::string ? value.stringPayload() : std::nullopt;
}

void CustomFieldLinkView::setEditing(bool editing) {
    m_editing = editing;
    m_linkButton->setText(link().value_or(QString()));
    m_pages->setCurrentIndex(editing ? 0 : 1);
}

bool CustomFieldLinkView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_textField && event->type() == QEvent::FocusOut) {
        focusDidChange(false);
    }
    return QWidget::eventFilter(watched, event);
}

void CustomFieldLinkView::startEditing() {
    m_textField->setText(link().value_or(QString()));
    setEditing(true);
    m_textField->setFocus(Qt::OtherFocusReason);
}

void CustomFieldLinkView::focusDidChange(bool focused) {
    const QString text = m_textField->text();
    if (focused || text.isEmpty()) {
        return;
    }
    if (const auto stored = storedLink(text)) {
        CustomFieldPresentation field = m_field.get();
        field.setEditedValue(CustomFieldValue::string(*stored));
        m_field.set(field);
        setEditing(false);
        emit edited();
        return;
    }
    m_textField->setText(QString());
    setEditing(link().value_or(QString()).isEmpty());
    showInvalidLinkAlert();
}

void CustomFieldLinkView::openLink() {
    const auto stored = link();
    const auto url = stored ? parsedLink(*stored) : std::nullopt;
    if (url && isOpenable(*url)) {
        QDesktopServices::openUrl(*url);
        return;
    }
    showInvalidLinkAlert();
}

void CustomFieldLinkView::showInvalidLinkAlert() {
    AlertService::shared().show(QString(), localized("Link format is not valid."), AlertService::Action::ok());
}

} // namespace hv
