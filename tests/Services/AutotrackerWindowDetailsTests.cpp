#include "Services/AutotrackerTestSupport.h"

namespace hv::test {

namespace {

struct Answers {
    std::optional<ApplicationWindow> window = std::nullopt;
    QList<std::pair<DocumentQuery, QString>> answers = {};
    std::optional<std::pair<QString, QString>> brave = std::nullopt;
};

struct Case {
    const char *what;
    QString name;
    QString bundleId;
    Answers given;
    QString description;
    QString address;
};

ApplicationWindow window(const QString &title, const QString &document = {}) {
    return {title, document};
}

} // namespace

using Q = DocumentQuery;

// What the collection hands to the recorder shows in the item it starts.
TEST_F(AutotrackerTest, TheWindowTheKnownApplicationsAndTheirFallbacksDescribeAnObservation) {
    const QString notes = QStringLiteral("file:///Users/me/My%20Notes.txt");
    const QString unknownTitle = QStringLiteral("Unknown document title");
    const QString unknownURL = QStringLiteral("Unknown URL");
    const Case cases[] = {
        {"title and document", "Editor", "org.example.Editor", {window("Report", notes)}, "Report; My Notes.txt", ""},
        {"document alone", "Editor", "org.example.Editor", {window("", notes)}, "My Notes.txt", ""},
        {"neither", "Editor", "org.example.Editor", {window("")}, "", ""},
        {"no such application", "Editor", "org.example.Editor", {}, "", ""},
        {"a broken escape names no document",
         "Editor",
         "org.example.Editor",
         {window("Report", "file:///a%zz.txt")},
         "Report",
         ""},
        {"bytes that are no text name no document",
         "Editor",
         "org.example.Editor",
         {window("Report", "file:///a%FF.txt")},
         "Report",
         ""},
        {"a tab that answers",
         "Google Chrome",
         "com.google.Chrome",
         {window("Chrome window"), {{Q::chromeTabTitle, "News"}, {Q::chromeTabURL, "https://example.org/news"}}},
         "News",
         "https://example.org/news"},
        {"a browser that does not answer",
         "Google Chrome",
         "com.google.Chrome",
         {window("Chrome window")},
         unknownTitle,
         unknownURL},
        {"an empty answer is an answer",
         "Safari",
         "org.example.any",
         {{}, {{Q::safariDocumentName, ""}}},
         "",
         unknownURL},
        {"an office document never has an address",
         "Microsoft Word",
         "com.microsoft.Word",
         {window("Window title"), {{Q::wordDocumentName, "Plan.docx"}}},
         "Plan.docx",
         ""},
        {"its window's title is not used",
         "Microsoft Excel",
         "com.microsoft.Excel",
         {window("Window title")},
         unknownTitle,
         ""},
        {"a tab pair",
         "Brave Browser",
         "com.brave.Browser",
         {{}, {}, std::pair{QString("Mail"), QString("https://mail")}},
         "Mail",
         "https://mail"},
        {"a browser without windows answers two empty texts",
         "Brave Browser",
         "com.brave.Browser",
         {{}, {}, std::pair{QString(), QString()}},
         "",
         ""},
        {"a tab pair that fails", "Brave Browser", "com.brave.Browser", {window("Brave")}, unknownTitle, ""},
        {"found by identifier whatever the name",
         "Image Editor",
         "com.adobe.Photoshop",
         {{}, {{Q::photoshopDocumentName, "Poster.psd"}}},
         "Poster.psd",
         ""},
        {"the name must match exactly", "safari", "org.example.any", {window("Start")}, "Start", ""},
    };
    for (const Case &c : cases) {
        reader.setWindow(c.bundleId, c.given.window);
        scripts = ManualApplicationScripts();
        for (const auto &[query, answer] : c.given.answers) {
            scripts.setAnswer(query, answer);
        }
        scripts.setBraveAnswer(c.given.brave);
        make().collectWindowDetails(c.name, c.bundleId, std::nullopt, false);
        ASSERT_TRUE(manager->currentlyWorkingOnItem().has_value()) << c.what;
        EXPECT_EQ(manager->currentlyWorkingOnItem()->name, c.name) << c.what;
        EXPECT_EQ(manager->currentlyWorkingOnItem()->itemDescription, c.description) << c.what;
        EXPECT_EQ(manager->currentlyWorkingOnItem()->itemURL, c.address) << c.what;
        reader.setWindow(c.bundleId, std::nullopt);
    }
}

TEST_F(AutotrackerTest, TheFrontWindowGivesTheDocumentByPathAndName) {
    reader.setWindow(QStringLiteral("org.example.Editor"),
                     window(QStringLiteral("Report"), QStringLiteral("file:///Users/me/Caf%C3%A9%20Notes.txt")));
    const auto info = make().appInfo(QStringLiteral("org.example.Editor"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(*info, (AppInfo{QStringLiteral("Report"), QStringLiteral("file:///Users/me/Caf%C3%A9%20Notes.txt"),
                              QStringLiteral("Café Notes.txt")}));
    EXPECT_EQ(manager->appInfo(QStringLiteral("org.example.Other")), std::nullopt);
    // Without the scripts of a known application, nothing is asked of it.
    EXPECT_EQ(scripts.questions(), 0);
}

TEST_F(AutotrackerTest, TheObservationKeepsTheIconAtSixtyPixels) {
    QImage icon(128, 128, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    make().collectWindowDetails(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), icon, false);
    ASSERT_TRUE(manager->currentlyWorkingOnItem()->icon.has_value());
    EXPECT_EQ(manager->currentlyWorkingOnItem()->icon->size(), QSize(60, 60));
    EXPECT_EQ(manager->currentlyWorkingOnItem()->icon->pixelColor(30, 30), QColor(Qt::red));

    // No icon, or one too small to be redrawn at 60 pixels: the tracked-item image.
    for (const std::optional<QImage> &other :
         {std::optional<QImage>(), std::optional(QImage(16, 16, QImage::Format_ARGB32))}) {
        make().collectWindowDetails(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), other, false);
        ASSERT_TRUE(manager->currentlyWorkingOnItem()->icon.has_value());
        EXPECT_FALSE(manager->currentlyWorkingOnItem()->icon->isNull());
        EXPECT_EQ(manager->currentlyWorkingOnItem()->icon->size(), cgImage(QImage()).size());
    }
}

} // namespace hv::test
