#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>

#include <optional>

namespace hv {

// What a pointer-tracked area of the window belongs to.
enum class MouseTrackingArea { buttonWithHover, timeEntryCell };
QString rawValue(MouseTrackingArea area);
std::optional<MouseTrackingArea> mouseTrackingAreaFromRaw(const QString &raw);

// An image button that shows its second image while the pointer is over it (in the active window).
class ButtonWithHover : public QPushButton {
    Q_OBJECT
public:
    explicit ButtonWithHover(QWidget *parent = nullptr);

    bool highlight() const { return m_highlight; }
    // Every write shows the image of the state, changed or not.
    void setHighlight(bool highlight);
    void setImages(const QIcon &image, const QIcon &alternateImage);
    void resetHighlight() { setHighlight(false); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_highlight = false;
    QIcon m_imageTemp;
    QIcon m_alternateImageTemp;
};

// The start and stop button of automatic recording: its title, background and border change on hover, from a
// configuration that its owner applies.
class ButtonWithHoverAutotrackerRecording final : public QPushButton {
    Q_OBJECT
public:
    struct Config {
        QColor normalStateColor;
        QColor alternateStateColor;
        QColor normalStateBorderColor;
        QColor alternateStateBorderColor;
        QString normalStateText;
        QColor normalStateTextColor;
        QString alternateStateText;
        QColor alternateStateTextColor;

        static Config startRecording();
        // The background is chosen by the theme of the moment; build it again after a change of theme.
        static Config recording();
    };

    explicit ButtonWithHoverAutotrackerRecording(QWidget *parent = nullptr);

    using QPushButton::update;

    bool highlight() const { return m_highlight; }
    const Config &config() const { return m_config; }
    // Stores the configuration and shows its normal state at once, hovered or not.
    void update(const Config &config);
    void applyNormalState();
    void applyAlternateState();

    QColor shownBackground() const { return m_background; }
    QColor shownBorder() const { return m_border; }
    QColor shownTextColor() const { return m_textColor; }

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_highlight = false;
    Config m_config;
    QColor m_background;
    QColor m_border;
    QColor m_textColor;
};

} // namespace hv
