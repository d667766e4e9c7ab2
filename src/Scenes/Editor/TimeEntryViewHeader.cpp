/*
 * Builds the editor's first row, with two marks ahead of the title block and the lock at the far
 * end. Texts are set once in the constructor, from the configuration or from the kind of the
 * edited entry. Two things change later: refresh decides which marks are visible, and applyTheme
 * draws their pixmaps and sets the text colours. The two are independent, since a hidden mark
 * still gets its pixmap and is ready when refresh shows it.
 */
#include "Scenes/Editor/TimeEntryViewHeader.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Editor/TimeEntryViewState.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/EntryMarkColors.h"
#include "Scenes/_Components/View+Extensions.h"
#include "Scenes/_Components/ViewConstruction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr int markSide = 24;
constexpr qreal markSize = 14;
constexpr qreal title2Size = 17;
constexpr qreal calloutSize = 12;

// The marks share their named colours with the list's rows.
QColor themed(const DynamicColor &color) {
    return hv::themed(color.light(), color.dark());
}

// A mark keeps its tint in a disabled header, only fainter: a grey approval mark would say nothing.
class Mark final : public QLabel {
public:
    Mark() {
        setFrameSize(this, markSide);
        setAlignment(Qt::AlignCenter);
    }

protected:
    // Replaces the label's own painting, which would grey the pixmap of a disabled label.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setOpacity(isEnabled() ? 1.0 : 0.5);
        const QPixmap shown = pixmap();
        // The size is in layout units, not pixels: a 28-pixel pixmap at ratio 2 counts as 14, so
        // in the 24-unit frame it starts at (24 - 14) / 2 = 5.
        const QSizeF size = shown.deviceIndependentSize();
        painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), shown);
    }
};

QLabel *mark() {
    return new Mark();
}

QString builtInTitle(const std::optional<TimeEntry> &entry) {
    // Without an edited entry the editor is creating something, be it one entry or several.
    if (!entry) {
        return localized("New time entry");
    }
    // There is no default case, so a compiler can warn when a new entry type has no title; a
    // regular entry leaves the switch for the general one.
    switch (entry->type) {
    case TimeEntryType::breakEntry:
        return localized("Break");
    case TimeEntryType::timeOffEntry:
        return localized("Time off");
    case TimeEntryType::holiday:
        return localized("Holiday");
    case TimeEntryType::regularEntry:
        break;
    }
    return localized("Time entry");
}

void setTextColor(QLabel *view, const QColor &color) {
    QPalette palette = view->palette();
    // Setting the role without a group covers the disabled state too, so these texts keep their
    // colour in a disabled header.
    palette.setColor(QPalette::WindowText, color);
    view->setPalette(palette);
}

} // namespace

TimeEntryViewHeader::TimeEntryViewHeader(TimeEntryViewState *state, QWidget *parent) : QWidget(parent), m_state(state) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_approval = mark();
    m_unsynchronized = mark();
    m_lock = mark();

    auto *titleBlock = new QVBoxLayout();
    titleBlock->setContentsMargins(0, 0, 0, 0);
    titleBlock->setSpacing(4);
    m_title = label<QLabel>(title(), [](QLabel *view) { view->setFont(controlTheme::systemFont(title2Size)); });
    const std::optional<QString> &subtitle = m_state->config().subtitle;
    // An opener's subtitle may be a sentence: it wraps at the editor's width rather than stopping mid-word.
    m_subtitle = label<QLabel>(subtitle.value_or(QString()), [](QLabel *view) {
        view->setFont(controlTheme::systemFont(calloutSize));
        view->setWordWrap(true);
    });
    m_subtitle->setVisible(subtitle.has_value());
    titleBlock->addWidget(m_title);
    titleBlock->addWidget(m_subtitle);

    row->addWidget(m_approval, 0, Qt::AlignVCenter);
    row->addWidget(m_unsynchronized, 0, Qt::AlignVCenter);
    // The title block alone has a stretch, so it takes the spare width and pushes the lock to the
    // trailing edge.
    row->addLayout(titleBlock, 1);
    row->addWidget(m_lock, 0, Qt::AlignVCenter);

    // Registered after all labels exist, because applyTheme uses the three marks and both texts
    // without checking for null.
    controlTheme::follow(this, [this] { applyTheme(); });
    refresh();
}

QString TimeEntryViewHeader::title() const {
    const std::optional<QString> &configured = m_state->config().title;
    // A configured title counts even when it is empty, so an opener can leave the row without a
    // visible title.
    return configured ? *configured : builtInTitle(m_state->mode().editedEntry());
}

QString TimeEntryViewHeader::windowName() const {
    const QString shown = title();
    // Spaces count as blank: a configured "  " is shown as it is, while for a break the window is
    // still named "Break".
    return shown.trimmed().isEmpty() ? builtInTitle(m_state->mode().editedEntry()) : shown;
}

void TimeEntryViewHeader::refresh() {
    const std::optional<TimeEntry> entry = m_state->mode().editedEntry();
    const DataProvider *provider = m_state->provider();
    m_approval->setVisible(entry && entry->hasApprovalRequest());
    // This mark asks the state instead of the entry, so it does not depend on there being an
    // edited entry.
    m_unsynchronized->setVisible(m_state->notSynchronized());
    // Owners and administrators may change a locked entry: they see no lock.
    const bool isAdmin = provider && provider->isAdmin();
    m_lock->setVisible(!isAdmin && entry && entry->isLocked);
}

void TimeEntryViewHeader::applyTheme() {
    // A symbol is drawn in one colour for one pixel ratio, so the pixmaps have to be made again
    // when the theme changes.
    const qreal ratio = devicePixelRatioF();
    m_approval->setPixmap(controlTheme::symbol(QStringLiteral("checkmark.circle.fill"),
                                               themed(timeTrackerColors::entryApproved()), markSize, ratio));
    m_unsynchronized->setPixmap(controlTheme::symbol(QStringLiteral("exclamationmark.arrow.triangle.2.circlepath"),
                                                     themed(timeTrackerColors::entryUnsynchronized()), markSize,
                                                     ratio));
    m_lock->setPixmap(
        controlTheme::symbol(QStringLiteral("lock.fill"), controlTheme::secondaryLabel(), markSize, ratio));
    setTextColor(m_title, controlTheme::label());
    setTextColor(m_subtitle, controlTheme::secondaryLabel());
}

} // namespace hv
