#pragma once

#include "ExtensionsAndHelpers/Extensions/Color.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace hv {

// A rounded message box tinted by its level, above a screen's content: the info symbol, the title (wrapped, as
// given: callers localise it), an optional underlined button below it and an optional close button. The banner
// stays after its button is pressed; removing it after the close button is its owner's business.
class BannerView : public QWidget {
    Q_OBJECT
public:
    enum class Level { info, warning, error };
    struct Button {
        QString title;
        std::function<void()> action;
    };

    static DynamicColor foregroundColor(Level level);
    static DynamicColor backgroundColor(Level level);
    // What lies beneath every level's tint: "banner-background".
    static DynamicColor bannerBackground();

    BannerView(const QString &title, std::optional<Button> button, Level level, std::function<void()> closeAction = {},
               QWidget *parent = nullptr);

    Level level() const { return m_level; }
    QPushButton *button() const { return m_button; }
    QToolButton *closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    Level m_level;
    QLabel *m_symbol = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_button = nullptr;
    QToolButton *m_close = nullptr;
};

// Measures the width it is given and tells its content, which it shows unchanged in size: first 0, then every
// measured width.
class BackgroundGeometryReader : public QWidget {
    Q_OBJECT
public:
    BackgroundGeometryReader(QWidget *content, std::function<void(int width)> widthChanged, QWidget *parent = nullptr);

    int currentWidth() const { return m_currentWidth; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void(int)> m_widthChanged;
    int m_currentWidth = 0;
};

} // namespace hv
