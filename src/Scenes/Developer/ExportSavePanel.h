#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <source_location>

class QWidget;

// The save panel of the console's exports and what follows it: the file is written, a success is printed to the
// standard output and a failure goes to the log. Nothing is shown in the window either way.
namespace hv::exportSavePanel {

// Asks for the path to save under, given the suggested file name; none when the user cancels.
using Panel = std::function<std::optional<QString>(QWidget *parent, const QString &suggestedName)>;

// Where a save panel of the program starts: the documents folder, or the home folder where there is none. Never
// the working directory, which is wherever the program happened to be started.
QString startFolder();
// The platform's file dialog (the desktop portal where the platform theme uses one), opened on the documents
// folder with the suggested name and the plain-text filter. A file name cannot hold "/": each becomes "_".
std::optional<QString> fileDialog(QWidget *parent, const QString &suggestedName);
// The panel in use: the file dialog unless a test installed its own; none restores the dialog.
void setPanel(Panel panel);
std::optional<QString> ask(QWidget *parent, const QString &suggestedName);

// The text in the form of a debug print: in double quotes, with quotes, backslashes and control characters
// escaped.
QString debugDescription(const QString &text);

// Writes the bytes to the path as a whole; prints "Logs successfully exported to <path>" on success, logs
// "Export failed: <reason>" at level error, at the caller's place, on failure.
void save(const QString &path, const QByteArray &contents,
          const std::source_location &where = std::source_location::current());

} // namespace hv::exportSavePanel
