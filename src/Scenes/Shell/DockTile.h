#pragma once

#include <QPixmap>
#include <QString>

namespace hv {

// The application's icon on the main window and its taskbar entry.
class DockTile {
public:
    virtual ~DockTile() = default;

    // The name of the image shown, empty before the first change.
    virtual QString imageName() const = 0;
    // "AppIconOn" or "AppIconOff", one of the application's icons.
    virtual void setImage(const QString &name) = 0;
};

// One of the application's SVG icons drawn into a square of that side.
QPixmap renderedIcon(const QString &name, int side);

// The process's window icon, from the icons of the resources.
class WindowIconDockTile final : public DockTile {
public:
    QString imageName() const override { return m_name; }
    void setImage(const QString &name) override;

private:
    QString m_name;
};

} // namespace hv
