#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class QListView;
class QStringListModel;
class QToolButton;

namespace hv {

class HourvaneBaseSearchField;

// The log tab of the developer console: the application's log, one row per line, as it stood when the tab came
// on screen, narrowed by a search text, and its export to a text file. Rows can be selected and copied.
class DeveloperLoggerView : public QWidget {
    Q_OBJECT
public:
    // The document of a log export: the loaded lines joined by line feeds.
    struct ExportFileDocument {
        QString content;

        static ExportFileDocument fromLines(const QStringList &lines);
        // Exactly the UTF-8 bytes of the content.
        QByteArray fileContents() const;
        // The UTF-8 text of the file; empty for a file that cannot be read or is not UTF-8. Never fails.
        static ExportFileDocument read(const QString &path);
    };

    explicit DeveloperLoggerView(QWidget *parent = nullptr);

    const QString &search() const { return m_search; }
    void setSearch(const QString &search);
    const QStringList &logs() const { return m_logs; }
    // The lines the list shows: those that hold the search text.
    QStringList filteredLogs() const;
    // Present exactly while the save panel is asked for.
    const std::optional<ExportFileDocument> &document() const { return m_document; }

    // Asks where to save every loaded line, also those the search hides.
    void exportLogs();
    // Puts the selected rows, one per line, on the clipboard.
    void copySelection() const;

    QListView *list() const { return m_list; }
    QToolButton *exportButton() const { return m_export; }

signals:
    // After each export's panel has closed, saved or not.
    void exportFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void presentSavePanel();
    void showRows();

    QString m_search;
    QStringList m_logs;
    std::optional<ExportFileDocument> m_document;

    HourvaneBaseSearchField *m_searchField = nullptr;
    QToolButton *m_export = nullptr;
    QStringListModel *m_model = nullptr;
    QListView *m_list = nullptr;
};

} // namespace hv
