#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

namespace hv {

// Images kept by address.
class ImageCache {
public:
    virtual ~ImageCache() = default;
    virtual std::optional<QImage> image(const QUrl &url) const = 0;
    // Nothing removes a kept image: storing none leaves it in place.
    virtual void setImage(const QUrl &url, const std::optional<QImage> &image) = 0;
};

// One PNG file per address in a folder of its own in the application's cache folder, named by a hash of the
// whole address: an address can never name a file outside the folder, and addresses that differ in any part
// (host, port, query) never share a file. No index, size limit or expiry. Files are written whole, off the main
// thread, so a reader never sees half a file; disk failures count as misses.
class PersistentImageCache : public ImageCache {
public:
    struct Config {
        QString directory;

        // The profile pictures of signed-in users.
        static Config userDirectory();
        // Any other remote images.
        static Config cacheDirectory();
    };

    explicit PersistentImageCache(Config config) : m_config(std::move(config)) {}

    const Config &config() const { return m_config; }
    // The file of an address; nothing for an address that is not an http or https address.
    std::optional<QString> filePath(const QUrl &url) const;

    std::optional<QImage> image(const QUrl &url) const override;
    void setImage(const QUrl &url, const std::optional<QImage> &image) override;

private:
    Config m_config;
};

// Loads the image of an address: from the cache when it holds it, otherwise with a plain GET (no headers of the
// service), decoded whatever the status, kept in the cache when it decodes. One download at a time: a load asked
// for while one runs is dropped. Main thread only.
class CachedAsyncImageLoader : public QObject {
    Q_OBJECT
public:
    explicit CachedAsyncImageLoader(std::shared_ptr<ImageCache> cache, QObject *parent = nullptr);
    ~CachedAsyncImageLoader() override;

    const std::optional<QImage> &image() const { return m_image; }
    bool isLoading() const;

    void load(const QUrl &url);

signals:
    void imageChanged();
    // A download ended, with an image or without one.
    void loadFinished();

private:
    void setImage(std::optional<QImage> image);
    void downloaded(QNetworkReply *reply, const QUrl &url);

    std::shared_ptr<ImageCache> m_cache;
    std::optional<QImage> m_image;
    QPointer<QNetworkReply> m_reply;
};

// Shows the image of an address, or the placeholder while there is none or when it cannot be had.
// The image is loaded each time the view is shown and each time its address changes.
class CachedAsyncImage : public QWidget {
    Q_OBJECT
public:
    using ImagePainter = std::function<void(QPainter &, const QRect &, const QImage &)>;
    using PlaceholderPainter = std::function<void(QPainter &, const QRect &)>;

    CachedAsyncImage(std::optional<QUrl> url, ImagePainter image, PlaceholderPainter placeholder,
                     QWidget *parent = nullptr);
    // The same with a loader of its own cache, for tests and other folders.
    CachedAsyncImage(std::optional<QUrl> url, ImagePainter image, PlaceholderPainter placeholder,
                     std::shared_ptr<ImageCache> cache, QWidget *parent = nullptr);

    const std::optional<QUrl> &url() const { return m_url; }
    void setUrl(const std::optional<QUrl> &url);
    CachedAsyncImageLoader &loader() const { return *m_loader; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QUrl> m_url;
    ImagePainter m_image;
    PlaceholderPainter m_placeholder;
    CachedAsyncImageLoader *m_loader;
};

} // namespace hv
