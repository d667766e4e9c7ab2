#pragma once

#include "ExtensionsAndHelpers/Logger.h"

#include <QAbstractListModel>
#include <QColor>
#include <QStyledItemDelegate>

namespace hv {

// The rows of the network log's sidebar, one exchange each.
class DeveloperNetworkListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setItems(QList<Logger::NetworkItem> items);
    const QList<Logger::NetworkItem> &items() const { return m_items; }
    // The row of an exchange equal to the given one; -1 when none is listed.
    int rowOf(const Logger::NetworkItem &item) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Logger::NetworkItem> m_items;
};

// Draws a row: the status code in its colour, then the method and the path, and the time under them.
class DeveloperNetworkRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int rowHeight = 44;
    static constexpr int statusWidth = 40;

    // The url without its leading scheme and host, when it starts with "http://" or "https://".
    static QString pathText(const QString &url);
    // Green below 400, red from 400.
    static QColor statusColor(qint64 statusCode);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace hv
