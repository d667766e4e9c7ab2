#include "Scenes/Auth/Screens/ScreenParts.h"

#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {

void setTextColor(QWidget *widget, const QColor &color) {
    QPalette colors = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::WindowText, color);
        colors.setColor(group, QPalette::Text, color);
    }
    widget->setPalette(colors);
}

// The terms sentence: the keyboard is on its link, and a ring round the sentence's words shows it. The margins
// leave the ring room outside the words.
class TermsSentence final : public QLabel {
public:
    static constexpr int ringRoom = 4;

    TermsSentence(QString plain, QWidget *parent) : QLabel(parent), m_plain(std::move(plain)) {
        setContentsMargins(ringRoom, ringRoom / 2, ringRoom, ringRoom / 2);
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QLabel::paintEvent(event);
        if (!hasFocus()) {
            return;
        }
        const QRect words = fontMetrics().boundingRect(contentsRect(), int(alignment()) | Qt::TextWordWrap, m_plain);
        QPainter painter(this);
        controlTheme::paintFocusRing(
            painter, words.adjusted(-ringRoom, -ringRoom / 2, ringRoom, ringRoom / 2).intersected(rect()), 4);
    }

private:
    QString m_plain;
};

// Watches a sheet for its hiding; see returnKeyboardOnClose().
class SheetKeyboardReturn final : public QObject {
public:
    explicit SheetKeyboardReturn(QWidget *sheet) : QObject(sheet), m_sheet(sheet) { sheet->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_sheet || event->type() != QEvent::Hide || !m_sheet->parentWidget()) {
            return false;
        }
        // Another window of the program took the keyboard: it keeps it. Otherwise the window under the sheet
        // takes it, also where the sheet ends while the user is in the browser, which sends the user back here.
        if (QWidget *active = QApplication::activeWindow(); active && active != m_sheet) {
            return false;
        }
        const QPointer<QWidget> under = m_sheet->parentWidget()->window();
        QTimer::singleShot(0, under, [under] {
            if (under && under->isVisible() && !QApplication::activeWindow()) {
                under->activateWindow();
            }
        });
        return false;
    }

private:
    QWidget *m_sheet;
};

} // namespace

namespace screenParts {

QLabel *text(const QString &text, qreal size, Tone tone, Qt::Alignment alignment) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment((alignment & Qt::AlignVertical_Mask) ? alignment : alignment | Qt::AlignVCenter);
    label->setFont(controlTheme::systemFont(size));
    controlTheme::follow(label, [label, tone] {
        setTextColor(label, tone == Tone::primary ? controlTheme::label() : controlTheme::secondaryLabel());
    });
    return label;
}

QWidget *column(const QList<QWidget *> &children, int spacing) {
    auto *holder = new QWidget();
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : children) {
        layout->addWidget(child);
    }
    return holder;
}

void frame(QWidget *screen, AuthScreenWrapperView *wrapper) {
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wrapper);
}

void returnKeyboardOnClose(QWidget *sheet) {
    new SheetKeyboardReturn(sheet);
}

AuthScreenWrapperView *stepFrame(QWidget *screen, const QString &title, QString subtitle,
                                 std::function<void()> onCancel, QWidget *content) {
    auto *wrapper = new AuthScreenWrapperView(title,
                                              {.subtitle = std::move(subtitle),
                                               .cancelTitle = std::nullopt,
                                               .onCancel = std::move(onCancel),
                                               .onLogoHiddenMenu = {}},
                                              content);
    frame(screen, wrapper);
    return wrapper;
}

void submitOnReturn(AuthTextField *field, QAbstractButton *button, std::function<void()> action) {
    QObject::connect(field->field(), &QLineEdit::returnPressed, button, [button, action = std::move(action)] {
        if (button->isEnabled()) {
            action();
        }
    });
}

} // namespace screenParts

TermsRow::TermsRow(const AuthProvider::TermsOfUseText &terms, QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The sentence's own margin makes up the rest of the gap.
    row->setSpacing(5 - TermsSentence::ringRoom);
    m_checkBox = new QCheckBox(this);
    m_checkBox->setContentsMargins(0, 0, 0, 3);
    // The box has no text of its own: a reader names it by the sentence beside it. It takes the keyboard from Tab
    // alone, so its ring marks where the keyboard is, not where the pointer clicked.
    m_checkBox->setAccessibleName(terms.text);
    m_checkBox->setFocusPolicy(Qt::TabFocus);
    row->addWidget(m_checkBox, 0, Qt::AlignVCenter);

    m_sentence = new TermsSentence(terms.text, this);
    m_sentence->setTextFormat(Qt::RichText);
    m_sentence->setOpenExternalLinks(true);
    m_sentence->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_sentence->setWordWrap(true);
    m_sentence->setFont(controlTheme::systemFont(13));
    row->addWidget(m_sentence, 1, Qt::AlignVCenter);
    // The sentence is the application's own text; only its link is markup, drawn in the accent colour.
    controlTheme::follow(this, [this, terms] {
        setTextColor(m_sentence, controlTheme::label());
        // The box of the platform's style is hardly seen on the dark surface: it is drawn as the fields are.
        m_checkBox->setStyleSheet(
            QStringLiteral("QCheckBox::indicator { width: 14px; height: 14px; border-radius: 3px; border: 1px solid %1;"
                           " background: %2; }"
                           " QCheckBox::indicator:checked { border-color: %3; background: %3;"
                           " image: url(:/icons/checkmark-white.svg); }"
                           " QCheckBox::indicator:focus { border: 2px solid %3; }")
                .arg(controlTheme::fieldBorder().name(QColor::HexArgb),
                     controlTheme::fieldBackground().name(QColor::HexArgb), controlTheme::controlAccent().name()));
        QString html = terms.text.toHtmlEscaped();
        if (terms.link) {
            html = terms.text.left(terms.link->start).toHtmlEscaped() + QStringLiteral("<a style=\"color:") +
                   controlTheme::controlAccent().name() + QStringLiteral("\" href=\"") +
                   terms.link->url.toString(QUrl::FullyEncoded).toHtmlEscaped() + QStringLiteral("\">") +
                   terms.text.mid(terms.link->start, terms.link->length).toHtmlEscaped() + QStringLiteral("</a>") +
                   terms.text.mid(terms.link->start + terms.link->length).toHtmlEscaped();
        }
        m_sentence->setText(html);
    });
    connect(m_checkBox, &QCheckBox::toggled, this, &TermsRow::acceptedChanged);
}

bool TermsRow::isAccepted() const {
    return m_checkBox->isChecked();
}

} // namespace hv
