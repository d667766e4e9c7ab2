#include "Scenes/_Components/PillScrollView.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolButton>

namespace hv {

namespace {

constexpr int indicatorHeight = 6;

// One capsule: the label and, when it can be removed, the symbol.
class Pill final : public QWidget {
public:
    Pill(const QString &label, bool disabled, std::function<void()> remove, QWidget *parent) : QWidget(parent) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(0);
        const QFont font = controlTheme::systemFont(10, QFont::Medium);
        auto *text = new QLabel(disabled ? label : label + QLatin1Char(' '), this);
        text->setTextFormat(Qt::PlainText);
        text->setFont(font);
        text->setObjectName(QStringLiteral("pillLabel"));
        row->addWidget(text, 0, Qt::AlignVCenter);
        if (!disabled) {
            m_remove = new QToolButton(this);
            m_remove->setAutoRaise(true);
            m_remove->setCursor(Qt::PointingHandCursor);
            // The symbol alone says nothing to a reader: the button says which pill it removes.
            m_remove->setAccessibleName(stringWithFormat(localized("Remove %@"), {label}));
            m_remove->setFixedSize(QFontMetrics(font).height(), QFontMetrics(font).height());
            m_remove->setIconSize(QSize(7, 7));
            m_remove->setStyleSheet(
                QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
            connect(m_remove, &QToolButton::clicked, this, std::move(remove));
            m_remove->installEventFilter(this);
            row->addWidget(m_remove, 0, Qt::AlignVCenter);
        }
        controlTheme::follow(this, [this, text] {
            QPalette colors = text->palette();
            colors.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
            text->setPalette(colors);
            if (m_remove) {
                m_remove->setIcon(QIcon(controlTheme::symbol(QStringLiteral("multiply"), controlTheme::secondaryLabel(),
                                                             7, devicePixelRatioF())));
            }
        });
    }

    QToolButton *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        const qreal radius = height() / 2.0;
        capsule.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(capsule, viewColors::tertiarySystemFill().resolved(palette()));
        // The symbol is too small to carry a ring: the pill it removes wears it.
        if (m_remove && m_remove->hasFocus()) {
            controlTheme::paintFocusRing(painter, rect(), radius);
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_remove && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            update();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QToolButton *m_remove = nullptr;
};

} // namespace

PillScrollView::PillScrollView(QWidget *parent) : QScrollArea(parent), m_row(new QWidget()) {
    setFrameShape(QFrame::NoFrame);
    // Tab goes to the pills' buttons, which the row scrolls into view; a stop on the row would show nothing.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    m_layout = new QHBoxLayout(m_row);
    // The thin scroll indicator sits in the 16 points below the pills.
    m_layout->setContentsMargins(0, 0, 0, 16 - indicatorHeight);
    m_layout->setSpacing(4);
    m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    setWidget(m_row);
    // The row lies on whatever its owner draws (a window, a group box): setWidget() had it fill its background.
    m_row->setAutoFillBackground(false);
    horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { height: %1px; background: transparent; margin: 0; border: none; }"
                       "QScrollBar::handle:horizontal { background: rgba(128, 128, 128, 0.45); border-radius: 3px;"
                       " min-width: 24px; margin: 1px 0; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(indicatorHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PillScrollView::rebuild(const QStringList &labels, bool disabled, std::function<void(qsizetype)> remove) {
    // The pill whose button asked for the change may still be in its click: it goes once that has returned.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *pill = item->widget()) {
            pill->hide();
            pill->deleteLater();
        }
        delete item;
    }
    auto shared = std::make_shared<std::function<void(qsizetype)>>(std::move(remove));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto *pill = new Pill(
            shownText(labels[i]), disabled, [shared, i] { (*shared)(i); }, m_row);
        m_layout->addWidget(pill, 0, Qt::AlignVCenter);
        // A pill made while the row is on screen stays hidden until shown, and a hidden pill takes no height.
        pill->show();
    }
    m_layout->addStretch(1);
    setFixedHeight(m_row->sizeHint().height() + indicatorHeight);
}

QList<QAbstractButton *> PillScrollView::removeButtons() const {
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto *pill = dynamic_cast<Pill *>(m_layout->itemAt(i)->widget()); pill && pill->removeButton()) {
            buttons << pill->removeButton();
        }
    }
    return buttons;
}

qsizetype PillScrollView::pillCount() const {
    qsizetype count = 0;
    for (int i = 0; i < m_layout->count(); ++i) {
        count += dynamic_cast<Pill *>(m_layout->itemAt(i)->widget()) ? 1 : 0;
    }
    return count;
}

} // namespace hv
