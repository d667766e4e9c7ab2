/*
 * Checks how one network exchange is shown: the formatting of its bodies, the rows and titles
 * around them, and the switch between request and response. Bodies are prepared after the view is
 * built, so tests spin the event loop until `isPrepared()` before they judge the text. Replacing
 * the exchange while an earlier one is still being formatted must not let the old result through.
 * The fixture's helpers read the child widgets, so they see what is displayed and not just what is
 * stored.
 */
#include "Scenes/Developer/DeveloperNetworkItemView.h"

#include "DeveloperTestSupport.h"
#include "Scenes/Developer/DeveloperDetailRows.h"
#include "Scenes/Developer/PrettyJson.h"
#include "Scenes/Developer/SegmentedControl.h"
#include "support/CoroutineTest.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

TEST(NetworkBodyText, JsonIsPrettyAndEverythingElseStaysAsItCame) {
    // Only objects and arrays are laid out afresh, with sorted keys, two spaces of indent and
    // escaped slashes. A bare string, number or `true` keeps its exact text, spaces included, as
    // does JSON that does not parse. One byte that is not valid UTF-8 empties the whole text, even
    // inside otherwise good JSON.
    const struct {
        QByteArray body;
        QString shown;
    } cases[] = {
        {R"({"url":"https://a.test/x","n":[1,2.5,{"b":true,"z":null}],"e":{}})",
         "{\n  \"e\" : {},\n  \"n\" : [\n    1,\n    2.5,\n    {\n      \"b\" : true,\n      \"z\" : null\n    }\n  "
         "],\n"
         "  \"url\" : \"https:\\/\\/a.test\\/x\"\n}"},
        {R"(["a\"b\n"])", "[\n  \"a\\\"b\\n\"\n]"},
        {R"("just a string")", R"("just a string")"},
        {"  42 ", "  42 "},
        {"true", "true"},
        {"<html><body>hi</body></html>", "<html><body>hi</body></html>"},
        {"{broken", "{broken"},
        {QByteArray("\xff\xd8\xff\xe0", 4), ""},
        {QByteArray(R"({"a":")") + "\xff" + R"("})", ""},
        {"", ""},
    };
    for (const auto &[body, shown] : cases) {
        EXPECT_EQ(displayedBody(body), shown) << body.toStdString();
    }
    // No body at all is accepted as well and gives empty text.
    EXPECT_EQ(await(DeveloperNetworkStore::formattedBody(std::nullopt)), QString());
    EXPECT_EQ(await(DeveloperNetworkStore::formattedBody(QByteArray(R"({"a":1})"))), "{\n  \"a\" : 1\n}");
}

class NetworkItemView : public ::testing::Test {
protected:
    // The first box holds the general rows and the second the headers of the chosen side. With any
    // other number of boxes the marker text makes the comparison fail instead of indexing past the
    // end.
    static QStringList headerRows(const DeveloperNetworkItemView &view) {
        const auto boxes = view.findChildren<QFrame *>(QStringLiteral("developerRowsBox"));
        return boxes.size() == 2 ? developerDetail::rowTexts(boxes[1]) : QStringList{"<no box>"};
    }
    // Skips labels that sit directly in a rows box, so a header's name or value cannot pass for a
    // title.
    static QStringList titles(const DeveloperNetworkItemView &view) {
        QStringList texts;
        for (const QLabel *label : view.findChildren<QLabel *>()) {
            if (label->parentWidget()->objectName() != QStringLiteral("developerRowsBox")) {
                texts.append(label->text());
            }
        }
        return texts;
    }
    static QString shownBody(const DeveloperNetworkItemView &view) {
        return view.findChild<QPlainTextEdit *>()->toPlainText();
    }
};

TEST_F(NetworkItemView, OpensOnTheResponseAndSwitchesSidesWithoutPreparingAgain) {
    Logger::NetworkItem item = networkItem("https://a.test/v1/user", 0, "POST");
    item.requestHeaders = {{"accept-encoding", "gzip"}, {"Content-Type", "application/json"}, {"Accept", "*/*"}};
    // An empty body is not the same as a missing one: the response has a body of no bytes and is
    // labelled "Zero bytes", while the request has none and shows no size.
    item.responseData = QByteArray();
    DeveloperNetworkItemView view(item);
    EXPECT_EQ(view.tab(), DeveloperNetworkItemView::ConsoleTab::response);
    EXPECT_EQ(view.findChild<SegmentedControl *>()->labels(), (QStringList{"Request", "Response"}));
    ASSERT_TRUE(spinUntil([&] { return view.isPrepared(); }));
    const QStringList general = developerDetail::rowTexts(view.findChildren<QFrame *>("developerRowsBox")[0]);
    // Four pairs of label and value. The eighth text is the timestamp's value, which the
    // comparison below leaves out.
    ASSERT_EQ(general.size(), 8);
    EXPECT_EQ(general.mid(0, 7),
              (QStringList{"URL", "https://a.test/v1/user", "Method", "POST", "Status Code", "0", "Timestamp"}));
    EXPECT_TRUE(titles(view).contains("Response Headers"));
    EXPECT_TRUE(titles(view).contains("Response Body"));
    // No response headers and a body of no bytes: the titles stand, no rows, zero as a word.
    EXPECT_EQ(headerRows(view), QStringList());
    EXPECT_TRUE(titles(view).contains("Zero bytes"));
    EXPECT_EQ(shownBody(view), "");

    view.setTab(DeveloperNetworkItemView::ConsoleTab::request);
    // Checked without spinning the event loop: both sides were prepared together, so changing
    // sides starts no new formatting.
    EXPECT_TRUE(view.isPrepared());
    EXPECT_TRUE(titles(view).contains("Request Headers"));
    EXPECT_EQ(headerRows(view),
              (QStringList{"Accept", "*/*", "Content-Type", "application/json", "accept-encoding", "gzip"}));
    // A request without a body: no text and no size.
    EXPECT_EQ(shownBody(view), "");
    EXPECT_FALSE(titles(view).contains("Zero bytes"));
}

TEST_F(NetworkItemView, AnotherExchangeEmptiesBothTextsAndShowsOnlyItsOwn) {
    Logger::NetworkItem large = networkItem("https://a.test/large");
    // Each round adds 8 bytes, so the body reaches 1,600,004 bytes, enough to keep the formatter
    // busy. The closing "{}" follows the last comma and keeps the array valid JSON.
    QByteArray many = "[";
    for (int i = 0; i < 200000; ++i) {
        many += R"({"n":1},)";
    }
    many += "{}]";
    large.responseData = many;
    large.requestData = QByteArray(R"({"q":"large"})");
    Logger::NetworkItem small = networkItem("https://a.test/small");
    small.requestData = QByteArray("plain request");
    small.responseData = QByteArray(R"({"id":"s"})");

    DeveloperNetworkItemView view(large);
    view.setTab(DeveloperNetworkItemView::ConsoleTab::request);
    // Waits for the request's text only, so the large response may still be in the works when the
    // exchange is replaced.
    ASSERT_TRUE(spinUntil([&] { return !view.bodyRequest().isEmpty(); }));
    view.setItem(small);
    // The small exchange's own texts may be there already (its formatting can end before the view waits for it);
    // the large one's never are.
    const auto emptyOr = [](const QString &text, const QString &own) { return text.isEmpty() || text == own; };
    EXPECT_TRUE(emptyOr(view.bodyRequest(), "plain request")) << view.bodyRequest().toStdString();
    EXPECT_TRUE(emptyOr(view.bodyResponse(), "{\n  \"id\" : \"s\"\n}")) << view.bodyResponse().left(80).toStdString();
    ASSERT_TRUE(spinUntil([&] { return view.isPrepared(); }));
    EXPECT_EQ(view.bodyRequest(), "plain request");
    EXPECT_EQ(view.bodyResponse(), "{\n  \"id\" : \"s\"\n}");
    // The chosen side belongs to the view, not to the exchange, and survives the change.
    EXPECT_EQ(view.tab(), DeveloperNetworkItemView::ConsoleTab::request);
    EXPECT_EQ(shownBody(view), "plain request");
    // The earlier run's late result changes nothing.
    spinFor(200);
    EXPECT_EQ(view.bodyResponse(), "{\n  \"id\" : \"s\"\n}");
}

TEST_F(NetworkItemView, SelectedTextIsCopiedToTheClipboard) {
    DeveloperNetworkItemView view(networkItem("https://a.test/copy-me"));
    view.show();
    QLabel *url = nullptr;
    // Finds the label by its text, so the address has to be shown whole, neither shortened nor
    // wrapped in markup.
    for (QLabel *label : view.findChildren<QLabel *>()) {
        if (label->text() == "https://a.test/copy-me") {
            url = label;
        }
    }
    ASSERT_NE(url, nullptr);
    url->setFocus();
    // Selects the full address in code; the copy itself is left to the label's own handling of the
    // shortcut.
    url->setSelection(0, int(url->text().size()));
    QTest::keyClick(url, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "https://a.test/copy-me");
}

// As with the console's own tabs, the match is case-sensitive: "response" gives no tab.
TEST(NetworkItemTabs, AreTheirRawValues) {
    EXPECT_EQ(DeveloperNetworkItemView::consoleTabFromRaw("Request"), DeveloperNetworkItemView::ConsoleTab::request);
    EXPECT_EQ(DeveloperNetworkItemView::consoleTabFromRaw("Response"), DeveloperNetworkItemView::ConsoleTab::response);
    EXPECT_EQ(DeveloperNetworkItemView::consoleTabFromRaw("response"), std::nullopt);
}

} // namespace
} // namespace hv::test
