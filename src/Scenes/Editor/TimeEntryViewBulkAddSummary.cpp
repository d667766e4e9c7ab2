/*
 * Shows a bulk add before it is saved: a date row, a total row and one line per entry. The
 * constructor builds the lines once from the state's bulk entries and remembers them by entry id.
 * From then on the state's two change signals run refresh, which writes date and total anew but
 * only shows or hides the entry lines, whose texts stay as built. The static text functions take a
 * provider and values and touch no widget, so the formats and the system's zone are applied in one
 * place for the rows.
 */
#include "Scenes/Editor/TimeEntryViewBulkAddSummary.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/DateFormat.h"
#include "Models/DurationFormat.h"
#include "Models/TimeFormat.h"
#include "Scenes/Editor/TimeEntryViewState.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/ViewConstruction.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace hv {

namespace {

constexpr qreal bodySize = 13;
constexpr int entryTitleWidth = 130;
constexpr int entrySpacing = 16;

// One line of body text in the label colour, cut at the end when it does not fit.
class SummaryText final : public QLabel {
public:
    explicit SummaryText(const QString &text = {}) {
        // Plain text keeps a description such as "<b>x</b>" as typed; by default a label would
        // guess that it is rich text.
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setFont(controlTheme::systemFont(bodySize));
        setWordWrap(false);
        setText(text);
        controlTheme::follow(this, [this] {
            QPalette colors = palette();
            colors.setColor(QPalette::WindowText, controlTheme::label());
            // This has to come second: setting WindowText without a group, as above, writes the
            // disabled colour too.
            colors.setColor(QPalette::Disabled, QPalette::WindowText, controlTheme::disabledControlText());
            setPalette(colors);
        });
    }
    void setFullText(const QString &text) {
        m_full = text;
        elide();
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QLabel::resizeEvent(event);
        // A null m_full marks a label that was given its text through setText; eliding it would
        // replace that text with an empty one.
        if (!m_full.isNull()) {
            elide();
        }
    }
    // The width of zero lets a layout squeeze an elided label. With the usual hint, the text now
    // shown would set the minimum, and the label could not become narrower than its last cut.
    QSize minimumSizeHint() const override {
        return m_full.isNull() ? QLabel::minimumSizeHint() : QSize(0, QLabel::minimumSizeHint().height());
    }

private:
    void elide() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width())); }

    QString m_full;
};

} // namespace

TimeEntryViewBulkAddSummary::TimeEntryViewBulkAddSummary(TimeEntryViewState *state, QWidget *parent)
    : GroupBoxSection(Qt::AlignHCenter, parent), m_state(state) {
    m_dateText = new SummaryText();
    m_dateRow = new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QStringLiteral("Date")),
                                std::nullopt, false, m_dateText, this);
    m_totalText = new SummaryText();
    m_totalRow = new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QStringLiteral("Total")),
                                 std::nullopt, false, m_totalText, this);
    addChild(m_dateRow);
    addChild(m_totalRow);
    // The lines are made only here, so refresh can bring back a line it has hidden but cannot add
    // one for an entry with a new id.
    for (const TimeEntry &entry : m_state->bulkEntries()) {
        QWidget *line = bulkEntryRow(entry);
        addChild(line);
        m_entryRows.append({entry.id, line});
    }
    // The date comes from the working copy and the total from the bulk entries, so both signals
    // are needed.
    connect(m_state, &TimeEntryViewState::itemChanged, this, &TimeEntryViewBulkAddSummary::refresh);
    connect(m_state, &TimeEntryViewState::bulkEntriesChanged, this, &TimeEntryViewBulkAddSummary::refresh);
    refresh();
}

QString TimeEntryViewBulkAddSummary::bulkDateText(const DataProvider &provider, const QDateTime &start) {
    return string(start, dateFormat(provider.dateFormat()), TimeZone::current());
}

QString TimeEntryViewBulkAddSummary::bulkTotalText(const DataProvider &provider, const QList<TimeEntry> &entries) {
    double total = 0;
    // Rounding happens once, in format: two entries of 90.4 seconds are written as 180.8, not as
    // two rounded values added up.
    for (const TimeEntry &entry : entries) {
        total += entry.duration();
    }
    return format(provider.durationFormat(), total, provider.numberFormat());
}

QStringList TimeEntryViewBulkAddSummary::bulkEntryTimes(const DataProvider &provider, const TimeEntry &entry) {
    const TimeFormat timeFormat = provider.timeFormat();
    const QTimeZone zone = TimeZone::current();
    // There are four texts even while the entry runs, because bulkEntryRow finds the end by its
    // index 2; leaving out an empty end would give the stretch to the duration.
    return {string(entry.start, dateFormat(timeFormat), zone), localized("-"),
            entry.end ? string(*entry.end, dateFormat(timeFormat), zone) : QString(),
            format(provider.durationFormat(), entry.duration(), provider.numberFormat())};
}

QWidget *TimeEntryViewBulkAddSummary::bulkEntryRow(const TimeEntry &entry) {
    const DataProvider &provider = *m_state->provider();
    auto *line = new QWidget(this);
    // The line spans the section, so the duration stands at its trailing edge.
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QString description = shownText(entry.description.value_or(QString()));
    // The title is cut to its fixed width, so the tooltip is where the whole description can be
    // read.
    line->setToolTip(description);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(entrySpacing);
    auto *title = new SummaryText();
    // Set before the text, since setFullText cuts to the width the label has at that moment.
    title->setFixedWidth(entryTitleWidth);
    title->setFullText(QStringLiteral("  ") + description);
    row->addWidget(title);
    auto *times = new QHBoxLayout();
    times->setSpacing(8);
    const QStringList texts = bulkEntryTimes(provider, entry);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The end takes the room that is left, so the duration stands at the trailing edge.
        times->addWidget(new SummaryText(texts[i]), i == 2 ? 1 : 0);
    }
    row->addLayout(times, 1);
    return line;
}

void TimeEntryViewBulkAddSummary::refresh() {
    const DataProvider *provider = m_state->provider();
    if (!provider) {
        return;
    }
    const QList<TimeEntry> &entries = m_state->bulkEntries();
    m_dateText->setText(bulkDateText(*provider, m_state->item().start));
    m_totalText->setText(bulkTotalText(*provider, entries));
    // The list only ever shrinks: the entries a failed save did create drop out.
    for (const auto &[id, line] : std::as_const(m_entryRows)) {
        // Compared by id, so the order of the entries does not matter: with lines a, b and c and
        // only a and c left in the state, b is hidden.
        line->setVisible(std::any_of(entries.cbegin(), entries.cend(), [&](const TimeEntry &e) { return e.id == id; }));
    }
}

QList<QWidget *> TimeEntryViewBulkAddSummary::entryRows() const {
    QList<QWidget *> shown;
    for (const auto &[id, line] : m_entryRows) {
        // isHidden tells whether the line itself was hidden; isVisible would also be false while
        // the window is not shown yet, and the list would come out empty.
        if (!line->isHidden()) {
            shown.append(line);
        }
    }
    return shown;
}

} // namespace hv
