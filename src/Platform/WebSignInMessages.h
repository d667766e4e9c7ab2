#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QLatin1StringView>

#include <optional>

// The messages between the program and its web sign-in helper (HourvaneDesktopWebSignIn), over the helper's
// standard input and output: each a CBOR map under the key "kind", framed by its length in four bytes, most
// significant first.
namespace hv::webSignIn {

// From the program: a window made ("window" numbers it from then on), shown, given a page, closed, let go; the
// website data cleared; the answer to a navigation ("request", "allow").
inline constexpr QLatin1StringView open{"open"};
inline constexpr QLatin1StringView show{"show"};
inline constexpr QLatin1StringView load{"load"};
inline constexpr QLatin1StringView post{"post"};
inline constexpr QLatin1StringView setHtml{"setHtml"};
inline constexpr QLatin1StringView close{"close"};
inline constexpr QLatin1StringView release{"release"};
inline constexpr QLatin1StringView clearWebsiteData{"clearWebsiteData"};
inline constexpr QLatin1StringView decision{"decision"};
// From the helper: a navigation to decide (it waits for the decision), the user closed a window, a load failed.
inline constexpr QLatin1StringView navigate{"navigate"};
inline constexpr QLatin1StringView closedByUser{"closedByUser"};
inline constexpr QLatin1StringView loadFailed{"loadFailed"};

// A page of HTML or a form is small; a frame longer than this is a broken channel.
inline constexpr qsizetype maximumFrameSize = 16 * 1024 * 1024;

QByteArray frame(const QCborMap &message);

// Collects the bytes as they arrive and hands out the messages they complete.
class MessageReader {
public:
    void append(const QByteArray &bytes) { m_buffer.append(bytes); }
    // The next complete message, or nothing yet. A frame that is too long or holds no CBOR map breaks the
    // channel for good.
    std::optional<QCborMap> next();
    bool isBroken() const { return m_broken; }

private:
    QByteArray m_buffer;
    bool m_broken = false;
};

} // namespace hv::webSignIn
