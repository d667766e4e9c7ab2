#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;
class QUrl;

namespace hv {

// The user's application-support folder (the XDG data folder); nothing when the system gives none.
std::optional<QString> applicationSupportDirectory();
// The application's own folder inside it, named by the application identifier. Not created here.
std::optional<QString> applicationDirectory();
// The folder of the screenshots' image files: the application's own folder. Not created here.
std::optional<QString> screenshotsDirectory();
// Whether a stored screenshot's location may be removed: a file (or a link, never followed) directly in the
// screenshots folder. A record that names anything else, a folder or a file elsewhere, leaves it alone.
bool isScreenshotFile(const QUrl &location);

// The program's folders hold ids, the change feed's messages and the store, so from here on every folder and
// file the process makes is its user's alone (0700 and 0600), and its data and cache folders of an earlier
// start are closed to others too. Called first at every start, once the application has its name.
void keepFilesPrivate();

// Creates the folder of the file (with its missing parents when asked) and, when no file exists, the file
// with the contents. Gives the path back, or nothing when the folder could not be made. An existing file is
// left untouched.
std::optional<QString> createFile(const QString &path, const std::optional<QByteArray> &contents,
                                  bool withIntermediateDirectories);

// Keeps only the last `count` bytes of an open file, moved to its start; the file stays positioned at its
// new end. Throws HourvaneError with the file's error at the first step that fails.
void truncate(QFile &file, qint64 keepingLast);

} // namespace hv
