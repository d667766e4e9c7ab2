#include "ExtensionsAndHelpers/AlertPresenter.h"

#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>

namespace hv {

namespace {

// The width at which a message wraps.
constexpr int messageWidth = 300;

// A button's text treats "&" as the mark of a mnemonic.
QString literalButtonText(QString title) {
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The characters of the text with a break opportunity between any two of them that stand apart on screen.
QString breakableAnywhere(const QString &text) {
    QString broken;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        if (start > 0) {
            broken += QChar(0x200B);
        }
        broken += text.mid(start, end - start);
        start = end;
    }
    return broken;
}

// A label wraps only between words, so a word wider than the message (the name of a file, an address) would run
// past the box's edge and be cut off. Such a word gets invisible break opportunities: after each of its
// punctuation marks, and between any two characters of a part that is still too wide.
QString wrappableText(const QString &text, const QFontMetrics &metrics, int width) {
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QString wrappable;
    qsizetype written = 0;
    for (QRegularExpressionMatchIterator words = word.globalMatch(text); words.hasNext();) {
        const QRegularExpressionMatch match = words.next();
        wrappable += text.mid(written, match.capturedStart() - written);
        written = match.capturedEnd();
        const QString whole = match.captured();
        if (metrics.horizontalAdvance(whole) <= width) {
            wrappable += whole;
            continue;
        }
        QString part;
        const auto addPart = [&] {
            if (!part.isEmpty()) {
                if (!wrappable.isEmpty() && wrappable.back() != QChar(0x200B) && !wrappable.back().isSpace()) {
                    wrappable += QChar(0x200B);
                }
                wrappable += metrics.horizontalAdvance(part) <= width ? part : breakableAnywhere(part);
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
    return wrappable + text.mid(written);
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
    const QFontMetrics metrics(box.font());
    box.setText(wrappableText(alert.title, metrics, messageWidth));
    box.setInformativeText(wrappableText(alert.message, metrics, messageWidth));
    // The informative text has a label of its own, which does not follow the box's text format. The box takes its
    // width from the title, so a message longer than a short title would wrap into a narrow column of its own.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(std::min(label->fontMetrics().horizontalAdvance(alert.message), messageWidth));
    }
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
