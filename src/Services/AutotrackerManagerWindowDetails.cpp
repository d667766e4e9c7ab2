#include "ExtensionsAndHelpers/Localization.h"
#include "Platform/ApplicationScripts.h"
#include "Services/AutotrackerManager.h"

#include <QByteArray>
#include <QStringList>

#include <array>

namespace hv {

namespace {

// A known application whose own answers replace what its window tells: found by its name or by its identifier.
struct DocumentReader {
    enum class Match { name, bundleId };
    enum class Address { none, query, tabPair };

    QLatin1StringView value;
    Match match;
    std::optional<DocumentQuery> title; // none where the tab pair answers the title too
    Address address = Address::none;
    DocumentQuery addressQuery = DocumentQuery::chromeTabURL;
};

using M = DocumentReader::Match;
using A = DocumentReader::Address;
using Q = DocumentQuery;

// In order: the first row that matches is used.
constexpr std::array documentReaders{
    DocumentReader{QLatin1StringView("Google Chrome"), M::name, Q::chromeTabTitle, A::query, Q::chromeTabURL},
    DocumentReader{QLatin1StringView("Safari"), M::name, Q::safariDocumentName, A::query, Q::safariDocumentURL},
    DocumentReader{QLatin1StringView("Microsoft Word"), M::name, Q::wordDocumentName},
    DocumentReader{QLatin1StringView("Microsoft Excel"), M::name, Q::excelWorkbookName},
    DocumentReader{QLatin1StringView("Microsoft PowerPoint"), M::name, Q::powerPointPresentationName},
    DocumentReader{QLatin1StringView("Firefox"), M::name, Q::firefoxWindowName},
    DocumentReader{QLatin1StringView("Brave Browser"), M::name, std::nullopt, A::tabPair},
    DocumentReader{QLatin1StringView("com.adobe.Photoshop"), M::bundleId, Q::photoshopDocumentName},
    DocumentReader{QLatin1StringView("net.nemetschek.vectorworks"), M::bundleId, Q::vectorworksWindowName},
    DocumentReader{QLatin1StringView("com.adobe.Reader"), M::bundleId, Q::readerDocumentName},
    DocumentReader{QLatin1StringView("com.adobe.illustrator"), M::bundleId, Q::illustratorDocumentName},
    DocumentReader{QLatin1StringView("com.adobe.InDesign"), M::bundleId, Q::inDesignDocumentName},
};

const DocumentReader *documentReaderFor(const QString &name, const QString &bundleId) {
    for (const DocumentReader &reader : documentReaders) {
        if ((reader.match == M::name ? name : bundleId) == reader.value) {
            return &reader;
        }
    }
    return nullptr;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The text with its percent escapes decoded; nothing when an escape is broken or the bytes are no UTF-8.
std::optional<QString> removingPercentEncoding(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    for (qsizetype i = bytes.indexOf('%'); i >= 0; i = bytes.indexOf('%', i + 1)) {
        if (i + 2 >= bytes.size() || !isHexDigit(bytes[i + 1]) || !isHexDigit(bytes[i + 2])) {
            return std::nullopt;
        }
    }
    const QByteArray decoded = QByteArray::fromPercentEncoding(bytes);
    if (!QUtf8StringView(decoded).isValidUtf8()) {
        return std::nullopt;
    }
    return QString::fromUtf8(decoded);
}

// The title, then the document's file name after "; ".
QString windowDescription(const AppInfo &info) {
    if (info.documentName.isEmpty()) {
        return info.documentTitle;
    }
    return info.documentTitle.isEmpty() ? info.documentName
                                        : info.documentTitle + QStringLiteral("; ") + info.documentName;
}

} // namespace

void AutotrackerManager::collectWindowDetails(const QString &name, const QString &bundleId,
                                              const std::optional<QImage> &icon, bool fromUserInteraction) {
    QString description;
    QString address;
    if (const auto info = appInfo(bundleId)) {
        description = windowDescription(*info);
    }
    if (const DocumentReader *reader = documentReaderFor(name, bundleId)) {
        const QString unknownTitle = localized("Unknown document title");
        if (reader->address == A::tabPair) {
            const auto tab = m_scripts->braveTabTitleAndURL();
            description = tab ? tab->first : unknownTitle;
            address = tab ? tab->second : QString();
        } else {
            description = m_scripts->answer(*reader->title).value_or(unknownTitle);
            if (reader->address == A::query) {
                address = m_scripts->answer(reader->addressQuery).value_or(localized("Unknown URL"));
            }
        }
    }
    handleApplicationChanged(description, name, address, icon, fromUserInteraction);
}

std::optional<AppInfo> AutotrackerManager::appInfo(const QString &bundleId) {
    const auto window = frontWindow().frontWindow(bundleId);
    if (!window) {
        return std::nullopt;
    }
    AppInfo info{window->title, QString(), QString()};
    if (!window->document.isEmpty()) {
        info.documentName = removingPercentEncoding(window->document.section(u'/', -1)).value_or(QString());
        info.documentPath = window->document;
    }
    return info;
}

} // namespace hv
