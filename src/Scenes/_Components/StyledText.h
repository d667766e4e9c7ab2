#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

class QPainter;
class QRectF;

namespace hv {

class AttributedString;

// A text made of runs that may carry their own font and colour, as labels of suggestion rows and placeholders
// with a required marker are. A run without either attribute is unstyled: it takes the font and colour of the
// place that shows it; a run with any attribute keeps exactly what it has (an absent font or colour then stays
// the place's default, never the place's current highlight colour).
class StyledText {
public:
    struct Run {
        QString text;
        std::optional<QFont> font;
        std::optional<QColor> color;

        bool isUnstyled() const { return !font && !color; }
        friend bool operator==(const Run &, const Run &) = default;
    };

    StyledText() = default;
    explicit StyledText(const QString &text) { append(text); }
    // The texts of the attributed string; each inline image (a project's colour dot) becomes a dot character in
    // the colour at the image's centre.
    static StyledText withDots(const AttributedString &text);

    StyledText &append(const QString &text, std::optional<QFont> font = {}, std::optional<QColor> color = {});

    const QList<Run> &runs() const { return m_runs; }
    // The characters without their attributes.
    QString plainText() const;
    bool isEmpty() const { return plainText().isEmpty(); }

    // The runs with the unstyled ones given the font and colour.
    StyledText restyled(const QFont &font, const QColor &color) const;

    friend bool operator==(const StyledText &, const StyledText &) = default;

private:
    QList<Run> m_runs;
};

// Draws the text on one line, vertically centred in the rectangle and cut with an ellipsis where it does not
// fit; runs without a font or colour use the given ones.
void drawStyledLine(QPainter &painter, const QRectF &rect, const StyledText &text, const QFont &font,
                    const QColor &color);
// Draws the text wrapped at word boundaries from the top of the rectangle; the height it takes is given back.
qreal drawStyledParagraph(QPainter &painter, const QRectF &rect, const StyledText &text, const QFont &font,
                          const QColor &color);
// The height the wrapped text takes at that width.
qreal styledParagraphHeight(const StyledText &text, const QFont &font, qreal width);

} // namespace hv
