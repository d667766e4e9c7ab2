#include "ExtensionsAndHelpers/AlertPresenter.h"

#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Extensions/Window.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace hv {

namespace {

// The width at which a message wraps.
constexpr int messageWidth = 300;

// A button's text treats "&" as the mark of a mnemonic.
QString literalButtonText(QString title) {
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A text with invisible break opportunities added, and where each was added: what a user copies from it is the
// text as given.
class WrappedText {
public:
    const QString &text() const { return m_text; }

    void add(const QString &part) { m_text += part; }
    void addBreak() {
        m_added.append(m_text.size());
        m_text += QChar(0x200B);
    }
    bool endsInBreak() const { return !m_added.isEmpty() && m_added.constLast() == m_text.size() - 1; }

    // The copy of the part of the text that starts at `start`, without the breaks added there.
    QString original(qsizetype start, const QString &copied) const {
        QString plain;
        qsizetype from = 0;
        for (const qsizetype added : m_added) {
            const qsizetype at = added - start;
            if (at < from || at >= copied.size()) {
                continue;
            }
            plain += copied.mid(from, at - from);
            from = at + 1;
        }
        return plain + copied.mid(from);
    }

private:
    QString m_text;
    QList<qsizetype> m_added;
};

// The characters of the text with a break opportunity between any two of them that stand apart on screen.
void addBreakableAnywhere(WrappedText &wrapped, const QString &text) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        if (start > 0) {
            wrapped.addBreak();
        }
        wrapped.add(text.mid(start, end - start));
        start = end;
    }
}

// A label wraps only between words, so a word wider than the message (the name of a file, an address) would run
// past the box's edge and be cut off. Such a word gets invisible break opportunities: after each of its
// punctuation marks, and between any two characters of a part that is still too wide.
WrappedText wrappableText(const QString &text, const QFontMetrics &metrics, int width) {
    static const QRegularExpression word(QStringLiteral("\\S+"));
    WrappedText wrappable;
    qsizetype written = 0;
    for (QRegularExpressionMatchIterator words = word.globalMatch(text); words.hasNext();) {
        const QRegularExpressionMatch match = words.next();
        wrappable.add(text.mid(written, match.capturedStart() - written));
        written = match.capturedEnd();
        const QString whole = match.captured();
        if (metrics.horizontalAdvance(whole) <= width) {
            wrappable.add(whole);
            continue;
        }
        QString part;
        const auto addPart = [&] {
            if (!part.isEmpty()) {
                const QString &before = wrappable.text();
                if (!before.isEmpty() && !wrappable.endsInBreak() && !before.back().isSpace()) {
                    wrappable.addBreak();
                }
                if (metrics.horizontalAdvance(part) <= width) {
                    wrappable.add(part);
                } else {
                    addBreakableAnywhere(wrappable, part);
                }
                part.clear();
            }
        };
        for (const QChar character : whole) {
            part += character;
            if (character.isPunct()) {
                addPart();
            }
        }
        addPart();
    }
    wrappable.add(text.mid(written));
    return wrappable;
}

std::function<void(QWidget &)> &appearance() {
    static std::function<void(QWidget &)> set;
    return set;
}

} // namespace

void MessageBoxAlertPresenter::setAppearance(std::function<void(QWidget &box)> appearance) {
    hv::appearance() = std::move(appearance);
}

std::optional<int> MessageBoxAlertPresenter::runModal(const Alert &alert) {
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    // The title stands in bold above the message.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    auto *titleLabel = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (titleLabel) {
        titleLabel->setFont(titleFont);
    }
    const WrappedText title = wrappableText(alert.title, QFontMetrics(titleFont), messageWidth);
    const WrappedText message = wrappableText(alert.message, QFontMetrics(box.font()), messageWidth);
    box.setText(title.text());
    box.setInformativeText(message.text());
    // The informative text has a label of its own, which does not follow the box's text format. The box takes its
    // width from the title, so a message longer than a short title would wrap into a narrow column of its own.
    auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    if (informative) {
        informative->setTextFormat(Qt::PlainText);
        informative->setMinimumWidth(
            std::min(informative->fontMetrics().horizontalAdvance(alert.message), messageWidth));
    }
    // The labels' texts can be selected and copied, by the keys, the context menu or the desktop's selection: what
    // reaches the clipboard from them is the alert's text as it stands, without the breaks added for wrapping.
    const QList<std::pair<QPointer<QLabel>, WrappedText>> labels{{titleLabel, title}, {informative, message}};
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &box, [labels](QClipboard::Mode mode) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QString copied = clipboard->text(mode);
        for (const auto &[label, wrapped] : labels) {
            if (!label || !label->hasSelectedText()) {
                continue;
            }
            // A selection reads its line breaks as paragraph separators; the clipboard has them as line feeds.
            const QString selected = label->selectedText().replace(QChar::ParagraphSeparator, u'\n');
            if (selected != copied) {
                continue;
            }
            // Set again, the clipboard tells of it again: by then it no longer holds what the label shows.
            if (const QString plain = wrapped.original(label->selectionStart(), copied); plain != copied) {
                clipboard->setText(plain, mode);
            }
            return;
        }
    });
    box.setIconPixmap(alertIcon().pixmap(iconSize, iconSize));
    if (alert.onTopOfAllWindows) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }

    // Action buttons keep the order in which they are added, so the last one added lands at the right end.
    QList<QPushButton *> buttons(alert.buttonTitles.size(), nullptr);
    for (qsizetype i = alert.buttonTitles.size() - 1; i >= 0; --i) {
        buttons[i] = box.addButton(literalButtonText(alert.buttonTitles[i]), QMessageBox::ActionRole);
        if (alert.buttonTitles[i] == localized("Cancel")) {
            box.setEscapeButton(buttons[i]);
        }
    }
    if (!buttons.isEmpty()) {
        box.setDefaultButton(buttons.constFirst());
    }

    // Answered by its buttons alone: a title bar without buttons. Set last, since the box sets its flags anew with
    // each of its texts.
    setWindowStyle(&box, {});
    if (appearance()) {
        appearance()(box);
    }
    if (shown) {
        QTimer::singleShot(0, &box, [this, &box] { shown(box); });
    }
    box.exec();
    const qsizetype pressed = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    if (pressed < 0) {
        return std::nullopt;
    }
    return int(pressed);
}

} // namespace hv
