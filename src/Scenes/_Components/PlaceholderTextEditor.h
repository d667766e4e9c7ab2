#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace hv {

// The multi-line free-text input of forms: an editor in a rounded, filled box 100 points high, with a
// placeholder in the placeholder colour while the text is blank (white space alone counts as blank). The text
// is the owner's: it is set with setText() and every edit is reported by textChanged().
class PlaceholderTextEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int editorHeight = 100;
    static constexpr int verticalPadding = 4;
    static constexpr qreal cornerRadius = 10;

    // The placeholder is a localisation key.
    explicit PlaceholderTextEditor(const QString &placeholder, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    bool showsPlaceholder() const;
    // Where the placeholder is drawn: 4 points in from the leading edge, and the scroller's width more from the
    // trailing edge where scrollers take room.
    QRect placeholderRect() const;
    QPlainTextEdit *editor() const { return m_editor; }

    QSize sizeHint() const override;

signals:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int scrollerWidth() const;

    QString m_placeholderKey;
    QPlainTextEdit *m_editor = nullptr;
};

} // namespace hv
