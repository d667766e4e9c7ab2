/*
 * Fetches remote images for a widget, with a folder of PNG files in front of the network. Showing
 * the view or changing its address calls the loader, which asks the cache and then downloads; a
 * result, even an empty one, goes through the loader's setImage, whose imageChanged repaints the
 * widget. Painters supplied by the owner do the drawing. Downloads are handled on the main thread,
 * while encoding and writing files runs in the global thread pool.
 */
#include "Scenes/_Components/CachedAsyncImage.h"

#include "ExtensionsAndHelpers/Extensions/Image.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>

namespace hv {

namespace {

QString cacheFolder(const QString &name) {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1Char('/') + name;
}

bool isDownloadable(const QUrl &url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

QNetworkAccessManager &network() {
    // One manager serves all loaders and is never deleted, so its destructor cannot run at static
    // teardown, after the application object is gone.
    static QNetworkAccessManager *manager = new QNetworkAccessManager();
    return *manager;
}

} // namespace

PersistentImageCache::Config PersistentImageCache::Config::userDirectory() {
    return Config{cacheFolder(QStringLiteral("user-images"))};
}

PersistentImageCache::Config PersistentImageCache::Config::cacheDirectory() {
    return Config{cacheFolder(QStringLiteral("images"))};
}

std::optional<QString> PersistentImageCache::filePath(const QUrl &url) const {
    if (!isDownloadable(url)) {
        return std::nullopt;
    }
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex();
    return m_config.directory + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".png");
}

std::optional<QImage> PersistentImageCache::image(const QUrl &url) const {
    const std::optional<QString> path = filePath(url);
    if (!path) {
        return std::nullopt;
    }
    QImage image;
    if (!image.load(*path)) {
        return std::nullopt;
    }
    return image;
}

void PersistentImageCache::setImage(const QUrl &url, const std::optional<QImage> &image) {
    const std::optional<QString> path = filePath(url);
    if (!image || image->isNull() || !path) {
        return;
    }
    // The job holds its own copies, as the cache object may be gone before it runs. Until the file
    // is committed, image() still misses or returns the earlier picture.
    QThreadPool::globalInstance()->start([image = *image, path = *path, directory = m_config.directory] {
        const std::optional<QByteArray> png = pngData(image);
        if (!png || !QDir().mkpath(directory)) {
            return;
        }
        QSaveFile file(path);
        // Without commit() QSaveFile discards what was written, so a short write leaves any
        // earlier picture in place.
        if (file.open(QIODevice::WriteOnly) && file.write(*png) == png->size()) {
            file.commit();
        }
    });
}

CachedAsyncImageLoader::CachedAsyncImageLoader(std::shared_ptr<ImageCache> cache, QObject *parent)
    : QObject(parent), m_cache(std::move(cache)) {}

CachedAsyncImageLoader::~CachedAsyncImageLoader() {
    if (m_reply) {
        // abort() emits finished, which would call downloaded() on an object being destroyed, so
        // the connection goes first.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

bool CachedAsyncImageLoader::isLoading() const {
    return !m_reply.isNull();
}

void CachedAsyncImageLoader::load(const QUrl &url) {
    if (isLoading()) {
        return;
    }
    if (m_cache) {
        // A hit is answered before load() returns, with imageChanged but no loadFinished.
        if (std::optional<QImage> cached = m_cache->image(url)) {
            setImage(std::move(cached));
            return;
        }
    }
    // Comes after the cache, since another ImageCache may hold addresses that cannot be
    // downloaded.
    if (!isDownloadable(url)) {
        setImage(std::nullopt);
        return;
    }
    QNetworkRequest request(url);
    QNetworkReply *reply = network().get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { downloaded(reply, url); });
}

void CachedAsyncImageLoader::downloaded(QNetworkReply *reply, const QUrl &url) {
    // The reply is still emitting its signal, so it must outlive this call; its data is read
    // below.
    reply->deleteLater();
    // Cleared before the signals, so a slot may call load() again without being dropped.
    m_reply = nullptr;
    const QImage image = QImage::fromData(reply->readAll());
    if (image.isNull()) {
        setImage(std::nullopt);
    } else {
        if (m_cache) {
            m_cache->setImage(url, image);
        }
        setImage(image);
    }
    emit loadFinished();
}

void CachedAsyncImageLoader::setImage(std::optional<QImage> image) {
    m_image = std::move(image);
    emit imageChanged();
}

// Each view made this way gets a cache object of its own, but they all read and write the same
// folder.
CachedAsyncImage::CachedAsyncImage(std::optional<QUrl> url, ImagePainter image, PlaceholderPainter placeholder,
                                   QWidget *parent)
    : CachedAsyncImage(std::move(url), std::move(image), std::move(placeholder),
                       std::make_shared<PersistentImageCache>(PersistentImageCache::Config::userDirectory()), parent) {}

CachedAsyncImage::CachedAsyncImage(std::optional<QUrl> url, ImagePainter image, PlaceholderPainter placeholder,
                                   std::shared_ptr<ImageCache> cache, QWidget *parent)
    : QWidget(parent), m_url(std::move(url)), m_image(std::move(image)), m_placeholder(std::move(placeholder)),
      m_loader(new CachedAsyncImageLoader(std::move(cache), this)) {
    connect(m_loader, &CachedAsyncImageLoader::imageChanged, this, qOverload<>(&QWidget::update));
}

void CachedAsyncImage::setUrl(const std::optional<QUrl> &url) {
    if (url == m_url) {
        return;
    }
    m_url = url;
    if (m_url) {
        m_loader->load(*m_url);
    }
}

void CachedAsyncImage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_url) {
        m_loader->load(*m_url);
    }
}

void CachedAsyncImage::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const std::optional<QImage> &image = m_loader->image()) {
        // The image painter must be callable, as an empty std::function throws when called; the
        // placeholder may be empty, and then nothing is drawn.
        m_image(painter, rect(), *image);
    } else if (m_placeholder) {
        m_placeholder(painter, rect());
    }
}

} // namespace hv
