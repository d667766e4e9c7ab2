/*
 * Asks where an export goes and writes it there. ask() uses the panel held in one process-wide
 * slot, or the platform dialog while that slot is empty, and yields a path of the kind save()
 * takes. save() returns nothing, so a caller cannot branch on whether the write succeeded.
 */
#include "Scenes/Developer/ExportSavePanel.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>

namespace hv::exportSavePanel {

namespace {

// Built on first use, so setPanel() and ask() share one slot whatever the initialisation order of
// other files.
Panel &installed() {
    static Panel panel;
    return panel;
}

} // namespace

QString startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

std::optional<QString> fileDialog(QWidget *parent, const QString &suggestedName) {
    const QString folder = startFolder();
    QString name = suggestedName;
    // Done before the name is joined to the folder: "a/b.txt" would otherwise mean a file b.txt in
    // a subfolder a.
    name.replace(u'/', u'_');
    const QString path = QFileDialog::getSaveFileName(parent, localized("Export"), QDir(folder).filePath(name),
                                                      localized("Plain Text (*.txt)"));
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

void setPanel(Panel panel) {
    installed() = std::move(panel);
}

std::optional<QString> ask(QWidget *parent, const QString &suggestedName) {
    return installed() ? installed()(parent, suggestedName) : fileDialog(parent, suggestedName);
}

QString debugDescription(const QString &text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case 0:
            out += QStringLiteral("\\0");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                out += QStringLiteral("\\u{%1}").arg(int(c.unicode()), 0, 16);
            } else {
                out += c;
            }
        }
    }
    return out + u'"';
}

void save(const QString &path, const QByteArray &contents, const std::source_location &where) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so after a
    // failed open, short write or failed commit an existing file keeps its old contents.
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
    if (!saved) {
        Logger::log(QStringLiteral("Export failed: ") + file.errorString(), Logger::Level::error, where);
        return;
    }
    // The path is escaped together with the message, so a newline inside it cannot split the
    // printed line; the real line end is added afterwards.
    const QString line = debugDescription(QStringLiteral("Logs successfully exported to ") + path) + u'\n';
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace hv::exportSavePanel
