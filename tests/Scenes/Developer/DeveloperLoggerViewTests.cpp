#include "Scenes/Developer/DeveloperLoggerView.h"

#include "DeveloperTestSupport.h"
#include "Networking/LogCapture.h"
#include "support/CoroutineTest.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

using Document = DeveloperLoggerView::ExportFileDocument;

// Reads the list's model, so it gives the rows left by the search, whereas `logs()` holds every
// loaded line.
QStringList shownRows(const DeveloperLoggerView &view) {
    QStringList rows;
    for (int row = 0; row < view.list()->model()->rowCount(); ++row) {
        rows.append(view.list()->model()->index(row, 0).data().toString());
    }
    return rows;
}

void exportAndWait(DeveloperLoggerView &view) {
    bool finished = false;
    // The connection ends with this call: a later export must not reach this frame.
    const QObject scope;
    // Connected before the click, so the signal is caught however soon it comes.
    QObject::connect(&view, &DeveloperLoggerView::exportFinished, &scope, [&] { finished = true; });
    view.exportButton()->click();
    // The document exists only while an export is under way: set by the click and gone once the
    // export has finished, whether it was saved, cancelled or failed.
    EXPECT_TRUE(view.document());
    ASSERT_TRUE(spinUntil([&] { return finished; }));
    EXPECT_FALSE(view.document());
}

TEST(LoggerView, ListsTheLogAsItStoodWhenShownAndFiltersIt) {
    Logger::log("Developer console marker \u00e9t\u00e9 one", Logger::Level::info);
    Logger::log("developer CONSOLE marker two", Logger::Level::debug);
    Logger::waitForPendingWork();
    DeveloperLoggerView view;
    // Building the view loads nothing; the lines come with `show()`.
    EXPECT_TRUE(view.logs().isEmpty());
    view.show();
    EXPECT_EQ(view.logs(), Logger::logLines());
    // The log text ends in a newline, so splitting it leaves one empty line at the end.
    EXPECT_EQ(view.logs().last(), "");
    EXPECT_EQ(shownRows(view), view.logs());

    view.setSearch("CONSOLE MARKER");
    ASSERT_EQ(shownRows(view).size(), 2);
    EXPECT_TRUE(shownRows(view)[0].endsWith("]: Developer console marker \u00e9t\u00e9 one"));
    view.setSearch(QStringLiteral("E\u0301TE\u0301")); // decomposed accents match the composed ones
    EXPECT_EQ(shownRows(view).size(), 1);
    // Plain letters do not find accented ones: the search evens out case and the composed or
    // decomposed form, but keeps the accents.
    view.setSearch("ete one");
    EXPECT_EQ(shownRows(view), QStringList());
    // A single space is searched for as it is. Were it trimmed to an empty search, the empty last
    // line would be listed.
    view.setSearch(" ");
    EXPECT_FALSE(shownRows(view).contains(""));

    // A line logged while the view is open stays out of it, even for a new search, until the view
    // is hidden and shown again. The search itself survives that.
    Logger::log("developer console marker three", Logger::Level::info);
    Logger::waitForPendingWork();
    view.setSearch("marker three");
    EXPECT_EQ(shownRows(view), QStringList());
    view.hide();
    view.show();
    EXPECT_EQ(shownRows(view).size(), 1);
}

TEST(LoggerView, ExportsEveryLoadedLineAndReportsOnlyToTheLog) {
    Logger::log("exported marker", Logger::Level::info);
    Logger::waitForPendingWork();
    QTemporaryDir folder;
    DeveloperLoggerView view;
    view.show();
    // Narrows the list before exporting, so the file comparison below proves that the hidden lines
    // are written too.
    view.setSearch("exported marker");
    const QString path = folder.filePath("hourvane_logs.txt");
    {
        SavePanelAnswer answer(path);
        testing::internal::CaptureStdout();
        exportAndWait(view);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "\"Logs successfully exported to " + path.toStdString() + "\"\n");
        EXPECT_EQ(answer.offered, QStringList{"hourvane_logs.txt"});
    }
    EXPECT_EQ(fileBytes(path), view.logs().join('\n').toUtf8());
    EXPECT_TRUE(fileBytes(path).endsWith('\n'));
    EXPECT_EQ(Document::read(path).content, view.logs().join('\n'));

    // Starts after the successful export, so it sees only the next two: the cancelled one logs
    // nothing, the failed one logs once.
    LogCapture log;
    {
        SavePanelAnswer cancel(std::nullopt);
        testing::internal::CaptureStdout();
        exportAndWait(view);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    {
        // The folders in this path do not exist, so the file cannot be created.
        SavePanelAnswer unwritable(folder.filePath("missing/folder/x.txt"));
        exportAndWait(view);
    }
    const QStringList entries = log.entries();
    ASSERT_EQ(entries.size(), 1) << entries.join('\n').toStdString();
    EXPECT_TRUE(entries[0].contains("DeveloperLoggerView.presentSavePanel[")) << entries[0].toStdString();
    EXPECT_TRUE(entries[0].contains("]: Export failed: ")) << entries[0].toStdString();
    EXPECT_EQ(view.search(), "exported marker");
}

TEST(LoggerView, TheDocumentJoinsLinesAndReadsWhatItCan) {
    // Lines are joined by newlines with none added at the end: no lines and one empty line both
    // give no bytes, and the final newline of "a\nb\n" comes from the empty third line.
    EXPECT_EQ(Document::fromLines({""}).fileContents(), QByteArray());
    EXPECT_EQ(Document::fromLines({}).fileContents(), QByteArray());
    EXPECT_EQ(Document::fromLines({"a", "b", ""}).fileContents(), QByteArray("a\nb\n"));
    QTemporaryDir folder;
    QFile bad(folder.filePath("bad.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // These two bytes are not valid UTF-8. Reading them gives empty text, as a missing file does,
    // and throws nothing.
    bad.write("\xc3\x28");
    bad.close();
    EXPECT_EQ(Document::read(bad.fileName()).content, QString());
    EXPECT_EQ(Document::read(folder.filePath("missing.txt")).content, QString());
}

TEST(LoggerView, SelectedRowsAreCopiedToTheClipboard) {
    Logger::log("copy marker first", Logger::Level::info);
    Logger::log("copy marker second", Logger::Level::info);
    Logger::waitForPendingWork();
    DeveloperLoggerView view;
    view.show();
    // The copy shortcut needs a focused list, and focus takes effect only in an active window.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setSearch("copy marker");
    // `Select` adds to the selection, so the second call keeps the first row selected.
    view.list()->selectionModel()->select(view.list()->model()->index(0, 0), QItemSelectionModel::Select);
    view.list()->selectionModel()->select(view.list()->model()->index(1, 0), QItemSelectionModel::Select);
    view.list()->setFocus();
    QTest::keyClick(view.list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), shownRows(view).join('\n'));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("copy marker first\n"));
}

} // namespace
} // namespace hv::test
