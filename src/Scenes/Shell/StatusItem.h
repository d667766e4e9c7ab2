#pragma once

#include "ExtensionsAndHelpers/GlobalSettings.h"

#include <QColor>
#include <QString>

#include <optional>

namespace hv {

// What the status item shows of the running timer.
struct StatusItemTitle {
    // The title as plain text: a space, the time, " - " and the project; or less; or nothing.
    QString text;
    // Where the project part starts in text, and its colour, when the project is drawn in its colour.
    qsizetype projectStart = 0;
    std::optional<QColor> projectColor{};
    // The width the item would take in a menu bar: the title with every digit measured as "4".
    double length = 0;
    bool isBreak = false;

    // The status-bar preferences the title follows.
    struct Preferences {
        bool timerEnabled = false;
        bool projectEnabled = false;
        bool projectColorEnabled = false;
        GlobalSettings::AppType appType = GlobalSettings::appType;
    };

    // The title of a running time, a project and the break mark, as the preferences choose; the entry's
    // description is never part of it, and nothing is shortened.
    static StatusItemTitle make(const QString &time, bool isBreak, const QString &project,
                                const std::optional<QColor> &color, const Preferences &preferences, double fontSize);

    friend bool operator==(const StatusItemTitle &, const StatusItemTitle &) = default;
};

// The status item of the desktop's tray, with its menu. It shows no text of its own: the title is its tool
// tip and the first, disabled item of its menu, and its icon tells whether a timer runs.
class StatusItem {
public:
    virtual ~StatusItem() = default;

    virtual void setTitle(const StatusItemTitle &title) = 0;
    virtual void setTimerRunning(bool running) = 0;
    // The menu's start/stop item: enabled whenever a timer runs or can be started.
    virtual void setStartStopEnabled(bool enabled) = 0;
    // The point size of the title's font; the status item reports its own.
    virtual double fontSize() const { return 13.0; }
};

} // namespace hv
