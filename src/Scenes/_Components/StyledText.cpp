/*
 * Lays out and paints text made of runs, each with an optional font and colour. Runs come in
 * through append() or withDots(), and the drawing functions put the caller's font and colour
 * wherever a run has none. The single-line function measures and places the runs itself, one after
 * another. Wrapped drawing and height measurement share ParagraphLayout, so both break lines alike
 * for the same text, font and width.
 */
#include "Scenes/_Components/StyledText.h"

#include "ExtensionsAndHelpers/AttributedString.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace hv {

namespace {

// One layout of the whole text, each run with its own format; laid out in lines of that width.
class ParagraphLayout {
public:
    ParagraphLayout(const StyledText &text, const QFont &font, const QColor &color, qreal width)
        : m_layout(text.plainText(), font) {
        QList<QTextLayout::FormatRange> formats;
        int start = 0;
        for (const StyledText::Run &run : text.runs()) {
            QTextCharFormat format;
            format.setFont(run.font.value_or(font));
            format.setForeground(run.color.value_or(color));
            formats.append({start, int(run.text.size()), format});
            // Offsets count QString units in the joined text, so the runs must be walked in the
            // order plainText() joins them: "ab" and "cde" start at 0 and 2.
            start += int(run.text.size());
        }
        m_layout.setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            // A zero or negative width is raised to 1, so the text still breaks into lines and
            // gets a height.
            line.setLineWidth(std::max<qreal>(width, 1));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        m_layout.endLayout();
        m_height = y;
    }

    qreal height() const { return m_height; }
    void draw(QPainter &painter, const QPointF &at) { m_layout.draw(&painter, at); }

private:
    QTextLayout m_layout;
    qreal m_height = 0;
};

} // namespace

StyledText StyledText::withDots(const AttributedString &text) {
    StyledText styled;
    for (const AttributedString::Run &run : text.runs()) {
        if (const auto *part = std::get_if<QString>(&run)) {
            styled.append(*part);
        } else {
            const QImage &dot = std::get<AttributedString::Attachment>(run).image;
            // A null image has no pixel to sample, so its dot stays unstyled and takes the colour
            // of the place that shows it. A 10 by 10 image is sampled at (5, 5).
            styled.append(QStringLiteral("\u25CF"), std::nullopt,
                          dot.isNull() ? std::nullopt
                                       : std::optional(dot.pixelColor(dot.width() / 2, dot.height() / 2)));
        }
    }
    return styled;
}

StyledText &StyledText::append(const QString &text, std::optional<QFont> font, std::optional<QColor> color) {
    m_runs.append({text, std::move(font), std::move(color)});
    return *this;
}

QString StyledText::plainText() const {
    QString result;
    for (const Run &run : m_runs) {
        result += run.text;
    }
    return result;
}

StyledText StyledText::restyled(const QFont &font, const QColor &color) const {
    StyledText result;
    for (const Run &run : m_runs) {
        result.m_runs.append(run.isUnstyled() ? Run{run.text, font, color} : run);
    }
    return result;
}

void drawStyledLine(QPainter &painter, const QRectF &rect, const StyledText &text, const QFont &font,
                    const QColor &color) {
    painter.save();
    painter.setClipRect(rect);
    qreal x = rect.left();
    const QFontMetricsF base(font);
    // All runs share the baseline of the base font, so runs of other sizes stand on one line. With
    // a height of 20, a font height of 16 and an ascent of 12, it lies 2 + 12 = 14 below the top.
    const qreal baseline = rect.top() + (rect.height() - base.height()) / 2 + base.ascent();
    for (const StyledText::Run &run : text.runs()) {
        const QFont runFont = run.font.value_or(font);
        const QFontMetricsF metrics(runFont);
        const qreal room = rect.right() - x;
        if (room <= 0) {
            break;
        }
        const qreal width = metrics.horizontalAdvance(run.text);
        const QString shown = width <= room ? run.text : metrics.elidedText(run.text, Qt::ElideRight, room);
        painter.setFont(runFont);
        painter.setPen(run.color.value_or(color));
        painter.drawText(QPointF(x, baseline), shown);
        // The run that overflows is the last one drawn. In 100 points, runs of 60 and 70 leave 40
        // for the second, which is elided to that.
        if (width > room) {
            break;
        }
        x += width;
    }
    painter.restore();
}

qreal drawStyledParagraph(QPainter &painter, const QRectF &rect, const StyledText &text, const QFont &font,
                          const QColor &color) {
    ParagraphLayout layout(text, font, color, rect.width());
    painter.save();
    painter.setClipRect(rect);
    layout.draw(painter, rect.topLeft());
    painter.restore();
    return layout.height();
}

qreal styledParagraphHeight(const StyledText &text, const QFont &font, qreal width) {
    // Rounded up so that a caller working in whole pixels does not lose the bottom of the last
    // line.
    return std::ceil(ParagraphLayout(text, font, QColor(), width).height());
}

} // namespace hv
