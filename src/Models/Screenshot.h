#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace hv {

// One screen image captured while an entry runs, kept until it is uploaded.
struct Screenshot {
    enum class Kind { highResolution, thumbnail };

    QString id;
    QString entryId;
    QDateTime dateCreated;
    QString name;     // the image file's name
    QUrl absoluteUrl; // where the image file lies
    Kind type = Kind::highResolution;
    qint64 timestampGroup = 0; // shared by the images of one capture
};

template <> struct RawValues<Screenshot::Kind> {
    static constexpr std::array cases{std::pair{Screenshot::Kind::highResolution, "HIGH_RESOLUTION"},
                                      std::pair{Screenshot::Kind::thumbnail, "THUMBNAIL"}};
};

} // namespace hv
