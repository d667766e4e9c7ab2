#include "Scenes/_Components/AuthScreenWrapperView.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr int tapsForHiddenMenu = 5;

// The strip along the bottom edge, with the system's divider line along its top.
class VuroLogoContainer final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), viewColors::quaternarySystemFill().resolved(palette()));
        painter.fillRect(QRect(0, 0, width(), 1), controlTheme::separator());
    }
};

// The tinted suite logo, 132 points wide, its height from the artwork's proportions.
QPixmap suiteLogo(const QColor &tint, qreal ratio) {
    QSvgRenderer renderer(QStringLiteral(":/icons/logo-vuro-productivity-suite.svg"));
    const QSizeF natural = renderer.defaultSize();
    const QSize size(132, natural.isEmpty() ? 20 : int(132 * natural.height() / natural.width()));
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), size), tint);
    return pixmap;
}

QPixmap loginLogo(qreal ratio) {
    QSvgRenderer renderer(QStringLiteral(":/icons/logo-login.svg"));
    const QSize size = renderer.defaultSize();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

void setTextColor(QWidget *widget, const QColor &color) {
    QPalette colors = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::WindowText, color);
        colors.setColor(group, QPalette::ButtonText, color);
    }
    widget->setPalette(colors);
}

QLabel *plainLabel(const QString &text, qreal size, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setFont(controlTheme::systemFont(size));
    return label;
}

} // namespace

AuthScreenWrapperView::AuthScreenWrapperView(const QString &title, Options options, QWidget *content, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)) {
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(12);

    auto *column = new QVBoxLayout();
    column->setContentsMargins(32, 56, 32, 0);
    column->setSpacing(24);

    auto *header = new QVBoxLayout();
    header->setSpacing(8);
    m_logo = new QLabel(this);
    m_logo->setPixmap(loginLogo(devicePixelRatioF()));
    m_logo->setContentsMargins(0, 0, 0, 8);
    header->addWidget(m_logo, 0, Qt::AlignHCenter);
    if (m_options.onLogoHiddenMenu) {
        m_logo->installEventFilter(this);
    }
    m_title = plainLabel(title, 17, this);
    header->addWidget(m_title);
    if (m_options.subtitle) {
        m_subtitle = plainLabel(*m_options.subtitle, 13, this);
        header->addWidget(m_subtitle);
    }
    if (m_options.onCancel) {
        m_cancel = new QPushButton(m_options.cancelTitle.value_or(localized("Log in with different account")), this);
        m_cancel->setFlat(true);
        m_cancel->setFont(controlTheme::systemFont(13));
        m_cancel->setCursor(Qt::PointingHandCursor);
        m_cancel->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
        connect(m_cancel, &QPushButton::clicked, this, [this] { m_options.onCancel(); });
        header->addWidget(m_cancel, 0, Qt::AlignHCenter);
    }
    column->addLayout(header);
    column->addWidget(content);
    page->addLayout(column);
    page->addStretch(1);

    m_footer = new VuroLogoContainer(this);
    auto *strip = new QVBoxLayout(m_footer);
    strip->setContentsMargins(16, 16, 16, 16);
    m_suiteLogo = new QLabel(m_footer);
    strip->addWidget(m_suiteLogo, 0, Qt::AlignHCenter);
    page->addWidget(m_footer);

    controlTheme::follow(this, [this] { applyTheme(); });
}

void AuthScreenWrapperView::applyTheme() {
    setTextColor(m_title, controlTheme::label());
    if (m_subtitle) {
        setTextColor(m_subtitle, controlTheme::secondaryLabel());
    }
    if (m_cancel) {
        setTextColor(m_cancel, controlTheme::controlAccent());
    }
    m_suiteLogo->setPixmap(suiteLogo(controlTheme::tertiaryLabel(), devicePixelRatioF()));
}

void AuthScreenWrapperView::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), viewColors::surface().resolved(palette()));
}

bool AuthScreenWrapperView::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_logo) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Counted on release: a quick second press may arrive as a double click, a release never does.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            m_logo->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            logoClicked();
        }
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

void AuthScreenWrapperView::logoClicked() {
    const bool quick = m_sinceTap.isValid() && m_sinceTap.elapsed() <= QApplication::doubleClickInterval();
    m_taps = quick ? m_taps + 1 : 1;
    m_sinceTap.start();
    if (m_taps == tapsForHiddenMenu) {
        m_taps = 0;
        m_options.onLogoHiddenMenu();
    }
}

} // namespace hv
