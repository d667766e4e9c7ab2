#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include <utility>

class QLabel;

namespace hv::developerDetail {

// A section title of the detail view.
QLabel *sectionTitle(const QString &text, QWidget *parent);
// A framed block of labelled rows: the title at the leading side, the value after it, both selectable; a
// block without rows is not shown.
QFrame *rowsBox(const QList<std::pair<QString, QString>> &rows, QWidget *parent);
// The rows' texts in order (title, value, title, value, ...), as a reader of the block sees them.
QStringList rowTexts(const QWidget *box);

} // namespace hv::developerDetail
