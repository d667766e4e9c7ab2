/*
 * Builds a fixed-size modal sheet in one column: heading, explanation, scrolling list,
 * confirmation field and two buttons. The state lives in a store that the sheet owns as its child;
 * the store's signals redraw the list and the loading cover, and user input goes back through
 * unsubmit(). The button and the Return key obey the same rule, isUnsubmitDisabled(), which is
 * evaluated again on typing and on a loading change. The constructor has to build the field and
 * the buttons before the first showButtons(), and connects the store before the first load is set
 * up.
 */
#include "Scenes/Preferences/Account/PendingApprovalRequestsView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr int inset = 20;
constexpr int partSpacing = 16;
constexpr int groupSpacing = 8;
constexpr int rangeSpacing = 2;
constexpr int confirmationSpacing = 8;
constexpr int buttonSpacing = 8;
constexpr qreal bodySize = 13;
constexpr qreal titleSize = 17;
constexpr qreal messageSize = 14;

// Names the role of a text instead of its colour, so that the colour can be looked up again when
// the theme changes.
enum class Tone { label, secondary };

// Makes a wrapping label for the sheet. Plain text is forced because workspace names pass through
// here: a name such as "<b>A</b>" is shown with its brackets, where QLabel's automatic detection
// would render it as markup.
QLabel *text(const QString &shown, qreal size, QFont::Weight weight, Tone tone, QWidget *parent) {
    auto *label = new QLabel(shown, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(controlTheme::systemFont(size, weight));
    // The lambda captures the label and its tone and asks for the colour on each run; a colour
    // captured by value would stay that of the old theme.
    controlTheme::follow(label, [label, tone] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         tone == Tone::label ? controlTheme::label() : controlTheme::secondaryLabel());
        label->setPalette(palette);
    });
    return label;
}

class Divider final : public QWidget {
public:
    explicit Divider(QWidget *parent) : QWidget(parent) {
        setFixedHeight(1);
        controlTheme::follow(this, [this] { update(); });
    }

protected:
    // The colour is read while painting, so the update() above is all a theme change needs.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), controlTheme::separator()); }
};

// The red, filled button of a step that cannot be undone; its title at half strength while it is disabled.
class DestructiveButton final : public QPushButton {
public:
    DestructiveButton(const QString &title, QWidget *parent) : QPushButton(title, parent) {
        setFont(controlTheme::systemFont(bodySize));
        setCursor(Qt::PointingHandCursor);
        // With a fixed policy the layout keeps the button at sizeHint(), however wide the row is.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        controlTheme::follow(this, [this] { update(); });
    }

    // Leaves 10 pixels on either side of the centred title: a title 60 pixels wide gives a button
    // 80 wide. The height is FormButton's, so that both buttons of the row match.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 20, FormButton::height}; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = controlTheme::systemRed();
        QColor title = Qt::white;
        // A disabled button fades by transparency, the fill to 0.5 and the title to 0.6, so the
        // background of the sheet shows through.
        if (!isEnabled()) {
            fill.setAlphaF(0.5);
            title.setAlphaF(0.6);
        }
        if (isDown()) {
            fill = fill.darker(115);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // The half-pixel inset keeps the antialiased edge inside the widget: a button 80 wide is
        // filled from 0.5 to 79.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        painter.setPen(title);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

PendingApprovalRequestsView::PendingApprovalRequestsView(DataProvider &provider, std::function<void()> onCompletion,
                                                         std::function<void()> onCancel, QWidget *parent)
    : QDialog(parent), m_store(new PendingApprovalRequestsStore(provider, this)),
      m_onCompletion(std::move(onCompletion)), m_onCancel(std::move(onCancel)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(localized("Change time zone"));
    setFixedSize(sheetWidth, sheetHeight);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    frame->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(partSpacing);
    column->addWidget(text(localized("Change time zone"), titleSize, QFont::Bold, Tone::label, m_content));
    column->addWidget(new Divider(m_content));
    column->addWidget(text(localized("Before you can change time zone, you first have to unsubmit all your submitted "
                                     "time that's waiting for approval:"),
                           messageSize, QFont::Normal, Tone::secondary, m_content));
    // Only the list has a stretch factor, so it takes the height the other parts leave in the
    // fixed sheet and scrolls when its groups need more.
    column->addWidget(makeList(), 1);
    column->addWidget(new Divider(m_content));
    column->addWidget(makeConfirmation());
    column->addWidget(new Divider(m_content));
    column->addWidget(makeButtons());
    m_cover = loader(this, false);
    // Needs m_confirmation and m_unsubmit, so it comes after both were made. The field is still
    // empty, which leaves the button disabled from the start.
    showButtons();
    themeHandler(this);
    controlTheme::follow(this);
    connect(m_store, &PendingApprovalRequestsStore::itemsChanged, this, &PendingApprovalRequestsView::showItems);
    connect(m_store, &PendingApprovalRequestsStore::loadingChanged, this, &PendingApprovalRequestsView::showLoading);
    // The store emits this before it ends its loading state, so the callback runs while
    // unsubmitting is still disabled and cannot start a second withdrawal.
    connect(m_store, &PendingApprovalRequestsStore::withdrawn, this, [this] {
        if (m_onCompletion) {
            // The owner closes the sheet from here; it is deleted later, so it may still be touched.
            m_onCompletion();
        }
    });
    onFirstAppear(this, [this] { m_store->loadItems(); });
}

QWidget *PendingApprovalRequestsView::makeList() {
    auto *scroll = new QScrollArea(m_content);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, so long names wrap; with the horizontal bar off, a
    // wider list would be cut.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    // The list is to be read, not used: a stop on it would show nothing, and would take the keyboard from the
    // confirmation field as the sheet opens.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *list = new QWidget();
    list->setAutoFillBackground(false);
    m_groups = new QVBoxLayout(list);
    m_groups->setContentsMargins(0, 0, 0, 0);
    m_groups->setSpacing(groupSpacing);
    // This stretch pushes a short list to the top. It has to stay the last item of the layout, for
    // showItems() relies on it.
    m_groups->addStretch(1);
    // The scroll area takes ownership of the list, which was created without a parent for that
    // reason.
    scroll->setWidget(list);
    return scroll;
}

QWidget *PendingApprovalRequestsView::makeConfirmation() {
    auto *block = new QWidget(m_content);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(confirmationSpacing);
    column->addWidget(text(localized("Type UNSUBMIT to confirm"), bodySize, QFont::Normal, Tone::label, block));
    m_confirmation = new AuthTextField(QString(), std::nullopt, std::nullopt, block);
    // The field has no placeholder: a reader names it by the line above it.
    m_confirmation->field()->setAccessibleName(localized("Type UNSUBMIT to confirm"));
    connect(m_confirmation, &AuthTextField::textChanged, this, &PendingApprovalRequestsView::showButtons);
    connect(m_confirmation->field(), &QLineEdit::returnPressed, this, [this] {
        if (!isUnsubmitDisabled()) {
            unsubmit();
        }
    });
    column->addWidget(m_confirmation);
    return block;
}

QWidget *PendingApprovalRequestsView::makeButtons() {
    auto *row = new QWidget(m_content);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(buttonSpacing);
    line->addStretch(1);
    m_cancel = new FormButton(localized("Cancel"), FormButton::Style::bordered, row);
    m_unsubmit = new DestructiveButton(localized("Unsubmit"), row);
    // Return belongs to the confirmation field, whose rule decides.
    for (QPushButton *button : {m_cancel, m_unsubmit}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Return in the
        // field would then click one of them too.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel) {
            m_onCancel();
        }
    });
    connect(m_unsubmit, &QPushButton::clicked, this, &PendingApprovalRequestsView::unsubmit);
    line->addWidget(m_cancel);
    line->addWidget(m_unsubmit);
    return row;
}

// The typed text is compared with the translated button title, not with a fixed word, so a
// translation must use the same word in the prompt and in "Unsubmit". Case is ignored: "unsubmit"
// and "UNSUBMIT" both pass, "unsub" does not.
bool PendingApprovalRequestsView::isUnsubmitDisabled() const {
    const QString typed = m_confirmation->text();
    return isLoading() || typed.isEmpty() || typed.toLower() != localized("Unsubmit").toLower();
}

// Reads the store and not the labels. A group with two periods followed by one with a single
// period gives five lines.
QStringList PendingApprovalRequestsView::listedLines() const {
    QStringList lines;
    for (const ItemGroup &group : items()) {
        lines.append(group.name);
        for (const ApprovalInfo::DateRange &range : group.ranges) {
            lines.append(range.formatted());
        }
    }
    return lines;
}

void PendingApprovalRequestsView::reject() {
    // Escape and the close button are "Cancel": the sheet is closed by its owner.
    if (m_onCancel) {
        // QDialog::reject() is deliberately not called, as it would hide the sheet. Without a
        // callback the sheet simply stays open.
        m_onCancel();
    }
}

void PendingApprovalRequestsView::unsubmit() {
    // The rule is checked here too because the method is public and can be called without the
    // button.
    if (!isUnsubmitDisabled()) {
        m_store->withdrawAll();
    }
}

void PendingApprovalRequestsView::showLoading() {
    m_cover->setLoading(isLoading());
    // Loading is part of the button's rule, so the button has to be evaluated again along with the
    // cover.
    showButtons();
}

void PendingApprovalRequestsView::showItems() {
    // Removes everything but the stretch at the end. takeAt() only detaches an item from the
    // layout, so the block is deleted separately, and its labels go with it as its children.
    while (m_groups->count() > 1) {
        QLayoutItem *item = m_groups->takeAt(0);
        delete item->widget();
        delete item;
    }
    QWidget *list = m_groups->parentWidget();
    int position = 0;
    for (const ItemGroup &group : items()) {
        auto *block = new QWidget(list);
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(text(group.name, bodySize, QFont::Bold, Tone::label, block));
        auto *ranges = new QVBoxLayout();
        ranges->setSpacing(rangeSpacing);
        for (const ApprovalInfo::DateRange &range : group.ranges) {
            ranges->addWidget(text(range.formatted(), bodySize, QFont::Normal, Tone::secondary, block));
        }
        column->addLayout(ranges);
        // Inserting at 0, 1, 2 and so on keeps the store's order and leaves the stretch behind the
        // last block.
        m_groups->insertWidget(position++, block);
    }
}

void PendingApprovalRequestsView::showButtons() {
    m_unsubmit->setEnabled(!isUnsubmitDisabled());
}

} // namespace hv
