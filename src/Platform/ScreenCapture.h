#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace hv {

// Pictures of the session's screens, for the screenshots taken while an entry runs. Main thread only.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    // One image per active screen, in the session's order of screens (a null image for a screen that gave
    // none); nothing when the screens cannot be listed.
    virtual std::optional<QList<QImage>> captureScreens() = 0;
    // False where the session lets no program take the screen without asking the user.
    virtual bool isAvailable() const = 0;
    // Why it is not available, in a few words for the log.
    virtual QString unavailableReason() const { return {}; }

    // The process's capture, over Qt's screens. A test may install its own and must uninstall it (nullptr)
    // before it dies.
    static ScreenCapture &instance();
    static void setInstance(ScreenCapture *capture);
};

// Every screen through QScreen::grabWindow(0). A Wayland session grants that only through the desktop portal's
// consent dialog, which a background capture cannot wait for, so there it is not available.
class QtScreenCapture final : public ScreenCapture {
public:
    std::optional<QList<QImage>> captureScreens() override;
    bool isAvailable() const override;
    QString unavailableReason() const override;
};

// Writes the image as a JPEG of the quality (0 to 100) through a temporary file that replaces the file at once,
// readable by the user only; false when it cannot be written.
bool writeJpeg(const QImage &image, int quality, const QString &path);

} // namespace hv
