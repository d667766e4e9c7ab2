#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

namespace hv {

// One colour of the palette as a round 20-point button, drawn in the hue's themed colour with a hairline ring;
// the chosen one carries a white ring.
class ColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 20;

    ColorSwatch(QString hex, QWidget *parent = nullptr);

    const QString &hex() const { return m_hex; }
    void setHex(QString hex);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_hex;
    bool m_selected = false;
};

// The nine primary project colours as swatches in two rows, five and four. The swatch whose hex equals the
// chosen text exactly is marked; a click chooses its colour, also when it is the chosen one already.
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

private:
    QString m_selected;
    QList<ColorSwatch *> m_swatches;
};

} // namespace hv
