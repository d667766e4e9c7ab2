#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QPainter;

namespace hv {

// One colour of the palette as a round 20-point button, drawn in the hue's themed colour with a hairline ring;
// the chosen one carries a white ring. A reader reads it by its colour's name; Space and Return click it. The accent
// ring it wears while the keyboard is on it stands just outside it, in the room between the swatches: its parent
// draws it, with paintSwatchFocusRing().
class ColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 20;
    // How far the keyboard's ring stands out of the swatch.
    static constexpr int ringRoom = 2;

    ColorSwatch(QString hex, QWidget *parent = nullptr);

    // The name of the palette hue that the hex belongs to, light or dark variant; the hex itself for any other.
    static QString colorName(const QString &hex);

    const QString &hex() const { return m_hex; }
    void setHex(QString hex);
    // A swatch of the picker is checkable, and chosen while checked; the form's swatch is never chosen.
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }
    QSize sizeHint() const override { return {side, side}; }
    // For the swatch's parent: the ring round the swatch while it has the keyboard. In a popover opened by a click
    // the keyboard rests on the chosen swatch unseen, until a key moves it.
    void paintFocusRing(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_hex;
};

// The nine primary project colours as swatches in two rows, five and four. The swatch whose hex equals the
// chosen text exactly is marked; a click chooses its colour, also when it is the chosen one already. The swatches
// are one stop of the keyboard, a group of radio buttons to a reader: shown, the keyboard is on the chosen one
// (the first when none is), the arrow keys move it without choosing, and Space or Return chooses.
class ProjectColorPickerView : public QWidget {
    Q_OBJECT
public:
    explicit ProjectColorPickerView(QString selected, QWidget *parent = nullptr);

    const QString &selected() const { return m_selected; }
    void setSelected(QString hex);
    const QList<ColorSwatch *> &swatches() const { return m_swatches; }

signals:
    // A swatch was clicked; the choice is already the new one.
    void colorChosen(const QString &hex);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The swatch the keyboard stops on: the chosen one, else the first.
    ColorSwatch *current() const;
    // The swatch an arrow key leads to from `from`: along the palette's order for Left and Right, going round; to
    // the nearest one of the other row for Up and Down. `from` itself where there is none.
    ColorSwatch *neighbour(ColorSwatch *from, int key) const;
    void moveKeyboard(ColorSwatch *to);

    QString m_selected;
    QList<ColorSwatch *> m_swatches;
    QButtonGroup *m_group;
};

} // namespace hv
