// The day timeline's boxes under a real pointer, on Qt's X11 platform with a window manager: a strip with two
// spans in an active window, the pointer moved over the first, onto the second and off the strip. Prints what
// the boxes reported as "name=value" words and writes "TimelineHover-window-manager.png" into the folder given.
#include "ProbeEventLoop.h"
#include "Scenes/Autotracker/HoverableBox.h"
#include "Scenes/Autotracker/TimelineItemView.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>

namespace {

using hv::probe::settles;
using hv::probe::spin;

class Recorder final : public QObject, public hv::TimelineItemViewProtocol {
public:
    QStringList heard;
    void timelineItemMouseEntered(const QString &itemId) override { heard << "enter:" + itemId; }
    void timelineItemMouseExited(const QString &itemId) override { heard << "exit:" + itemId; }
    void timelineItemClicked(const QString &itemId) override { heard << "click:" + itemId; }
};

hv::TimelineItemView *makeBox(const QString &id, const QRectF &frame, QWidget *strip, Recorder &recorder) {
    auto *box = new hv::TimelineItemView(frame, strip);
    hv::AutotrackerItem item;
    item.itemId = id;
    item.name = id;
    item.color = "#3F51B5";
    box->autotrackerItem = item;
    box->setDelegate(&recorder);
    box->applyRestingColor();
    box->show();
    return box;
}

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *strip = new hv::HoverableBox(&window);
    layout->addWidget(strip);
    int stripEntries = 0;
    strip->onHoverEnter = [&] { ++stripEntries; };
    Recorder recorder;
    hv::TimelineItemView *a = makeBox("A", QRectF(100, 0, 40, 22), strip, recorder);
    makeBox("B", QRectF(140, 0, 40, 22), strip, recorder);
    window.show();
    window.activateWindow();
    const bool active = settles([&] { return window.isActiveWindow(); });

    QCursor::setPos(strip->mapToGlobal(QPoint(10, 11)));
    settles([&] { return stripEntries > 0; });
    QCursor::setPos(a->mapToGlobal(QPoint(20, 11)));
    settles([&] { return !recorder.heard.isEmpty(); });
    const double fullWhileInside = a->fillColor().alphaF();
    if (!folder.isEmpty()) {
        window.grab().save(folder + "/TimelineHover-window-manager.png");
    }
    QCursor::setPos(strip->mapToGlobal(QPoint(160, 11)));
    settles([&] { return recorder.heard.size() >= 3; });
    QCursor::setPos(window.mapToGlobal(QPoint(5, 5)));
    settles([&] { return recorder.heard.size() >= 4; });

    std::printf("active=%d strip=%d alphaInside=%.1f heard=%s\n", int(active), stripEntries, fullWhileInside,
                qPrintable(recorder.heard.join(',')));
    return 0;
}
