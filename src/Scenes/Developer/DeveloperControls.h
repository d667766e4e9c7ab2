#pragma once

#include <QColor>
#include <QString>

class QHBoxLayout;
class QToolButton;
class QWidget;

namespace hv {

class HourvaneBaseSearchField;

namespace developerControls {

// The bar along the top of a console tab: the search field at the leading side, the actions at the trailing one.
QHBoxLayout *topBar();
// The tab's search field, with the prompt "Search".
HourvaneBaseSearchField *searchField(QWidget *parent);
// A tool button with the title and the symbol beside it, in the theme's colours.
QToolButton *toolButton(const QString &title, const QString &symbolName, QWidget *parent);

} // namespace developerControls
} // namespace hv
