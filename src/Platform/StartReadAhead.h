#pragma once

#include <QStringList>

#include <thread>

namespace hv {

// Reads, on a thread of its own while the application is being made, what the start would otherwise read on the
// main thread the first time it is used: the font configuration (its XML files, parsed when the first text is
// measured: some 6 ms), the libraries of the Qt plugins the start loads (mapped and relocated when first asked for)
// and GIO's settings backend with its modules. Each is a cache of its library's own that any thread may fill, so
// the main thread finds it filled, or fills it itself if it gets there first. Made before the application, whose
// start it shortens; kept until the program ends, when the thread has long finished.
class StartReadAhead {
public:
    StartReadAhead();

    // The plugins' files under Qt's plugin folder: the store's SQL driver, the network information backends the
    // reachability asks for and the icon engine of the SVG artwork.
    static QStringList pluginFiles();

private:
    std::jthread m_thread;
};

} // namespace hv
