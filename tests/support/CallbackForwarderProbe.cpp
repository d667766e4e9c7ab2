#include "Platform/SingleInstanceChannel.h"

#include <QCoreApplication>

// A second start of the program: hands its arguments to the instance that listens on the channel named first.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        return 2;
    }
    const QString name = arguments.takeFirst();
    return hv::SingleInstanceChannel::forward(arguments, name) ? 0 : 1;
}
