#include "Scenes/Preferences/PreferencesViewController.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Preferences/PreferencesStore.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

constexpr int symbolSize = 22;
constexpr int toolbarHeight = 58;

// A tab of the toolbar: its symbol over its label, on a rounded plate while selected.
class PreferencesTabButton final : public QAbstractButton {
public:
    PreferencesTabButton(const QString &label, const QString &symbol, QWidget *parent)
        : QAbstractButton(parent), m_symbol(symbol) {
        setText(label);
        setAccessibleName(label);
        // Checkable for the group's exclusive selection, yet a tab to a reader: its action shows its page.
        accessibility::setRole(this, QAccessible::PageTab);
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(controlTheme::systemFont(11));
    }

    QSize sizeHint() const override {
        return {std::max(64, fontMetrics().horizontalAdvance(text()) + 20), toolbarHeight - 8};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked() || isDown()) {
            QColor plate = controlTheme::label();
            plate.setAlphaF(isChecked() ? 0.09f : 0.05f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(plate);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
        const QColor tint = isChecked() ? controlTheme::controlAccent() : controlTheme::secondaryLabel();
        const QPixmap icon = controlTheme::symbol(m_symbol, tint, symbolSize, devicePixelRatioF());
        painter.drawPixmap(QPointF((width() - symbolSize) / 2.0, 6), icon);
        painter.setPen(isChecked() ? controlTheme::controlAccent() : controlTheme::label());
        painter.drawText(QRect(0, 6 + symbolSize + 2, width(), fontMetrics().height()), Qt::AlignHCenter, text());
        if (hasFocus() && m_keyboardFocus) {
            controlTheme::paintFocusRing(painter, QRectF(rect()), 6);
        }
    }

    // The ring marks a tab the keyboard moved to; the focus a window hands its first control on showing, or a
    // click, draws none.
    void focusInEvent(QFocusEvent *event) override {
        const Qt::FocusReason reason = event->reason();
        // Tab and Shift+Tab enter the tabs at the one shown, as a tab bar does; from there the arrows show the next
        // (the arrows hand the keyboard on with the same reasons as Tab, so their moves are told apart).
        QAbstractButton *shown = group() ? group()->checkedButton() : nullptr;
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !s_arrowsMoving && shown &&
            shown != this) {
            shown->setFocus(reason);
            return;
        }
        m_keyboardFocus =
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        QAbstractButton::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override {
        m_keyboardFocus = false;
        QAbstractButton::focusOutEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override {
        const QScopedValueRollback moving(s_arrowsMoving, true);
        QAbstractButton::keyPressEvent(event);
    }

public:
    // The reason a tab chosen now takes the keyboard with: the arrows' choice is the keyboard's, a click's is not.
    static Qt::FocusReason choosingReason() { return s_arrowsMoving ? Qt::TabFocusReason : Qt::MouseFocusReason; }

private:
    static inline bool s_arrowsMoving = false;
    QString m_symbol;
    bool m_keyboardFocus = false;
};

// The toolbar's ground, with a hairline under it.
class PreferencesToolbar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), colors::appBackground());
        painter.fillRect(QRect(0, height() - 1, width(), 1), controlTheme::separator());
    }
};

} // namespace

PreferencesViewController::PreferencesViewController(DataProvider &provider, GlobalSettings::AppType appType,
                                                     QList<PreferencesTab> tabs, QWidget *parent)
    : QWidget(parent) {
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const PreferencesTab &a, const PreferencesTab &b) { return a.tab < b.tab; });
    m_toolbar = new PreferencesToolbar(this);
    m_toolbar->setFixedHeight(toolbarHeight);
    auto *toolbarRow = new QHBoxLayout(m_toolbar);
    toolbarRow->setContentsMargins(8, 4, 8, 5);
    toolbarRow->setSpacing(2);
    toolbarRow->addStretch();
    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);

    auto *column = new QVBoxLayout(this);
    // The height is the selected tab's alone (sizeHint()), not that of the tallest tab.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolbar);
    m_pages = new QStackedLayout();
    column->addLayout(m_pages);

    for (const PreferencesTab &tab : tabs) {
        if (!tab.isPresent(appType) || !tab.makeView) {
            continue;
        }
        QWidget *view = tab.makeView(provider, appType);
        const int index = m_pages->addWidget(view);
        m_shown.append({tab.tab, view});
        auto *button = new PreferencesTabButton(localized(tab.labelKey), tab.symbol, m_toolbar);
        toolbarRow->addWidget(button);
        m_buttons->addButton(button, index);
    }
    toolbarRow->addStretch();
    if (QAbstractButton *first = m_buttons->button(0)) {
        first->setChecked(true);
    }
    connect(m_buttons, &QButtonGroup::idClicked, m_pages, &QStackedLayout::setCurrentIndex);
    // The focus among the tabs goes with the click, so that no other tab keeps it.
    connect(m_buttons, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *button) {
        if (m_buttons->buttons().contains(qobject_cast<QAbstractButton *>(focusWidget()))) {
            button->setFocus(PreferencesTabButton::choosingReason());
        }
    });
    connect(m_pages, &QStackedLayout::currentChanged, this, [this](int index) {
        if (QAbstractButton *button = m_buttons->button(index)) {
            button->setChecked(true);
        }
        updateGeometry();
        emit selectedTabChanged();
    });
    controlTheme::follow(this, [this] { changeTheme(); });
    (new PreferencesStore(provider, this))->requestWorkCapacity();
}

void PreferencesViewController::changeTheme() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::appBackground());
    setPalette(palette);
    setAutoFillBackground(true);
    update();
}

QList<Preferences> PreferencesViewController::tabs() const {
    QList<Preferences> shown;
    for (const Shown &tab : m_shown) {
        shown.append(tab.tab);
    }
    return shown;
}

std::optional<Preferences> PreferencesViewController::selectedTab() const {
    const int index = m_pages->currentIndex();
    if (index < 0 || index >= m_shown.size()) {
        return std::nullopt;
    }
    return m_shown[index].tab;
}

void PreferencesViewController::selectTab(Preferences tab) {
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i].tab == tab) {
            m_pages->setCurrentIndex(int(i));
            return;
        }
    }
}

QWidget *PreferencesViewController::view(Preferences tab) const {
    for (const Shown &shown : m_shown) {
        if (shown.tab == tab) {
            return shown.view;
        }
    }
    return nullptr;
}

// The pages' heights for a width would be the tallest page's: the window takes the selected page's height.
bool PreferencesViewController::hasHeightForWidth() const {
    return false;
}

QSize PreferencesViewController::sizeHint() const {
    const QWidget *current = m_pages->currentWidget();
    if (!current) {
        return {windowWidth, toolbarHeight};
    }
    // A page of wrapped texts is measured at the window's width.
    const int content =
        current->hasHeightForWidth() ? current->heightForWidth(windowWidth) : current->sizeHint().height();
    const int height =
        std::min({std::max(content, current->minimumHeight()), current->maximumHeight(), maximumTabHeight});
    return {windowWidth, toolbarHeight + height};
}

} // namespace hv
