/*
 * Builds the Auto Tracker tab and passes each change straight to the session's tracker, with no
 * separate save step. The tracker's values are read once, in the constructor; after that the view
 * keeps its own copy of the detection time, while each switch holds its own state. Typing and
 * stepping both end in setDetectionTime(), and showDetectionTime() writes the kept value back into
 * the field. The tracker is looked up again for every change, because the session behind the
 * guarded provider pointer can end while the tab is still there.
 */
#include "Scenes/Preferences/Autotracker/PreferencesAutotrackerView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"
#include "Scenes/_Components/VersionedTextField.h"
#include "Services/AutotrackerManager.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr int inset = 20;
constexpr int spacing = 10;

// A switch of the tracker: the new value goes to the tracker, then the rest of the application hears of it.
template <typename Setter>
GroupBoxRow *trackerSwitch(const char *titleKey, const char *subtitleKey, bool isOn,
                           const QPointer<DataProvider> &provider, Setter set, const QVariant &announced = {}) {
    // A null subtitle key leaves this empty, and the row is made without a subtitle.
    std::optional<GroupBoxRow::Title> subtitle;
    if (subtitleKey) {
        subtitle = GroupBoxRow::Title::key(QString::fromLatin1(subtitleKey));
    }
    return GroupBoxRow::toggleRow(
        GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QString::fromLatin1(titleKey)), std::move(subtitle), false,
        isOn, [provider, set, announced](bool on) {
            // The provider is captured as a guarded pointer and checked at each switch. The setter
            // is a pointer to a member of the tracker, which lets one helper serve all the
            // switches.
            if (AutotrackerManager *tracker = provider ? provider->autotrackerManager() : nullptr) {
                (tracker->*set)(on);
            }
            // Posted after the setter, so a listener that reads the tracker finds the new value.
            // It goes out even without a tracker, and carries an empty value unless the switch was
            // given one to announce.
            NotificationCenter::defaultCenter().post(NotificationName::autotrackerSettingsUpdated, announced);
        });
}

} // namespace

PreferencesAutotrackerView::PreferencesAutotrackerView(DataProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(&provider) {
    const AutotrackerManager *tracker = manager();
    // These values are shown when the session has no tracker; otherwise the tracker's own replace
    // them.
    bool hideAddedItems = true;
    bool trackURL = false;
    bool groupByDescription = false;
    if (tracker) {
        m_minimumDetectionTime = tracker->autotrackerMinTrackerDetectionTime();
        hideAddedItems = tracker->autotrackerHideAddedItems();
        trackURL = tracker->autotrackerTrackURLEnabled();
        groupByDescription = tracker->groupByDescription();
    }
    setFixedWidth(tabWidth);
    setMaximumHeight(maximumTabHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);

    m_field = new TextFieldWithStepper(
        QStringLiteral("seconds"), QString(), {.hasBounds = true, .fieldWidth = 55, .textAlignment = Qt::AlignRight},
        [this] {
            // Adding 1 to the largest qint64 would overflow, which is undefined for signed
            // integers, so the step stops there.
            if (m_minimumDetectionTime < std::numeric_limits<qint64>::max()) {
                setDetectionTime(m_minimumDetectionTime + 1);
            }
            // Shown even if no step was made, so that unfinished text gives way to the value in
            // force.
            showDetectionTime();
        },
        [this] {
            // The step down stops at the smallest allowed time. With a minimum of 10, a step from
            // 11 gives 10 and the next one leaves it at 10.
            if (m_minimumDetectionTime > minimumDetectionTime) {
                setDetectionTime(m_minimumDetectionTime - 1);
            }
            showDetectionTime();
        });
    connect(m_field, &TextFieldWithStepper::textChanged, this, [this](const QString &text) {
        // Each valid text takes effect while it is typed; other text leaves the kept value alone.
        // With a minimum of 10, typing 45 passes through 4, which is refused, and then stores 45.
        if (const std::optional<qint64> seconds = typedDetectionTime(text)) {
            setDetectionTime(*seconds);
        }
    });
    // Leaving the field replaces text that was refused, such as an empty one, with the kept value.
    connect(m_field->field(), &QLineEdit::editingFinished, this, &PreferencesAutotrackerView::showDetectionTime);
    showDetectionTime();
    m_detectionTimeRow = new GroupBoxRow(
        GroupBoxRow::Horizontal{10, std::nullopt},
        GroupBoxRow::Title::key(QStringLiteral("Track only apps that are active for longer than")),
        GroupBoxRow::Title::key(QStringLiteral("The minimum for recording activity is 10 seconds.")), false, m_field);

    const QPointer<DataProvider> session(&provider);
    m_hideAddedItemsRow = trackerSwitch("Hide added items from Auto Tracker", nullptr, hideAddedItems, session,
                                        &AutotrackerManager::setAutotrackerHideAddedItems);
    m_trackURLRow = trackerSwitch("Track visited URLs (Chrome, Safari)", nullptr, trackURL, session,
                                  &AutotrackerManager::setAutotrackerTrackURLEnabled);
    m_trackURLRow->setUnavailable(
        localized("Browsers on Linux do not tell other programs which page they show, so visited addresses cannot "
                  "be tracked."));
    // This switch announces a name with its notification, so listeners can tell it from the
    // others, which announce an empty value.
    m_groupByDescriptionRow = trackerSwitch(
        "Group by App name and Description",
        "When enabled, recorded logs in Group view are grouped by both App name and Description.", groupByDescription,
        session, &AutotrackerManager::setGroupByDescription, QStringLiteral("GroupByDescription"));

    // The note appears only if there is a tracker that cannot see other windows. It is added
    // before the sections and so stands above them.
    if (tracker && !tracker->canSeeOtherWindows()) {
        m_unavailableNote = new QLabel(autotrackerUnavailableText(), this);
        m_unavailableNote->setTextFormat(Qt::PlainText);
        m_unavailableNote->setWordWrap(true);
        m_unavailableNote->setFont(controlTheme::systemFont(12));
        controlTheme::follow(m_unavailableNote, [note = m_unavailableNote] {
            QPalette palette = note->palette();
            palette.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
            note->setPalette(palette);
        });
        column->addWidget(m_unavailableNote);
    }
    auto *tracking = new GroupBoxSection(Qt::AlignHCenter, this);
    for (GroupBoxRow *row : {m_detectionTimeRow, m_hideAddedItemsRow, m_trackURLRow}) {
        tracking->addChild(row);
    }
    auto *grouping = new GroupBoxSection(Qt::AlignHCenter, this);
    grouping->addChild(m_groupByDescriptionRow);
    column->addWidget(tracking);
    column->addWidget(grouping);
    column->addStretch(1);

    themeHandler(this);
    controlTheme::follow(this);
}

AutotrackerManager *PreferencesAutotrackerView::manager() const {
    // Null when the session has ended or has no tracker, so callers check the result.
    return m_provider ? m_provider->autotrackerManager() : nullptr;
}

std::optional<qint64> PreferencesAutotrackerView::typedDetectionTime(const QString &text) {
    // Compiled once and kept for later calls. It accepts an optional sign and plain digits: +15
    // passes, while 1.5, an empty text and surrounding blanks, which the conversion itself would
    // skip, do not.
    static const QRegularExpression integer(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    if (!integer.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok, 10);
    // Digits alone do not ensure a usable number: 99999999999999999999 matches the pattern but
    // does not fit a qint64, so the conversion reports failure. Negative numbers match too and are
    // left to the comparison with the minimum.
    if (!ok || seconds < minimumDetectionTime) {
        return std::nullopt;
    }
    return seconds;
}

void PreferencesAutotrackerView::setDetectionTime(qint64 seconds) {
    // An unchanged value is not sent to the tracker again, for example when 45 is retyped as 045.
    // The range is not checked here: the step handlers and typedDetectionTime() keep to it
    // beforehand.
    if (seconds == m_minimumDetectionTime) {
        return;
    }
    // The view's copy changes even without a tracker, so the field goes on showing what was
    // entered.
    m_minimumDetectionTime = seconds;
    if (AutotrackerManager *tracker = manager()) {
        tracker->setAutotrackerMinTrackerDetectionTime(seconds);
    }
}

// The typed text stays while the typing goes on; the field shows the value when the typing ends or a step is made.
void PreferencesAutotrackerView::showDetectionTime() {
    m_field->setText(QString::number(m_minimumDetectionTime));
}

} // namespace hv
