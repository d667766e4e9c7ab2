/*
 * Draws a rounded background and lays a plain text editor of fixed height over it. The editor
 * paints its own text first, then asks the owner whether a placeholder is due, what it says and
 * where it goes. The text is held in the editor's document alone: reading, writing and the
 * placeholder test all go through it, and each change is passed on as a signal with the whole
 * text.
 */
#include "Scenes/_Components/PlaceholderTextEditor.h"

#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

namespace hv {

namespace {

// The editor, with the placeholder drawn over its empty text; the placeholder takes no clicks.
class Editor : public QPlainTextEdit {
public:
    Editor(PlaceholderTextEditor *owner) : QPlainTextEdit(owner), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent *event) override {
        QPlainTextEdit::paintEvent(event);
        if (!m_owner->showsPlaceholder()) {
            return;
        }
        // The text area paints on its viewport, so a painter opened on the editor itself would not
        // work here.
        QPainter painter(viewport());
        painter.setFont(font());
        painter.setPen(controlTheme::placeholderText());
        painter.drawText(m_owner->placeholderRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         m_owner->placeholder());
    }

private:
    PlaceholderTextEditor *m_owner;
};

} // namespace

PlaceholderTextEditor::PlaceholderTextEditor(const QString &placeholder, QWidget *parent)
    : QWidget(parent), m_placeholderKey(placeholder), m_editor(new Editor(this)) {
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(controlTheme::systemFont(13));
    // Left unfilled so that the rounded background painted by the outer widget shows through.
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->document()->setDocumentMargin(4);
    m_editor->setFixedHeight(editorHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    layout->addWidget(m_editor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // Typing repaints just the part of the text that changed, while the placeholder may cover
        // several wrapped lines: the whole viewport is redrawn so that none of it stays behind.
        m_editor->viewport()->update();
        emit textChanged(text());
    });
    controlTheme::follow(this);
}

QString PlaceholderTextEditor::text() const {
    return m_editor->toPlainText();
}

void PlaceholderTextEditor::setText(const QString &text) {
    // Setting the same text again would move the cursor to the start, drop the undo history and
    // signal a change, which could go round in circles with an owner that writes back what it was
    // told.
    if (text != m_editor->toPlainText()) {
        m_editor->setPlainText(text);
    }
}

QString PlaceholderTextEditor::placeholder() const {
    return localized(m_placeholderKey);
}

bool PlaceholderTextEditor::showsPlaceholder() const {
    return !trimmedOrNil(text()).has_value();
}

QSize PlaceholderTextEditor::sizeHint() const {
    return {300, editorHeight + 2 * verticalPadding};
}

int PlaceholderTextEditor::scrollerWidth() const {
    // Scrollers that overlay the text take no room; the others take their whole width.
    if (style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, m_editor->verticalScrollBar())) {
        return 0;
    }
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_editor->verticalScrollBar());
}

QRect PlaceholderTextEditor::placeholderRect() const {
    const int margin = int(m_editor->document()->documentMargin());
    // With the document margin of 4 set in the constructor and a scroller 15 wide, the left edge
    // moves in by 8, the top by 4 and the right by 19; with an overlaying scroller the right moves
    // in by 4.
    return m_editor->viewport()->rect().adjusted(4 + margin, margin, -(scrollerWidth() + 4), 0);
}

void PlaceholderTextEditor::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(controlTheme::textBackground());
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

} // namespace hv
