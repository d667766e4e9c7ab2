#pragma once

#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace hv {

class VersionedTextField;

// The pair of arrows beside a number field: the upper half steps up, the lower half down; holding an arrow
// repeats it.
class Stepper : public QWidget {
    Q_OBJECT
public:
    explicit Stepper(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {13, 22}; }

signals:
    void incremented();
    void decremented();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void step();

    enum class Half { none, up, down };
    Half m_pressed = Half::none;
    class QTimer *m_repeat = nullptr;
};

// The compact number input: a field of fixed width, a stepper and an optional unit label. It owns no number: the
// owner holds the text (setText(), textChanged()), parses it, and changes it in its two arrow actions, which Up and
// Down in the field run as well.
class TextFieldWithStepper : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool hasBounds = false;
        qreal fieldWidth = 70;
        Qt::Alignment textAlignment = Qt::AlignLeft;
    };

    // The label is a localisation key.
    TextFieldWithStepper(const std::optional<QString> &label, const QString &text, Options options,
                         std::function<void()> onIncrement, std::function<void()> onDecrement,
                         QWidget *parent = nullptr);
    // The label is shown as given.
    static TextFieldWithStepper *withPlainLabel(const std::optional<QString> &label, const QString &text,
                                                Options options, std::function<void()> onIncrement,
                                                std::function<void()> onDecrement, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    const QUuid &id() const { return m_id; }
    bool hasBounds() const { return m_options.hasBounds; }

    VersionedTextField *field() const { return m_field; }
    Stepper *stepper() const { return m_stepper; }
    QLabel *label() const { return m_label; }

signals:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TextFieldWithStepper(std::optional<QString> shownLabel, const QString &text, Options options,
                         std::function<void()> onIncrement, std::function<void()> onDecrement, QWidget *parent, int);
    void makeStepper();
    void decrement();

    QUuid m_id = QUuid::createUuid();
    Options m_options;
    std::function<void()> m_onIncrement;
    std::function<void()> m_onDecrement;
    QHBoxLayout *m_layout = nullptr;
    VersionedTextField *m_field = nullptr;
    Stepper *m_stepper = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace hv
