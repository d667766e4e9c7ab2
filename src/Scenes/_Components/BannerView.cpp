#include "Scenes/_Components/BannerView.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace hv {

namespace {

QColor withAlpha(const QString &hex, double alpha) {
    return colorFromHex(hex, alpha);
}

void setTextColor(QWidget *widget, const QColor &color) {
    QPalette colors = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::WindowText, color);
        colors.setColor(group, QPalette::ButtonText, color);
    }
    widget->setPalette(colors);
}

} // namespace

DynamicColor BannerView::foregroundColor(Level level) {
    switch (level) {
    case Level::info:
        return {colorFromHex("#0A84D0"), colorFromHex("#5AB8F5")};
    case Level::warning:
        return {colorFromHex("#D98200"), colorFromHex("#FFB340")};
    case Level::error:
        return {colorFromHex("#D93025"), colorFromHex("#FF6B5E")};
    }
    return {colorFromHex("#0A84D0"), colorFromHex("#5AB8F5")};
}

DynamicColor BannerView::backgroundColor(Level level) {
    switch (level) {
    case Level::info:
        return {withAlpha("#0A84D0", 0.10), withAlpha("#5AB8F5", 0.16)};
    case Level::warning:
        return {withAlpha("#F2A100", 0.14), withAlpha("#FFB340", 0.16)};
    case Level::error:
        return {withAlpha("#D93025", 0.10), withAlpha("#FF6B5E", 0.16)};
    }
    return {withAlpha("#0A84D0", 0.10), withAlpha("#5AB8F5", 0.16)};
}

DynamicColor BannerView::bannerBackground() {
    return {colorFromHex("#FFFFFF"), colorFromHex("#2B2B2B")};
}

BannerView::BannerView(const QString &title, std::optional<Button> button, Level level,
                       std::function<void()> closeAction, QWidget *parent)
    : QWidget(parent), m_level(level) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    m_symbol = new QLabel(this);
    m_symbol->setFixedSize(16, 16);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout();
    column->setSpacing(5);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(controlTheme::systemFont(13));
    column->addWidget(m_title);
    if (button) {
        m_button = new QPushButton(button->title, this);
        m_button->setFlat(true);
        QFont font = controlTheme::systemFont(13);
        font.setUnderline(true);
        m_button->setFont(font);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; "
                                               "text-align: left; }"));
        connect(m_button, &QPushButton::clicked, this, [action = button->action] {
            if (action) {
                action();
            }
        });
        column->addWidget(m_button, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    if (closeAction) {
        m_close = new QToolButton(this);
        m_close->setAutoRaise(true);
        m_close->setFixedSize(16, 16);
        m_close->setIconSize(QSize(14, 14));
        m_close->setCursor(Qt::PointingHandCursor);
        m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
        connect(m_close, &QToolButton::clicked, this, std::move(closeAction));
        row->addWidget(m_close, 0, Qt::AlignVCenter);
    }
    applyColors();
}

void BannerView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, bannerBackground().resolved(palette()));
    const QColor tint = backgroundColor(m_level).resolved(palette());
    painter.fillPath(shape, tint);
    QPainterPath border;
    border.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    painter.setPen(QPen(tint, 1));
    painter.drawPath(border);
}

void BannerView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void BannerView::applyColors() {
    const bool dark = isDarkPalette(palette());
    const qreal ratio = devicePixelRatioF();
    m_symbol->setPixmap(
        controlTheme::symbol(QStringLiteral("info.circle.fill"), foregroundColor(m_level).resolved(dark), 15, ratio));
    const QColor primary = viewColors::label(palette());
    setTextColor(m_title, primary);
    if (m_button) {
        setTextColor(m_button, primary);
    }
    if (m_close) {
        m_close->setIcon(QIcon(
            controlTheme::symbol(QStringLiteral("xmark.circle"), viewColors::secondaryLabel(palette()), 14, ratio)));
    }
}

BackgroundGeometryReader::BackgroundGeometryReader(QWidget *content, std::function<void(int)> widthChanged,
                                                   QWidget *parent)
    : QWidget(parent), m_widthChanged(std::move(widthChanged)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    m_widthChanged(m_currentWidth);
}

void BackgroundGeometryReader::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != m_currentWidth) {
        m_currentWidth = event->size().width();
        m_widthChanged(m_currentWidth);
    }
}

} // namespace hv
