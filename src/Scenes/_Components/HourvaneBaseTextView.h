#pragma once

#include "Scenes/_Components/HourvaneTextInputDelegates.h"
#include "Scenes/_Components/KeyRelease.h"
#include "Scenes/_Components/StyledText.h"
#include "Scenes/_Components/WeakDelegate.h"

#include <QMarginsF>
#include <QPlainTextEdit>

#include <optional>

namespace hv {

// A multi-line text view that reports its text changes, focus changes and key releases to its
// hourvaneDelegate, and draws a placeholder while it is empty.
class HourvaneBaseTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HourvaneBaseTextView(QWidget *parent = nullptr);

    HourvaneTextViewDelegate *hourvaneDelegate() const { return m_hourvaneDelegate.get(); }
    void setHourvaneDelegate(HourvaneTextViewDelegate *delegate) { m_hourvaneDelegate.set(delegate); }

    // Drawn while the text is empty, with its own fonts and colours; setting it does not redraw by itself.
    const std::optional<StyledText> &placeholder() const { return m_placeholder; }
    void setPlaceholder(std::optional<StyledText> placeholder) { m_placeholder = std::move(placeholder); }
    const std::optional<StyledText> &attributedPlaceholder() const { return m_placeholder; }
    void setAttributedPlaceholder(std::optional<StyledText> placeholder) { setPlaceholder(std::move(placeholder)); }

    // Where the placeholder is drawn: each edge moves in by twice its inset, as text views place placeholders.
    QMarginsF placeholderInsets() const { return m_placeholderInsets; }
    void setPlaceholderInsets(const QMarginsF &insets) { m_placeholderInsets = insets; }
    // The rectangle of the placeholder in the view's viewport.
    QRectF placeholderRect() const;

    QString string() const { return toPlainText(); }
    // Replaces the text from code, without a report.
    void setString(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    FirstResponderState m_firstResponder;
    PressedKeys m_pressedKeys;
    WeakDelegate<HourvaneTextViewDelegate> m_hourvaneDelegate;
    std::optional<StyledText> m_placeholder;
    QMarginsF m_placeholderInsets{3, 0, 2, 0};
    bool m_settingString = false;
    QString m_shownString;
};

} // namespace hv
