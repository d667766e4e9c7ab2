/*
 * Keeps a list of recorded exchanges for a list view and paints each as a row of two text lines.
 * The model answers the text roles through data(), while the delegate leaves the roles aside: it
 * casts the index's model back to DeveloperNetworkListModel and reads the whole exchange from
 * items(). The two therefore belong together, and under another model, a proxy included, the
 * delegate paints nothing.
 */
#include "Scenes/Developer/DeveloperNetworkList.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/Developer/DeveloperControls.h"
#include "Scenes/Developer/DeveloperTexts.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>
#include <QRegularExpression>

namespace hv {

// A reset makes all old indexes invalid, and a view on the model loses its current row and
// selection, so the caller has to mark the chosen row again afterwards.
void DeveloperNetworkListModel::setItems(QList<Logger::NetworkItem> items) {
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

// The search goes by equality, so of several equal exchanges the first row is returned.
int DeveloperNetworkListModel::rowOf(const Logger::NetworkItem &item) const {
    return int(m_items.indexOf(item));
}

int DeveloperNetworkListModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is itself a row, and the rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant DeveloperNetworkListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) {
        return {};
    }
    const Logger::NetworkItem &item = m_items.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return item.url;
    }
    // A reader hears what the row shows, not its address alone.
    if (role == Qt::AccessibleTextRole) {
        // One arg() call fills all four places in a single pass. In a chain of calls, the "%3" of
        // an escaped "%3A" in the url would be taken for a place to fill. The trimming removes the
        // leading space that an empty method leaves.
        return QStringLiteral("%1 %2, %3, %4")
            .arg(item.httpMethod, item.url, QString::number(item.statusCode),
                 developerTexts::mediumTime(item.timestamp))
            .trimmed();
    }
    return {};
}

QString DeveloperNetworkRowDelegate::pathText(const QString &url) {
    static const QRegularExpression schemeAndHost(QStringLiteral("^https?://[^/]+"));
    return QString(url).remove(schemeAndHost);
}

QColor DeveloperNetworkRowDelegate::statusColor(qint64 statusCode) {
    return statusCode < 400 ? themed(QColor(0x24, 0x8A, 0x3D), QColor(0x30, 0xD1, 0x58)) : controlTheme::systemRed();
}

QSize DeveloperNetworkRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    // The height does not depend on the row, which the list needs for its uniform item sizes.
    return {option.rect.width(), rowHeight};
}

void DeveloperNetworkRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
    const auto *model = qobject_cast<const DeveloperNetworkListModel *>(index.model());
    if (!model || index.row() >= model->items().size()) {
        return;
    }
    const Logger::NetworkItem &item = model->items().at(index.row());
    // The painter goes on to other rows, so the font, pen, brush and hint set here are undone by
    // restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect row = option.rect.adjusted(6, 2, -6, -2);
    if (selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(controlTheme::controlAccent());
        painter->drawRoundedRect(row, 6, 6);
    }
    // The row the keyboard is on while the list has it; on the accent's own face a deeper accent, so that it shows.
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        painter->setPen(QPen(controlTheme::focusRingColor(selected), 2));
        painter->setBrush(Qt::NoBrush);
        // The pen is 2 wide and drawn half to each side of its path, so moving the path in by 1
        // keeps the ring within the row's face.
        painter->drawRoundedRect(QRectF(row).adjusted(1, 1, -1, -1), 6, 6);
    }
    const QColor primary = selected ? controlTheme::selectedMenuItemText() : controlTheme::label();
    const QColor secondary = selected ? controlTheme::selectedMenuItemText() : controlTheme::secondaryLabel();

    const QRect status(row.left() + 4, row.top(), statusWidth, row.height());
    painter->setFont(controlTheme::systemFont(11, QFont::Bold));
    painter->setPen(selected ? primary : statusColor(item.statusCode));
    painter->drawText(status, Qt::AlignCenter, QString::number(item.statusCode));

    // QRect::right() is the last column inside the rectangle, hence the 1 before the gap of 8.
    // With row.left() at 6, the status spans 10 to 49 and the lines start at 58.
    const int left = status.right() + 1 + 8;
    const QRect lines(left, row.top(), row.right() - 8 - left, row.height());
    const QFont methodFont = controlTheme::systemFont(12, QFont::Bold);
    const QFont pathFont = controlTheme::systemFont(12);
    const QFont timeFont = controlTheme::systemFont(10);
    const int firstHeight = QFontMetrics(pathFont).height();
    const int secondHeight = QFontMetrics(timeFont).height();
    // Centres both lines and the gap of 4 between them. In a row face 40 high, with lines of 15
    // and 12, they start (40 - 15 - 4 - 12) / 2 = 4 below its top.
    const int top = lines.top() + (lines.height() - firstHeight - 4 - secondHeight) / 2;

    painter->setFont(methodFont);
    painter->setPen(primary);
    const QRect first(lines.left(), top, lines.width(), firstHeight);
    painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter, item.httpMethod);
    const int methodWidth =
        item.httpMethod.isEmpty() ? 0 : QFontMetrics(methodFont).horizontalAdvance(item.httpMethod) + 8;
    painter->setFont(pathFont);
    const QRect path = first.adjusted(methodWidth, 0, 0, 0);
    painter->drawText(path, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(pathFont).elidedText(pathText(item.url), Qt::ElideRight, path.width()));

    painter->setFont(timeFont);
    painter->setPen(secondary);
    // The 4 here is the gap counted in top; change both together or the lines are no longer
    // centred.
    painter->drawText(QRect(lines.left(), first.bottom() + 1 + 4, lines.width(), secondHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, developerTexts::mediumTime(item.timestamp));
    painter->restore();
}

} // namespace hv
