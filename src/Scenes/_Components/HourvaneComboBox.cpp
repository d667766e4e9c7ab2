/*
 * Puts a field, an optional icon and an optional chevron together as one control over a
 * HourvaneDropdown. The field reports to the dropdown, the dropdown to this widget, and this
 * widget passes the reports on to its own delegate. Without typed input the field is read-only,
 * and an event filter turns clicks and a few keys into opening the list; with typed input the
 * filter takes just Space in the empty field. The chevron's direction is copied from the
 * dropdown's state.
 */
#include "Scenes/_Components/HourvaneComboBox.h"

#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Localization.h"

#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace hv {

namespace {

constexpr int accessorySide = 16;
constexpr int iconLeading = 7;
constexpr int chevronTrailing = 3;

} // namespace

HourvanePaddedTextField::HourvanePaddedTextField(QWidget *parent) : HourvaneBaseTextField(parent) {
    setOffsetLeading(false);
}

void HourvanePaddedTextField::setOffsetLeading(bool offset) {
    m_offsetLeading = offset;
    // The left margin is 6, or 6 + 16 = 22 with an icon; the right one is 12 + 4 = 16.
    setTextMargins(bezelPadding + leadingInset(), 0, trailingInset + 4, 0);
}

HourvaneArrowCursorButton::HourvaneArrowCursorButton(QWidget *parent) : QPushButton(parent) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    // The checked state picks the arrow's direction. A click flips it by itself, and
    // updateChevron() of the combo box then sets it from the list's real state.
    setCheckable(true);
    setFlat(true);
}

void HourvaneArrowCursorButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QColor tint = isEnabled() ? controlTheme::secondaryLabel() : controlTheme::disabledControlText();
    const qreal ratio = devicePixelRatioF();
    const QPixmap chevron = controlTheme::symbol(
        isChecked() ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), tint, 10, ratio);
    // The pixmap's size is in device pixels and the button's in logical ones. At a ratio of 2, a
    // pixmap 20 pixels wide takes 10 and starts at x 3 of the 16-wide button.
    const QSizeF size = QSizeF(chevron.size()) / ratio;
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), chevron);
}

HourvaneComboBox::Config HourvaneComboBox::Config::searchable(std::optional<QString> leadingIconName) {
    Config config;
    config.leadingIconName = std::move(leadingIconName);
    config.inputEnabled = true;
    return config;
}

HourvaneComboBox::HourvaneComboBox(QWidget *parent) : HourvaneComboBox(Config(), parent) {}

HourvaneComboBox::HourvaneComboBox(Config config, QWidget *parent) : QWidget(parent), m_config(std::move(config)) {
    m_dropdown = std::make_unique<HourvaneDropdown>(
        HourvaneDropdown::Config{m_config.inputEnabled, m_config.shouldOpenDropdownOnTextChange, m_config.showSelection,
                                 m_config.selectOnAppear});

    m_field = new HourvanePaddedTextField(this);
    if (!m_config.inputEnabled) {
        // A read-only label that cuts a long value with an ellipsis. Tab reaches it, and Space, Return or Down
        // opens the list; a click opens the list, which takes the keyboard, and leaves no ring.
        m_field->setReadOnly(true);
        m_field->setFocusPolicy(Qt::TabFocus);
        m_field->setCursor(Qt::ArrowCursor);
        m_field->setElidesText(true);
        m_field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    if (m_config.leadingIconName) {
        m_imageView = new QLabel(this);
        m_imageView->setFixedSize(accessorySide, accessorySide);
        m_imageView->setAlignment(Qt::AlignCenter);
        // Lets clicks on the icon fall through to the field under it.
        m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_field->setOffsetLeading(true);
    }
    if (m_config.showDisclosureButton) {
        m_button = new HourvaneArrowCursorButton(this);
        m_button->setFixedSize(accessorySide, accessorySide);
        m_button->setAccessibleName(localized("Show list"));
        connect(m_button, &QPushButton::clicked, this, [this] { buttonAction(); });
    }
    m_dropdown->setDelegate(this);
    m_dropdown->setView(m_field);
    m_field->setHourvaneDelegate(m_dropdown.get());
    // Without typed input a click anywhere on the control opens or closes the list; with it, Space in the empty
    // field is that click.
    m_field->installEventFilter(this);
    if (!m_config.inputEnabled) {
        installEventFilter(this);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    controlTheme::follow(this, [this] { applyTheme(); });
}

// The dropdown is a member, so it goes before the QWidget base deletes the child widgets; the
// field it is anchored to outlives it.
HourvaneComboBox::~HourvaneComboBox() = default;

QSize HourvaneComboBox::sizeHint() const {
    return {200, m_field->sizeHint().height()};
}

void HourvaneComboBox::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layOutAccessories();
}

void HourvaneComboBox::layOutAccessories() {
    m_field->setGeometry(rect());
    // In a control of 200 by 24 both accessories sit at y 4, and the chevron at x 200 - 3 - 16 =
    // 181. They are raised because the field fills the whole rectangle.
    const int top = (height() - accessorySide) / 2;
    if (m_imageView) {
        m_imageView->move(iconLeading, top);
        m_imageView->raise();
    }
    if (m_button) {
        m_button->move(width() - chevronTrailing - accessorySide, top);
        m_button->raise();
    }
}

void HourvaneComboBox::applyTheme() {
    if (!m_imageView) {
        return;
    }
    const QColor tint = m_iconTint.value_or(controlTheme::secondaryLabel());
    // The icon's name can be read without a check, because m_imageView exists just when the
    // configuration names an icon.
    m_imageView->setPixmap(controlTheme::symbol(*m_config.leadingIconName, tint, 11, devicePixelRatioF()));
}

QString HourvaneComboBox::stringValue() const {
    return m_field->stringValue();
}

// stringValue() afterwards gives back what shownText() returned, which need not be the whole
// value.
void HourvaneComboBox::setStringValue(const QString &value) {
    // The chosen record's name, shown on one line: a very long one is cut once here, not measured at each paint.
    m_field->setStringValue(shownText(value));
    m_field->update();
}

std::optional<QString> HourvaneComboBox::placeholder() const {
    const QString text = m_field->placeholderText();
    // An empty placeholder reads back as none, so a caller cannot tell an empty string from no
    // placeholder.
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

void HourvaneComboBox::setPlaceholder(const std::optional<QString> &placeholder) {
    m_field->setPlaceholderText(placeholder.value_or(QString()));
}

void HourvaneComboBox::setItems(const QList<HourvaneDropdown::Item> &items, bool selectFirst) {
    // controller() makes the list if there is none yet, so items can be given before the first
    // opening; the same holds for the three methods below.
    m_dropdown->controller()->setItems(items, selectFirst);
}

void HourvaneComboBox::setAddProposal(const std::optional<QString> &title) {
    m_dropdown->controller()->setAddProposal(title);
}

void HourvaneComboBox::setLoading(bool loading) {
    m_dropdown->controller()->setLoading(loading);
}

void HourvaneComboBox::reloadData() {
    m_dropdown->controller()->reloadData();
}

// Hides the non-virtual QWidget::setEnabled(), so it must be called on the combo box type. Through
// a QWidget pointer, m_isEnabled, the icon's opacity and an open list would not follow.
void HourvaneComboBox::setEnabled(bool enabled) {
    m_isEnabled = enabled;
    QWidget::setEnabled(enabled);
    m_field->setEnabled(enabled);
    if (m_button) {
        m_button->setEnabled(enabled);
    }
    if (m_imageView) {
        auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(m_imageView->graphicsEffect());
        if (!opacity) {
            opacity = new QGraphicsOpacityEffect(m_imageView);
            m_imageView->setGraphicsEffect(opacity);
        }
        opacity->setOpacity(enabled ? 1.0 : 0.6);
    }
    if (!enabled) {
        // While the primary button is held, the dropdown puts this close off until the release.
        m_dropdown->close();
    }
}

void HourvaneComboBox::setIconTint(const std::optional<QColor> &tint) {
    if (!m_imageView) {
        return;
    }
    m_iconTint = tint;
    applyTheme();
}

void HourvaneComboBox::focus() {
    if (window()->isVisible()) {
        // OtherFocusReason leaves the field's keyboard flag as it is, so focus given from code
        // does not by itself bring a ring to a read-only field.
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

void HourvaneComboBox::buttonAction() {
    // The chevron takes no focus, and the dropdown mutes focus reports during its own opening, so
    // the start of editing is reported here. A field that has the focus is past that point.
    if (!m_dropdown->isShown() && !m_field->hasFocus()) {
        if (auto *delegate = m_delegate.get()) {
            delegate->comboBoxDidBeginEditing(this);
        }
    }
    // The toggle may change nothing, while a click has already flipped the chevron, so its state
    // is set again from the list.
    m_dropdown->toggle();
    updateChevron();
}

void HourvaneComboBox::updateChevron() {
    if (m_button) {
        m_button->setChecked(m_dropdown->isShown());
        m_button->update();
    }
}

bool HourvaneComboBox::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && watched == m_field && m_config.inputEnabled) {
        // A search never begins with a space: typed into the empty field, it would be the first character of every
        // search that follows, and no name would match.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && !(key->modifiers() & ~Qt::KeypadModifier) && m_field->text().isEmpty()) {
            if (!m_dropdown->isShown()) {
                buttonAction();
            }
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && watched == m_field && !m_config.inputEnabled) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool opens = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                           key->key() == Qt::Key_Down;
        if (opens && !(key->modifiers() & ~Qt::KeypadModifier)) {
            if (m_isEnabled && !m_dropdown->isShown()) {
                m_dropdown->open();
                updateChevron();
            }
            // The key is taken even when nothing opens, because the list is already up or the
            // control is disabled.
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && !m_config.inputEnabled &&
        (watched == m_field || watched == this)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The event may come from the field or from the control, so the point is mapped from the
        // screen; a press dragged outside before its release does nothing. Filters also see the
        // events of disabled widgets, hence the test of m_isEnabled.
        if (mouse->button() == Qt::LeftButton && m_isEnabled &&
            rect().contains(mapFromGlobal(mouse->globalPosition().toPoint()))) {
            m_dropdown->toggle();
            updateChevron();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// This report and those below go on with the combo box as sender, and are dropped while there is
// no delegate.
void HourvaneComboBox::dropdownTextDidChange(HourvaneDropdown *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->comboBoxTextDidChange(this);
    }
}

void HourvaneComboBox::dropdownDidRequestSearch(HourvaneDropdown *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->comboBoxDidRequestSearch(this);
    }
}

void HourvaneComboBox::dropdownDidBeginEditing(HourvaneDropdown *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->comboBoxDidBeginEditing(this);
    }
}

void HourvaneComboBox::dropdownDidEndEditing(HourvaneDropdown *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->comboBoxDidEndEditing(this);
    }
}

void HourvaneComboBox::dropdownDidShow(HourvaneDropdown *) {
    updateChevron();
    // The list, and the window it opens in, are named as the field is.
    const QString name = m_field->accessibleName().isEmpty() ? m_field->placeholderText() : m_field->accessibleName();
    // The popover copies its name from the table when it is shown, so naming the table also serves
    // the next showing. With neither an accessible name nor a placeholder, the earlier names stay.
    if (!name.isEmpty()) {
        m_dropdown->controller()->tableView()->setAccessibleName(name);
        m_dropdown->popover()->setWindowTitle(name);
        m_dropdown->popover()->setAccessibleName(name);
    }
    if (auto *delegate = m_delegate.get()) {
        delegate->comboBoxDidShow(this);
    }
}

void HourvaneComboBox::dropdownDidClose(HourvaneDropdown *) {
    updateChevron();
    if (auto *delegate = m_delegate.get()) {
        delegate->comboBoxDidClose(this);
    }
}

void HourvaneComboBox::dropdownDidChooseAddProposal(HourvaneDropdown *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->comboBoxDidChooseAddProposal(this);
    }
}

bool HourvaneComboBox::dropdownIsSelected(HourvaneDropdown *, const RowConfig &row) {
    auto *delegate = m_delegate.get();
    return delegate && delegate->comboBoxIsSelected(this, row);
}

// The row may be null: with selectOnAppear off, Enter on a closed list sends a null row.
void HourvaneComboBox::dropdownDidSelect(HourvaneDropdown *, const std::shared_ptr<const RowConfig> &row) {
    if (auto *delegate = m_delegate.get()) {
        delegate->comboBoxDidSelect(this, row);
    }
}

void HourvaneComboBox::dropdownDidReachEnd(HourvaneDropdown *) {
    if (auto *delegate = m_delegate.get()) {
        delegate->comboBoxDidReachEnd(this);
    }
}

} // namespace hv
