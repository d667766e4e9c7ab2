/*
 * Builds a form row from a title block and one content widget, arranged by the alternative its
 * Layout holds. Texts are not stored but produced: reload() runs the producers, fills the labels
 * and then refreshes the accessible names and descriptions, and it runs on a theme change as well
 * as on request. A Link row also acts as a button, with its own mouse, keyboard and focus
 * handling; in the other layouts those handlers fall through to QWidget.
 */
#include "Scenes/_Components/GroupBoxRow.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/PressableFrame.h"
#include "Scenes/_Components/StyledTextLabel.h"
#include "Scenes/_Components/TogglePreferenceStyle.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr qreal bodySize = 13;
constexpr qreal subheadlineSize = 11;
constexpr int titleSpacing = 2;
constexpr int verticalSpacing = 10;
constexpr int linkSpacing = 56;

// The chevron of a link row, in the body size.
class Chevron : public QLabel {
public:
    explicit Chevron(QWidget *parent) : QLabel(parent) {
        setFixedSize(14, 14);
        setAlignment(Qt::AlignCenter);
        // This callback is the one place that sets the pixmap, so the symbol's colour and pixel
        // ratio are those of the moment it runs.
        controlTheme::follow(this, [this] {
            setPixmap(controlTheme::symbol(QStringLiteral("chevron.right"), controlTheme::secondaryLabel(), 11,
                                           devicePixelRatioF()));
        });
    }
};

} // namespace

GroupBoxRow::Title GroupBoxRow::Title::key(const QString &key) {
    // The lookup sits inside the producer, so each reload() asks the string table again instead of
    // keeping the first answer.
    return {[key] { return localized(key); }};
}

GroupBoxRow::Title GroupBoxRow::Title::plain(const QString &text) {
    return {[text] { return text; }};
}

GroupBoxRow::GroupBoxRow(Layout layout, Title title, std::optional<Title> subtitle, bool required, QWidget *content,
                         QWidget *parent)
    : QWidget(parent), m_layout(std::move(layout)), m_title(std::move(title)), m_subtitle(std::move(subtitle)),
      m_required(required), m_content(content) {
    // This has to come first: it creates the labels that the theme callback at the end of the
    // constructor uses.
    QWidget *titleBlock = makeTitleBlock();
    // A vertical row spans the section when its content grows, as a strip of cells does.
    const bool contentGrows = m_content->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    // GroupBoxSection::addChild() tests the same expand flag to decide whether a child spans its
    // column. Horizontal and link rows always carry it, a vertical row only when its content does.
    // The content's policy is read just once, here, so it must be set before the row is built.
    const bool flexible = !std::holds_alternative<Vertical>(m_layout) || contentGrows;
    setSizePolicy(flexible ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (const auto *horizontal = std::get_if<Horizontal>(&m_layout)) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(horizontal->spacing));
        if (horizontal->titleMinWidth) {
            // The value is applied as a fixed width, cut to whole pixels (120.5 becomes 120), so
            // rows given the same value line up their contents in a column. Without it the title
            // takes the spare width and pushes the content to the trailing edge.
            titleBlock->setFixedWidth(int(*horizontal->titleMinWidth));
            row->addWidget(titleBlock, 0, Qt::AlignVCenter);
            // The content takes the rest of the row, from the title column on.
            row->addWidget(m_content, 1, Qt::AlignVCenter);
        } else {
            row->addWidget(titleBlock, 1, Qt::AlignVCenter);
            row->addWidget(m_content, 0, Qt::AlignVCenter);
        }
    } else if (std::holds_alternative<Vertical>(m_layout)) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(verticalSpacing);
        column->addWidget(titleBlock);
        // An empty alignment lets the content fill the column's width; AlignLeft would hold it at
        // its size hint.
        column->addWidget(m_content, 0, contentGrows ? Qt::Alignment() : Qt::AlignLeft);
    } else {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(linkSpacing);
        row->addWidget(titleBlock, 1, Qt::AlignVCenter);
        row->addWidget(m_content, 0, Qt::AlignVCenter);
        setCursor(Qt::PointingHandCursor);
        // The row is a button to the keyboard as well: Tab stops on it, Space and Return run it. A click leaves the
        // keyboard where it was, as the other buttons of the forms do.
        setFocusPolicy(Qt::TabFocus);
        // The whole row is the button: its parts take no clicks of their own.
        titleBlock->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    controlTheme::follow(this, [this] {
        m_titleLabel->setColor(controlTheme::label());
        if (m_subtitleLabel) {
            m_subtitleLabel->setColor(controlTheme::secondaryLabel());
        }
        // The marker's red is part of the text that reload() builds, so new label colours alone
        // would leave it in the old theme's shade.
        reload();
    });
}

GroupBoxRow *GroupBoxRow::toggleRow(Layout layout, Title title, std::optional<Title> subtitle, bool required, bool isOn,
                                    std::function<void(bool)> onChange, QWidget *parent) {
    auto *toggle = new TogglePreferenceStyle;
    // The state is set before the signal is connected, so building the row does not run onChange.
    toggle->setChecked(isOn);
    if (onChange) {
        QObject::connect(toggle, &QAbstractButton::toggled, toggle, std::move(onChange));
    }
    return new GroupBoxRow(std::move(layout), std::move(title), std::move(subtitle), required, toggle, parent);
}

GroupBoxRow *GroupBoxRow::linkRow(Title title, std::optional<Title> subtitle, std::function<void()> action,
                                  QWidget *parent) {
    // The chevron needs no parent here, as the row's layout adopts it. It is a plain label, not
    // one of the control types nameControl() looks for.
    return new GroupBoxRow(Link{std::move(action)}, std::move(title), std::move(subtitle), false, new Chevron(nullptr),
                           parent);
}

QWidget *GroupBoxRow::makeTitleBlock() {
    auto *block = new QWidget(this);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(titleSpacing);
    m_titleLabel = new StyledTextLabel(block);
    m_titleLabel->setFont(controlTheme::systemFont(bodySize));
    column->addWidget(m_titleLabel);
    // The subtitle label exists exactly when there is a subtitle. reload() relies on this when it
    // tests the label and then dereferences m_subtitle.
    if (m_subtitle) {
        m_subtitleLabel = new StyledTextLabel(block);
        m_subtitleLabel->setFont(controlTheme::systemFont(subheadlineSize));
        column->addWidget(m_subtitleLabel);
    }
    return block;
}

void GroupBoxRow::reload() {
    StyledText title(m_title.producer());
    if (m_required) {
        // The marker goes into the label's text only. nameControl() asks the producer again and so
        // gets the title without it.
        title.append(localized(" *"), std::nullopt, controlTheme::systemRed());
    }
    m_titleLabel->setText(title);
    if (m_subtitleLabel) {
        m_subtitleLabel->setText(StyledText(m_subtitle->producer()));
    }
    nameControl();
}

// The title is painted, so a reader cannot find it beside the control: the row's one control without a name of
// its own takes the title as its name. A row of several controls names them itself.
void GroupBoxRow::nameControl() {
    // This property marks names that came from the row, so that a later reload() may replace them.
    // If the title goes from "Start" to "End", the control already has the name "Start", but the
    // mark makes it count as unnamed and it becomes "End". Without the mark the first name would
    // stay for good.
    static constexpr const char *namedByRow = "hv.namedByRow";
    const auto isControl = [](QWidget *widget) {
        return qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
               qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QComboBox *>(widget);
    };
    QList<QWidget *> candidates = m_content->findChildren<QWidget *>();
    // findChildren() returns descendants only, and in a simple row the content is itself the
    // control.
    candidates.prepend(m_content);
    QList<QWidget *> unnamed;
    for (QWidget *widget : std::as_const(candidates)) {
        // The line edit inside a spin box belongs to the spin box.
        if (!isControl(widget) || qobject_cast<QAbstractSpinBox *>(widget->parentWidget())) {
            continue;
        }
        const auto *button = qobject_cast<QAbstractButton *>(widget);
        const bool ownName = (!widget->accessibleName().isEmpty() && !widget->property(namedByRow).toBool()) ||
                             (button && !button->text().isEmpty());
        if (!ownName) {
            unnamed.append(widget);
        }
    }
    // Runs before the early return below, so controls in a row of several are described as
    // required even though the row names none of them.
    describeRequired(candidates, isControl);
    // The count is of unnamed controls, not of all: with two controls of which one has its own
    // name, the other takes the title. With two unnamed ones neither does, since both would read
    // the same.
    if (unnamed.size() != 1 || std::holds_alternative<Link>(m_layout)) {
        return;
    }
    // simplified() turns line breaks and runs of spaces into single spaces, so a title broken over
    // two lines is read as one phrase.
    QString name = m_title.producer().simplified();
    unnamed.first()->setAccessibleName(name);
    unnamed.first()->setProperty(namedByRow, true);
}

// The red marker is left out of the names: the row's controls say it in their description instead, which the
// desktop's reader announces after the name (Qt's bridge has no required state to set).
void GroupBoxRow::describeRequired(const QList<QWidget *> &candidates,
                                   const std::function<bool(QWidget *)> &isControl) {
    static constexpr const char *describedByRow = "hv.describedByRow";
    const QString required = localized("Required");
    for (QWidget *widget : candidates) {
        if (!isControl(widget) || qobject_cast<QAbstractSpinBox *>(widget->parentWidget())) {
            continue;
        }
        // A description that is not marked as the row's own is left alone. After setRequired(true)
        // the control says "Required" and is marked; setRequired(false) then finds the mark,
        // empties the description and takes the mark off again.
        const bool ours = widget->property(describedByRow).toBool();
        if (!ours && !widget->accessibleDescription().isEmpty()) {
            continue;
        }
        widget->setAccessibleDescription(m_required ? required : QString());
        widget->setProperty(describedByRow, m_required);
    }
}

QString GroupBoxRow::titleText() const {
    return m_titleLabel->text().plainText();
}

QString GroupBoxRow::subtitleText() const {
    return m_subtitleLabel ? m_subtitleLabel->text().plainText() : QString();
}

QAbstractButton *GroupBoxRow::toggle() const {
    // Only the content itself is considered, not buttons nested in it. The result is null for a
    // row whose content is no button.
    return qobject_cast<QAbstractButton *>(m_content);
}

void GroupBoxRow::setUnavailable(const QString &reason) {
    if (QAbstractButton *button = toggle()) {
        // With signals blocked, switching off does not emit toggled(), so the onChange given to
        // toggleRow() is not run and the stored value stays as it is.
        const QSignalBlocker quiet(button);
        button->setChecked(false);
        button->setToolTip(reason);
        button->setAccessibleDescription(reason);
    }
    setToolTip(reason);
    setEnabled(false);
}

void GroupBoxRow::mousePressEvent(QMouseEvent *event) {
    // A press of another button clears the flag: left down, right down, left up runs nothing.
    m_pressed = std::holds_alternative<Link>(m_layout) && event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void GroupBoxRow::mouseReleaseEvent(QMouseEvent *event) {
    // The exchange comes first in the condition, so the flag is cleared on any release, including
    // one outside the row, which cancels the click.
    const bool clicked = std::exchange(m_pressed, false) && rect().contains(event->position().toPoint());
    if (clicked) {
        if (const auto *link = std::get_if<Link>(&m_layout); link && link->action) {
            link->action();
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void GroupBoxRow::keyPressEvent(QKeyEvent *event) {
    const auto *link = std::get_if<Link>(&m_layout);
    if (link && isPressKey(event)) {
        // The key is taken even when the link has no action, so it does not travel on to the
        // parent widget.
        event->accept();
        if (link->action) {
            link->action();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void GroupBoxRow::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    // Only link rows are given a focus policy here, so only they show a ring.
    if (!std::holds_alternative<Link>(m_layout) || !hasFocus()) {
        return;
    }
    QPainter painter(this);
    controlTheme::paintFocusRing(painter, rect(), 5);
}

void GroupBoxRow::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // The ring is painted from hasFocus(), so gaining or losing the focus calls for a repaint.
    update();
}

void GroupBoxRow::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace hv
