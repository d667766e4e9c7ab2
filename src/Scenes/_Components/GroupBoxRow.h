#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QAbstractButton;

namespace hv {

class StyledTextLabel;

// One labelled line of a settings form: a title (with an optional red required marker), an optional subtitle
// under it, and one control beside or below them. Titles and subtitles come from producers that are asked again
// by reload(), so a title that depends on the screen's state shows its current value.
class GroupBoxRow : public QWidget {
    Q_OBJECT
public:
    struct Horizontal {
        qreal spacing = 56;
        std::optional<qreal> titleMinWidth;
    };
    struct Link {
        std::function<void()> action;
    };
    struct Vertical {};
    using Layout = std::variant<Horizontal, Link, Vertical>;
    using TextProducer = std::function<QString()>;

    struct Title {
        // Looked up in the string table.
        static Title key(const QString &key);
        // Shown as written.
        static Title plain(const QString &text);
        TextProducer producer;
    };

    GroupBoxRow(Layout layout, Title title, std::optional<Title> subtitle, bool required, QWidget *content,
                QWidget *parent = nullptr);
    // A row whose control is a preference switch; the switch is the row's toggle().
    static GroupBoxRow *toggleRow(Layout layout, Title title, std::optional<Title> subtitle, bool required, bool isOn,
                                  std::function<void(bool)> onChange, QWidget *parent = nullptr);
    // A row that is one flat button running the action, with a chevron at its trailing end.
    static GroupBoxRow *linkRow(Title title, std::optional<Title> subtitle, std::function<void()> action,
                                QWidget *parent = nullptr);

    const Layout &layout() const { return m_layout; }
    bool isRequired() const { return m_required; }
    // For a row whose requirement follows settings that may change while it is shown.
    void setRequired(bool required) {
        m_required = required;
        reload();
    }
    QWidget *content() const { return m_content; }
    QString titleText() const;
    QString subtitleText() const;
    StyledTextLabel *titleLabel() const { return m_titleLabel; }
    StyledTextLabel *subtitleLabel() const { return m_subtitleLabel; }
    QAbstractButton *toggle() const;
    // For a switch that can do nothing on this system: shown off and disabled, whatever is stored, with the reason
    // as the tool tip of the row and its switch. The stored value is left alone.
    void setUnavailable(const QString &reason);

    // Asks the producers again.
    void reload();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QWidget *makeTitleBlock();
    void describeRequired(const QList<QWidget *> &candidates, const std::function<bool(QWidget *)> &isControl);
    void nameControl();

    Layout m_layout;
    Title m_title;
    std::optional<Title> m_subtitle;
    bool m_required;
    QWidget *m_content;
    StyledTextLabel *m_titleLabel = nullptr;
    StyledTextLabel *m_subtitleLabel = nullptr;
    bool m_pressed = false;
};

} // namespace hv
