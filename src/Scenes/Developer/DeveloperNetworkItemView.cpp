/*
 * Shows one recorded exchange: a general block common to both sides, and headers and a body that
 * follow the chosen side, request or response. The item and the chosen tab are the view's state,
 * from which showGeneral() and showSide() rebuild their rows. The body texts come from the store:
 * prepareBodies() sets it to work, and its bodiesChanged signal runs showSide() again. A side can
 * therefore be drawn before its body text is ready and redrawn later.
 */
#include "Scenes/Developer/DeveloperNetworkItemView.h"

#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Developer/DeveloperDetailRows.h"
#include "Scenes/Developer/DeveloperNetworkExport.h"
#include "Scenes/Developer/DeveloperTexts.h"
#include "Scenes/Developer/SegmentedControl.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace hv {

namespace {
constexpr int bodyHeight = 300;
}

// These words serve as tab captions, as the side's name in the section titles and as the raw
// values that consoleTabFromRaw() matches. They do not pass through localized().
QString DeveloperNetworkItemView::rawValue(ConsoleTab tab) {
    return tab == ConsoleTab::request ? QStringLiteral("Request") : QStringLiteral("Response");
}

// Compares with the output of rawValue(), so the two directions cannot drift apart. The match is
// exact: "Request" is found, "request" gives no value. A further tab would have to be added to
// this list too.
std::optional<DeveloperNetworkItemView::ConsoleTab> DeveloperNetworkItemView::consoleTabFromRaw(const QString &raw) {
    for (const ConsoleTab tab : {ConsoleTab::request, ConsoleTab::response}) {
        if (rawValue(tab) == raw) {
            return tab;
        }
    }
    return std::nullopt;
}

DeveloperNetworkItemView::DeveloperNetworkItemView(Logger::NetworkItem item, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_store(new DeveloperNetworkStore(this)) {
    connect(m_store, &DeveloperNetworkStore::bodiesChanged, this, [this] { showSide(); });
    connect(m_store, &DeveloperNetworkStore::prepared, this, &DeveloperNetworkItemView::prepared);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 10, 0, 0);
    outer->setSpacing(8);
    // The tab's number is used as the segment's index here, in setTab() and in the handler below,
    // so the captions must stand in the order of the enumeration.
    m_sides = new SegmentedControl({rawValue(ConsoleTab::request), rawValue(ConsoleTab::response)}, int(m_tab), this);
    // It shows no label of its own; a reader still needs to hear what the row of tabs chooses.
    m_sides->setAccessibleName(localized("Request or response"));
    outer->addWidget(m_sides, 0, Qt::AlignHCenter);
    connect(m_sides, &SegmentedControl::currentIndexChanged, this, [this](int index) { setTab(ConsoleTab(index)); });

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes on to the body, which the area scrolls into view; a stop on the area itself would show no mark.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll, 1);
    auto *content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 4, 16, 16);
    column->setSpacing(6);

    column->addWidget(developerDetail::sectionTitle(localized("General"), content));
    // This container stays in the column for good and only its content is replaced, so the section
    // keeps its place. The headers below work the same way.
    m_general = new QWidget(content);
    new QVBoxLayout(m_general);
    m_general->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_general);
    column->addSpacing(10);

    m_headersTitle = developerDetail::sectionTitle(QString(), content);
    column->addWidget(m_headersTitle);
    m_headers = new QWidget(content);
    new QVBoxLayout(m_headers);
    m_headers->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_headers);
    column->addSpacing(10);

    auto *bodyHeader = new QHBoxLayout();
    bodyHeader->setSpacing(0);
    m_bodyTitle = developerDetail::sectionTitle(QString(), content);
    m_bodySize = developerDetail::sectionTitle(QString(), content);
    bodyHeader->addWidget(m_bodyTitle);
    bodyHeader->addStretch(1);
    bodyHeader->addWidget(m_bodySize);
    column->addLayout(bodyHeader);
    m_body = new QPlainTextEdit(content);
    m_body->setReadOnly(true);
    // This has to follow setReadOnly(), which sets the interaction flags itself.
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    m_body->setFont(mono);
    m_body->setFixedHeight(bodyHeight);
    m_body->setFrameShape(QFrame::NoFrame);
    // A reader names the body by its title above it, which follows the side shown.
    m_bodyTitle->setBuddy(m_body);
    column->addWidget(m_body);
    column->addStretch(1);
    controlTheme::follow(m_body, [this] {
        m_body->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; "
                                             "border-radius: 8px; padding: 4px; }")
                                  .arg(controlTheme::groupBoxBackground().name(QColor::HexArgb),
                                       controlTheme::label().name(QColor::HexArgb),
                                       controlTheme::groupBoxBorder().name(QColor::HexArgb)));
    });

    showGeneral();
    showSide();
    // Comes last, when the signals are connected and the widgets that showSide() fills exist, so
    // that even an immediate answer from the store finds them ready.
    m_store->prepareBodies(m_item);
}

void DeveloperNetworkItemView::setItem(Logger::NetworkItem item) {
    // The ids are compared before the move replaces the old item. For a new id the redraw of the
    // side is left to the store's bodiesChanged; for the same id the prepared bodies are kept and
    // only the rows, titles and size are refreshed from the new item.
    const bool another = item.id != m_item.id;
    m_item = std::move(item);
    showGeneral();
    if (another) {
        m_store->prepareBodies(m_item);
    } else {
        showSide();
    }
}

void DeveloperNetworkItemView::setTab(ConsoleTab tab) {
    // The tab is stored before the control is told, because the control's change signal leads back
    // into this method. A nested call then carries the tab already in force.
    m_tab = tab;
    m_sides->setCurrentIndex(int(tab));
    showSide();
}

void DeveloperNetworkItemView::showGeneral() {
    // Only direct children are collected, since deeper ones die with their parents and would
    // otherwise be deleted twice. The result is a list of its own, so deleting does not disturb
    // the loop. Immediate deletion also takes the old box out of the layout before the new one
    // goes in.
    for (QWidget *old : m_general->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        delete old;
    }
    m_general->layout()->addWidget(
        developerDetail::rowsBox({{localized("URL"), m_item.url},
                                  {localized("Method"), m_item.httpMethod},
                                  {localized("Status Code"), QString::number(m_item.statusCode)},
                                  {localized("Timestamp"), developerTexts::shortDateTime(m_item.timestamp)}},
                                 m_general));
}

void DeveloperNetworkItemView::showSide() {
    const bool request = m_tab == ConsoleTab::request;
    const QString side = rawValue(m_tab);
    m_headersTitle->setText(stringWithFormat(localized("%@ Headers"), {side}));
    for (QWidget *old : m_headers->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        delete old;
    }
    m_headers->layout()->addWidget(developerDetail::rowsBox(
        developerNetwork::sortedHeaders(request ? m_item.requestHeaders : m_item.responseHeaders, false), m_headers));
    m_bodyTitle->setText(stringWithFormat(localized("%@ Body"), {side}));
    // The request body may be absent while the response body is a plain byte array, so the latter
    // is wrapped to give both branches one type. The size comes from the recorded bytes, not from
    // the prepared text.
    m_bodySize->setText(developerTexts::byteCount(request ? m_item.requestData : std::optional(m_item.responseData)));
    const QString &body = request ? m_store->bodyRequest() : m_store->bodyResponse();
    // Setting the text resets the cursor, selection and scroll position, so an unchanged body is
    // left alone when the side is redrawn.
    if (m_body->toPlainText() != body) {
        m_body->setPlainText(body);
    }
}

} // namespace hv
