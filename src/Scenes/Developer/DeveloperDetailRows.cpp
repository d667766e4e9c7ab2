/*
 * Builds the labels and the framed title and value blocks of a detail view, and reads a block's
 * texts back. The writer and the reader share one layout, a grid with titles in column 0 and
 * values in column 1, so a change to it has to be made in both.
 */
#include "Scenes/Developer/DeveloperDetailRows.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QGridLayout>
#include <QLabel>

namespace hv::developerDetail {

namespace {

QLabel *selectableLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    // Text that looks like HTML is shown as written; QLabel's default, AutoText, would render it.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    label->setFont(controlTheme::systemFont(13));
    return label;
}

} // namespace

QLabel *sectionTitle(const QString &text, QWidget *parent) {
    QLabel *label = selectableLabel(text, parent);
    label->setWordWrap(false);
    label->setFont(controlTheme::systemFont(12, QFont::DemiBold));
    controlTheme::follow(label, [label] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
        label->setPalette(palette);
    });
    return label;
}

QFrame *rowsBox(const QList<std::pair<QString, QString>> &rows, QWidget *parent) {
    auto *box = new QFrame(parent);
    // The style sheet below selects the box by this name. QLabel is itself a QFrame, so a rule for
    // plain QFrame would draw the border round each label too.
    box->setObjectName(QStringLiteral("developerRowsBox"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    // Spare width goes to the values, and the titles keep their natural width.
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto &[title, value] : rows) {
        QLabel *titleLabel = selectableLabel(title, box);
        titleLabel->setWordWrap(false);
        titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QLabel *valueLabel = selectableLabel(value, box);
        valueLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
        valueLabel->setMinimumWidth(40);
        // Ignored drops the label's width hint, so a long value without spaces cannot widen the
        // box; it takes the width the column has, down to the minimum of 40.
        valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(titleLabel, row, 0);
        grid->addWidget(valueLabel, row, 1);
        ++row;
    }
    box->setVisible(!rows.isEmpty());
    controlTheme::follow(box, [box] {
        box->setStyleSheet(QStringLiteral("QFrame#developerRowsBox { background: %1; border: 1px solid %2; "
                                          "border-radius: 8px; } QLabel { color: %3; background: transparent; }")
                               .arg(controlTheme::groupBoxBackground().name(QColor::HexArgb),
                                    controlTheme::groupBoxBorder().name(QColor::HexArgb),
                                    controlTheme::label().name(QColor::HexArgb)));
    });
    return box;
}

// The box must not be null. One without a grid layout gives an empty list, and so does one without
// rows: an empty QGridLayout still counts a row, which the item check passes over.
QStringList rowTexts(const QWidget *box) {
    QStringList texts;
    const auto *grid = qobject_cast<const QGridLayout *>(box->layout());
    for (int row = 0; grid && row < grid->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            if (const QLayoutItem *item = grid->itemAtPosition(row, column)) {
                if (const auto *label = qobject_cast<const QLabel *>(item->widget())) {
                    texts.append(label->text());
                }
            }
        }
    }
    return texts;
}

} // namespace hv::developerDetail
