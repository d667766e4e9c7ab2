/*
 * Drives a DeveloperNetworkView over the network log that Logger keeps for the whole process. The
 * fixture fills that log before a test builds its view and empties it afterwards, so each view
 * starts from a known list. Exports end on a later turn of the event loop, and tests therefore
 * spin until exportFinished, or until the document is gone, before they read the written file.
 * SavePanelAnswer replies to the save panel, except in the last test, where a timer answers the
 * real QFileDialog.
 */
#include "Scenes/Developer/DeveloperNetworkView.h"

#include "DeveloperTestSupport.h"
#include "Networking/LogCapture.h"
#include "Scenes/Developer/DeveloperNetworkItemView.h"
#include "Scenes/Developer/DeveloperNetworkList.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "support/CoroutineTest.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

QStringList urls(const QList<Logger::NetworkItem> &items) {
    QStringList result;
    for (const Logger::NetworkItem &item : items) {
        result.append(item.url);
    }
    return result;
}

class NetworkView : public ::testing::Test {
protected:
    void SetUp() override {
        Logger::clearNetworkItems();
        // Logged in this order and listed newest first, so a view has the feed's URL in row 0, the
        // time entries in row 1 and the user in row 2. The raw space in the second URL is what the
        // search for a single space finds.
        for (const char *url : {"https://api.hourvane.test/api/v1/user?x=1",
                                "https://api.hourvane.test/v1/time entries", "http://feed.other.test/ws/Path"}) {
            Logger::logNetwork(networkItem(QString::fromLatin1(url)));
        }
    }
    void TearDown() override { Logger::clearNetworkItems(); }

    // Runs an export and waits until its panel has closed.
    static void exportAndWait(DeveloperNetworkView &view, std::optional<Logger::NetworkItem> item) {
        bool finished = false;
        QList<bool> covered;
        // Every change of the flag adds one entry, true only if the cover is already up and no
        // document exists yet. The expected {true, false} therefore also shows that the flag
        // changed exactly twice.
        const QMetaObject::Connection cover =
            QObject::connect(&view, &DeveloperNetworkView::isLoadingChanged, [&](bool loading) {
                covered.append(loading && view.loadingCover()->isLoading() && !view.document());
            });
        const QMetaObject::Connection finish =
            QObject::connect(&view, &DeveloperNetworkView::exportFinished, [&] { finished = true; });
        view.exportItem(std::move(item));
        ASSERT_TRUE(spinUntil([&] { return finished; }));
        // Both lambdas write to locals of this call while the view lives on, so they are cut off
        // before the locals go.
        QObject::disconnect(cover);
        QObject::disconnect(finish);
        // Up before the text is built, down once the document is ready.
        EXPECT_EQ(covered, (QList<bool>{true, false}));
        EXPECT_FALSE(view.isLoading());
        EXPECT_FALSE(view.loadingCover()->isLoading());
        EXPECT_FALSE(view.document());
    }

    QTemporaryDir folder;
};

TEST_F(NetworkView, ListsNewestFirstAndSearchesTheWholeUrl) {
    DeveloperNetworkView view;
    EXPECT_EQ(urls(view.items()),
              (QStringList{"http://feed.other.test/ws/Path", "https://api.hourvane.test/v1/time entries",
                           "https://api.hourvane.test/api/v1/user?x=1"}));
    // Matching ignores case but takes the text as typed: "path" finds "/ws/Path", a lone space is
    // not trimmed away, and "pa th" finds nothing because its space counts.
    const struct {
        QString search;
        QStringList shown;
    } searches[] = {
        {"", urls(view.items())},
        {"HOURVANE", {"https://api.hourvane.test/v1/time entries", "https://api.hourvane.test/api/v1/user?x=1"}},
        {"other.test", {"http://feed.other.test/ws/Path"}},
        {"path", {"http://feed.other.test/ws/Path"}},
        {" ", {"https://api.hourvane.test/v1/time entries"}},
        {"pa th", {}},
    };
    for (const auto &[search, shown] : searches) {
        view.setSearch(search);
        EXPECT_EQ(urls(view.filteredItems()), shown) << search.toStdString();
        EXPECT_EQ(view.list()->model()->rowCount(), shown.size());
    }
}

TEST_F(NetworkView, ChoosingARowShowsItAndASearchNeverDropsTheChoice) {
    DeveloperNetworkView view;
    EXPECT_EQ(view.detail(), nullptr);
    EXPECT_FALSE(view.exportSelectedAction()->isEnabled());
    view.list()->setCurrentIndex(view.list()->model()->index(1, 0));
    ASSERT_TRUE(view.item());
    EXPECT_EQ(view.item()->url, "https://api.hourvane.test/v1/time entries");
    ASSERT_NE(view.detail(), nullptr);
    EXPECT_EQ(view.detail()->item(), *view.item());
    EXPECT_TRUE(view.exportSelectedAction()->isEnabled());

    // The search hides the chosen row, so the list has no selection, yet item() keeps the
    // exchange. Emptying the search brings the row back and the list marks it again.
    view.setSearch("other");
    EXPECT_EQ(view.item()->url, "https://api.hourvane.test/v1/time entries");
    EXPECT_FALSE(view.list()->selectionModel()->hasSelection());
    view.setSearch("");
    EXPECT_EQ(view.list()->currentIndex().row(), 1);
}

TEST_F(NetworkView, RowsShowThePathAndAStatusColour) {
    // A lower-case http or https scheme is cut off together with the host. Without a slash after
    // the host the path is empty, even where a query follows; the URLs that start in another way
    // are shown whole.
    const struct {
        QString url;
        QString path;
    } paths[] = {
        {"https://api.a.test/api/user?q=1#f", "/api/user?q=1#f"},
        {"http://bare.host.test", ""},
        {"https://a.test?q=1", ""},
        {"HTTPS://a.test/x", "HTTPS://a.test/x"},
        {"wss://a.test/x", "wss://a.test/x"},
        {"/relative", "/relative"},
    };
    for (const auto &[url, path] : paths) {
        EXPECT_EQ(DeveloperNetworkRowDelegate::pathText(url), path) << url.toStdString();
    }
    const QColor green = DeveloperNetworkRowDelegate::statusColor(200);
    // The colour turns between 399 and 400; 0 and 101 count as green too.
    for (const qint64 status : {0, 101, 204, 399}) {
        EXPECT_EQ(DeveloperNetworkRowDelegate::statusColor(status), green) << status;
    }
    for (const qint64 status : {400, 404, 500}) {
        EXPECT_EQ(DeveloperNetworkRowDelegate::statusColor(status), controlTheme::systemRed()) << status;
    }
    EXPECT_NE(green, controlTheme::systemRed());
}

TEST_F(NetworkView, ExportsTheChosenExchangeOrAllInTheirOrderWhateverTheSearch) {
    DeveloperNetworkView view;
    view.list()->setCurrentIndex(view.list()->model()->index(2, 0));
    const Logger::NetworkItem chosen = *view.item();
    // Hides the chosen exchange, which is in row 2, so both exports below must ignore the search.
    view.setSearch("other");

    const QString one = folder.filePath("one.txt");
    {
        SavePanelAnswer answer(one);
        view.exportSelectedAction()->trigger();
        // No document exists before the text is built either, so its absence alone could end the
        // wait at once. An offered name shows that the panel was asked first.
        ASSERT_TRUE(spinUntil([&] { return !answer.offered.isEmpty() && !view.document(); }));
        // The name is made of host and path with slashes turned to underscores; the scheme and the
        // query ?x=1 are left out.
        EXPECT_EQ(answer.offered, QStringList{"hourvane_networking_log_api.hourvane.test_api_v1_user.txt"});
    }
    EXPECT_EQ(fileBytes(one), developerNetwork::formatItem(chosen).toUtf8());

    const QString all = folder.filePath("all.txt");
    SavePanelAnswer answer(all);
    testing::internal::CaptureStdout();
    exportAndWait(view, std::nullopt);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(answer.offered, QStringList{"hourvane_networking_logs.txt"});
    EXPECT_EQ(fileBytes(all), developerNetwork::joinedItems(view.items()).toUtf8());
    EXPECT_EQ(printed, "\"Logs successfully exported to " + all.toStdString() + "\"\n");
}

TEST_F(NetworkView, DeleteAllEmptiesTheListAndKeepsTheChoiceForExport) {
    DeveloperNetworkView view;
    view.list()->setCurrentIndex(view.list()->model()->index(0, 0));
    const Logger::NetworkItem chosen = *view.item();
    ASSERT_TRUE(view.deleteAllButton()->isEnabled());
    view.deleteAllButton()->click();
    EXPECT_TRUE(view.items().isEmpty());
    EXPECT_EQ(view.list()->model()->rowCount(), 0);
    EXPECT_TRUE(Logger::networkItems().isEmpty());
    EXPECT_FALSE(view.deleteAllButton()->isEnabled());
    EXPECT_EQ(view.item(), chosen);
    EXPECT_EQ(view.detail()->item(), chosen);
    EXPECT_TRUE(view.exportSelectedAction()->isEnabled());

    const QString path = folder.filePath("kept.txt");
    SavePanelAnswer answer(path);
    exportAndWait(view, view.item());
    EXPECT_EQ(fileBytes(path), developerNetwork::formatItem(chosen).toUtf8());
}

TEST_F(NetworkView, AnEmptyStoreExportsAnEmptyFileAndFailuresOnlyReachTheLog) {
    Logger::clearNetworkItems();
    DeveloperNetworkView view;
    EXPECT_EQ(view.list()->model()->rowCount(), 0);
    EXPECT_FALSE(view.deleteAllButton()->isEnabled());
    EXPECT_FALSE(view.exportSelectedAction()->isEnabled());
    EXPECT_TRUE(view.exportAllAction()->isEnabled());
    const QString empty = folder.filePath("empty.txt");
    {
        SavePanelAnswer answer(empty);
        exportAndWait(view, std::nullopt);
    }
    // fileBytes gives "<missing>" for a file it can't open, so equality with an empty array proves
    // that the file was written.
    EXPECT_EQ(fileBytes(empty), QByteArray());

    // Starts after the successful export, so the one message expected at the end comes from the
    // unwritable path; a cancelled panel logs and prints nothing. Both still send exportFinished,
    // or exportAndWait would fail.
    LogCapture log;
    {
        SavePanelAnswer cancel(std::nullopt);
        testing::internal::CaptureStdout();
        exportAndWait(view, std::nullopt);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    {
        SavePanelAnswer unwritable(folder.filePath("no/such/folder/x.txt"));
        exportAndWait(view, std::nullopt);
    }
    const QStringList messages = log.messages();
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith("Export failed: ")) << messages[0].toStdString();
}

// The platform's dialog itself: offered the name without slashes and the plain-text filter.
TEST_F(NetworkView, TheFileDialogOffersTheNameWithoutSlashes) {
    DeveloperNetworkView view;
    view.list()->setCurrentIndex(view.list()->model()->index(0, 0));
    const QString path = folder.filePath("dialog.txt");
    QString offeredName;
    QStringList filters;
    QTimer answer;
    answer.setInterval(20);
    // Ticks every 20 ms until the file dialog is the active modal widget. The timer has to be
    // running before exportAndWait starts, as that call waits until the dialog has been answered.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        answer.stop();
        // Qt's own dialog gives its field this object name; a native one has no such child. The
        // offered name is read before it is typed over.
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        offeredName = name->text();
        filters = dialog->nameFilters();
        // Typed, as a user would: the dialog leaves the field as it is when asked to select a file while the
        // field has the focus, which it may have by now on a busy machine.
        name->setText(path);
        // accept() is protected in QFileDialog and public in QDialog; being virtual, the call
        // still runs the file dialog's own.
        static_cast<QDialog *>(dialog)->accept();
    });
    answer.start();
    exportAndWait(view, view.item());
    EXPECT_EQ(offeredName, "hourvane_networking_log_feed.other.test_ws_Path.txt");
    EXPECT_EQ(filters, QStringList{"Plain Text (*.txt)"});
    EXPECT_EQ(fileBytes(path), developerNetwork::formatItem(*view.item()).toUtf8());
}

} // namespace
} // namespace hv::test
