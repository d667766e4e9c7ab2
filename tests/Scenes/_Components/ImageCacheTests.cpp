/*
 * Runs the image loader and its disk cache against a real HTTP server on the loopback interface,
 * with a new temporary folder for each test of the main fixture. The server counts its requests,
 * which tells a download from a load answered by the disk. Server, loader and test share one event
 * loop, so waiting has to spin it. A kept file may appear only after the loader has finished, so
 * tests poll for it, and they spin a little longer before claiming that nothing more happened.
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/_Components/CachedAsyncImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QPainter>
#include <QTcpServer>
#include <QTemporaryDir>

using hv::CachedAsyncImageLoader;
using hv::PersistentImageCache;

namespace {

// Encodes an 8 by 8 picture of a single colour in memory, so a test can judge the whole image by
// one pixel near its middle.
QByteArray pictureBytes(const QColor &color, const char *format) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A stand-in of an image host on the loopback interface, counting what it is asked for.
class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The last path segment arrives as the name. Only "red.jpg" gives red, any other name
        // blue, and the bytes are JPEG even for "blue.png".
        server.route("/img/u/<arg>", [this](const QString &name) {
            ++requests;
            return QHttpServerResponse("image/jpeg", pictureBytes(name == "red.jpg" ? Qt::red : Qt::blue, "JPG"));
        });
        server.route("/missing.png", [this] {
            ++requests;
            return QHttpServerResponse("text/html", "<html>Not found</html>",
                                       QHttpServerResponse::StatusCode::NotFound);
        });
        // Without a given port the system picks a free one, so parallel runs do not collide; 0
        // means that listening failed, and the assertion then keeps the test body from running.
        port = server.listen(QHostAddress::LocalHost);
        ASSERT_NE(port, 0);
        cache = std::make_shared<PersistentImageCache>(PersistentImageCache::Config{folder.path() + "/images"});
    }

    QUrl address(const QString &path, const QString &host = "127.0.0.1") const {
        // The path is filled in last, so percent signs in it are not taken for placeholders by a
        // later arg().
        return QUrl(QString("http://%1:%2%3").arg(host).arg(port).arg(path));
    }

    // Loads with a new loader, as a newly shown view does, and waits for the outcome.
    std::optional<QImage> load(const QUrl &url) {
        CachedAsyncImageLoader loader(cache);
        loader.load(url);
        // An ASSERT cannot stand here, since it returns without a value and this function has one
        // to return.
        EXPECT_TRUE(hv::test::spinUntil([&] { return !loader.isLoading(); }));
        return loader.image();
    }

    // A folder that does not exist yet gives an empty list, the same as an empty one.
    QStringList files() const { return QDir(folder.path() + "/images").entryList(QDir::Files); }

    // Declared before the cache and so destroyed after it: the folder is removed once the fixture
    // has let go of the cache.
    QTemporaryDir folder;
    QHttpServer server;
    quint16 port = 0;
    int requests = 0;
    std::shared_ptr<PersistentImageCache> cache;
};

TEST_F(ImageCacheTest, ADownloadedImageIsKeptAsPngAndTheNextLoadComesFromDisk) {
    const QUrl url = address("/img/u/red.jpg");
    const std::optional<QImage> first = load(url);
    ASSERT_TRUE(first);
    // JPEG is lossy, so the red channel is compared with a threshold and not with 255.
    EXPECT_GT(first->pixelColor(4, 4).red(), 200);
    EXPECT_EQ(requests, 1);
    const QString path = *cache->filePath(url);
    // The loader that fetched the image is already destroyed here, so the file has to arrive
    // without it.
    ASSERT_TRUE(hv::test::spinUntil([&] { return QFile::exists(path); }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG")); // PNG whatever the address's extension

    CachedAsyncImageLoader second(cache);
    second.load(url);
    // No event loop has run since load(), so the image on disk must have been delivered within the
    // call itself.
    EXPECT_FALSE(second.isLoading());
    ASSERT_TRUE(second.image());
    EXPECT_GT(second.image()->pixelColor(4, 4).red(), 200);
    EXPECT_EQ(requests, 1);
}

TEST_F(ImageCacheTest, AFailedDownloadShowsNothingAndKeepsNothing) {
    EXPECT_FALSE(load(address("/missing.png")));
    EXPECT_EQ(requests, 1);

    // Listening for a moment yields a port that was free; after close() nothing answers there, and
    // the connection is refused without reaching the counting server.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl refused(QString("http://127.0.0.1:%1/img/u/red.jpg").arg(closed.serverPort()));
    closed.close();
    EXPECT_FALSE(load(refused));
    // Leaves time for a late write, so that the empty folder covers both failures.
    hv::test::spinFor(50);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ImageCacheTest, AFailureAfterAnImageReplacesItWithThePlaceholder) {
    CachedAsyncImageLoader loader(cache);
    loader.load(address("/img/u/blue.png"));
    ASSERT_TRUE(hv::test::spinUntil([&] { return !loader.isLoading(); }));
    ASSERT_TRUE(loader.image());
    loader.load(address("/missing.png"));
    ASSERT_TRUE(hv::test::spinUntil([&] { return !loader.isLoading(); }));
    EXPECT_FALSE(loader.image());
}

TEST_F(ImageCacheTest, ALoadAskedForWhileOneRunsIsDropped) {
    CachedAsyncImageLoader loader(cache);
    loader.load(address("/img/u/red.jpg"));
    // The reply needs the event loop, which has not run yet, so the second load() surely meets a
    // running one.
    ASSERT_TRUE(loader.isLoading());
    loader.load(address("/img/u/blue.png"));
    ASSERT_TRUE(hv::test::spinUntil([&] { return !loader.isLoading(); }));
    // A request that was merely postponed would show up in the count during this wait.
    hv::test::spinFor(50);
    EXPECT_EQ(requests, 1);
    EXPECT_GT(loader.image()->pixelColor(4, 4).red(), 200);
}

// The addresses differ in host, port, query or path, the last two by nothing but the final slash,
// and each must get a file of its own. Only names are computed here; nothing is requested from
// these hosts.
TEST_F(ImageCacheTest, HostileAddressesNeverNameAFileOutsideTheFolderNorShareOne) {
    const QString inside = folder.path() + "/images/";
    const QList<QUrl> addresses{QUrl("https://a.example/img/u/42.png"),
                                QUrl("https://b.example/img/u/42.png"),
                                QUrl("https://a.example:8443/img/u/42.png"),
                                QUrl("https://a.example/img/u/42.png?size=2"),
                                QUrl("https://a.example/../../../etc/passwd"),
                                QUrl("https://a.example/%2E%2E%2F%2E%2E%2Fescape"),
                                QUrl("https://a.example/"),
                                QUrl("https://a.example")};
    QSet<QString> paths;
    for (const QUrl &url : addresses) {
        const std::optional<QString> path = cache->filePath(url);
        ASSERT_TRUE(path) << url.toString().toStdString();
        EXPECT_TRUE(path->startsWith(inside));
        EXPECT_FALSE(path->mid(inside.size()).contains('/'));
        // A path that cleaning leaves unchanged has no "." or ".." segments and no doubled
        // slashes.
        EXPECT_EQ(QDir::cleanPath(*path), *path);
        paths.insert(*path);
    }
    // The set drops duplicates, so two addresses sharing a file would make it smaller than the
    // list.
    EXPECT_EQ(paths.size(), addresses.size());

    // Only web addresses are loaded: nothing reads a local file or another scheme.
    for (const QUrl &url : {QUrl("file:///etc/hostname"), QUrl("qrc:/icons/checkmark.svg"), QUrl("data:image/png,x")}) {
        EXPECT_FALSE(cache->filePath(url));
        CachedAsyncImageLoader loader(cache);
        loader.load(url);
        // The refusal is settled within load(), as no event loop runs before this check.
        EXPECT_FALSE(loader.isLoading());
        EXPECT_FALSE(loader.image());
    }
}

TEST_F(ImageCacheTest, StoringNothingLeavesAKeptImage) {
    const QUrl url = address("/img/u/red.jpg");
    ASSERT_TRUE(load(url));
    // The file must be there before nothing is stored; a write still under way could otherwise put
    // it back and hide a removal.
    ASSERT_TRUE(hv::test::spinUntil([&] { return QFile::exists(*cache->filePath(url)); }));
    cache->setImage(url, std::nullopt);
    hv::test::spinFor(50);
    EXPECT_TRUE(cache->image(url));
}

class CachedAsyncImageTest : public hv::test::ControlsTest {};

// The first callback draws an image and fails the test if it is ever called; the second counts the
// placeholder's paintings.
TEST_F(CachedAsyncImageTest, WithoutAnAddressThePlaceholderShowsAndNothingIsAsked) {
    int placeholders = 0;
    auto *view = new hv::CachedAsyncImage(
        std::nullopt, [](QPainter &, const QRect &, const QImage &) { FAIL(); },
        [&](QPainter &, const QRect &) { ++placeholders; },
        std::make_shared<PersistentImageCache>(PersistentImageCache::Config{QDir::tempPath() + "/unused"}),
        window.get());
    layout->addWidget(view);
    show();
    // repaint() paints at once, where update() would wait for the event loop, so the count can be
    // checked right after it.
    view->repaint();
    EXPECT_GT(placeholders, 0);
    EXPECT_FALSE(view->loader().isLoading());
}

} // namespace
