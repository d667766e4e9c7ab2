/*
 * Shows a segmented picker and, under it, the content of one tab at a time. The picker's signal
 * and outside callers both go through setSelectedTab(), which records the tab, moves the picker
 * and lets showTab() replace the content. The enumerators, allTabs and the segments share one
 * order, so a tab cast to int is its segment's index; a new tab must keep to that.
 */
#include "Scenes/Developer/DeveloperView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Developer/DeveloperGeneralView.h"
#include "Scenes/Developer/DeveloperLoggerView.h"
#include "Scenes/Developer/DeveloperNetworkView.h"
#include "Scenes/Developer/SegmentedControl.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace hv {

// The texts are not localized, because consoleTabFromRaw() compares against them.
QString DeveloperView::rawValue(ConsoleTab tab) {
    switch (tab) {
    case ConsoleTab::general:
        return QStringLiteral("General");
    case ConsoleTab::network:
        return QStringLiteral("Network");
    case ConsoleTab::logger:
        return QStringLiteral("Logger");
    }
    return {};
}

std::optional<DeveloperView::ConsoleTab> DeveloperView::consoleTabFromRaw(const QString &raw) {
    // Comparing with rawValue() keeps the two directions in agreement. Case counts: "Network" is
    // found, "network" gives none.
    for (const ConsoleTab tab : allTabs) {
        if (rawValue(tab) == raw) {
            return tab;
        }
    }
    return std::nullopt;
}

DeveloperView::DeveloperView(DataProvider &provider, QWidget *parent) : QWidget(parent), m_provider(&provider) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *toolbar = new QHBoxLayout();
    toolbar->setContentsMargins(12, 8, 12, 8);
    QStringList segments;
    for (const ConsoleTab tab : allTabs) {
        segments.append(rawValue(tab));
    }
    m_picker = new SegmentedControl(segments, int(m_selectedTab), this);
    m_picker->setAccessibleName(localized("View Mode"));
    m_picker->setToolTip(localized("View Mode"));
    toolbar->addWidget(m_picker);
    toolbar->addStretch(1);
    column->addLayout(toolbar);
    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    controlTheme::follow(rule, [rule] {
        rule->setStyleSheet(QStringLiteral("background: %1;").arg(controlTheme::separator().name(QColor::HexArgb)));
    });
    column->addWidget(rule);

    connect(m_picker, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { setSelectedTab(allTabs.at(std::size_t(index))); });
    showTab();
}

void DeveloperView::setSelectedTab(ConsoleTab tab) {
    if (tab == m_selectedTab) {
        return;
    }
    // Stored before the picker moves: if the picker reports the new index back, the nested call
    // finds the tab already selected and returns, so the content is built once.
    m_selectedTab = tab;
    m_picker->setCurrentIndex(int(tab));
    showTab();
}

void DeveloperView::showTab() {
    // Deleting the widget also takes it out of the layout. The pointer is then cleared, because
    // the general case may leave it without a new widget.
    delete m_content;
    m_content = nullptr;
    switch (m_selectedTab) {
    case ConsoleTab::general:
        // The provider is not owned here and the QPointer turns null when it is destroyed; an
        // empty widget then fills the place, so m_content is never null after this method.
        if (m_provider) {
            m_content = new DeveloperGeneralView(*m_provider, this);
        }
        break;
    case ConsoleTab::network:
        m_content = new DeveloperNetworkView(this);
        break;
    case ConsoleTab::logger:
        m_content = new DeveloperLoggerView(this);
        break;
    }
    if (!m_content) {
        m_content = new QWidget(this);
    }
    layout()->addWidget(m_content);
    m_content->show();
}

void DeveloperView::mousePressEvent(QMouseEvent *event) {
    // The native window handle is null until the window has been created. Presses that a child
    // widget accepts do not arrive here, so controls keep their clicks.
    if (event->button() == Qt::LeftButton && window()->windowHandle()) {
        window()->windowHandle()->startSystemMove();
    }
    QWidget::mousePressEvent(event);
}

} // namespace hv
