/*
 * Builds the idle-time rows once in the constructor and afterwards only changes which of them are
 * visible. A flip of the switch or a new number of minutes goes straight to the idle manager,
 * which is looked up from the session at that moment; nothing flows back from the manager into the
 * widgets. The note about missing detection takes a separate path: the shared idle source calls
 * back, and the note's visibility is worked out again from the source's current answer.
 */
#include "Scenes/Preferences/Timer/PreferencesTimerIdleTimeSection.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Platform/IdleTime.h"
#include "Scenes/Preferences/Timer/PreferencesMinutesField.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/StyledTextLabel.h"
#include "Scenes/_Components/VersionedTextField.h"
#include "Services/IdleTimeManager.h"

#include <QHBoxLayout>
#include <QPointer>

namespace hv {

PreferencesTimerIdleTimeSection::PreferencesTimerIdleTimeSection(DataProvider &provider, QWidget *parent)
    : GroupBoxSection(Qt::AlignHCenter, parent) {
    const IdleTimeManager &manager = idleTimeManager(provider);
    const bool enabled = manager.enabled();
    const double interval = manager.interval();
    // Turns null when the session is destroyed, so a switch flipped after that still shows or
    // hides the row but writes nothing.
    const QPointer<DataProvider> session(&provider);
    // The handler reads m_thresholdRow when it runs, not here, so makeThresholdRow() has to have
    // set it before the first flip.
    m_switchRow = GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Detect idle time"),
                                         std::nullopt, false, enabled, [this, session](bool on) {
                                             m_thresholdRow->setVisible(on);
                                             if (session) {
                                                 idleTimeManager(*session).setEnabled(on);
                                             }
                                         });
    addChild(m_switchRow);
    m_unavailableNote = new StyledTextLabel(this);
    m_unavailableNote->setFont(controlTheme::systemFont(11));
    m_unavailableNote->setText(StyledText(localized("Idle time cannot be detected in this desktop session.")));
    controlTheme::follow(m_unavailableNote,
                         [note = m_unavailableNote] { note->setColor(controlTheme::secondaryLabel()); });
    addChild(m_unavailableNote);
    addChild(makeThresholdRow(provider, interval));
    m_thresholdRow->setVisible(enabled);
    // A source on the session bus learns whether it can answer only from the bus's reply.
    IdleTime &source = IdleTime::instance();
    source.onAvailabilityChanged(this, [this] { showAvailability(); });
    // Covers a source whose answer is already known and which may report no further change.
    showAvailability();
}

void PreferencesTimerIdleTimeSection::showAvailability() {
    m_unavailableNote->setVisible(!IdleTime::instance().isAvailable());
}

// Sets both m_thresholdRow and m_minutes, and returns the row for the caller to add. The
// constructor hides or shows that row right afterwards, so this call must come first.
QWidget *PreferencesTimerIdleTimeSection::makeThresholdRow(DataProvider &provider, double interval) {
    m_thresholdRow = new QWidget(this);
    m_thresholdRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *line = new QHBoxLayout(m_thresholdRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(56);
    auto *description = new StyledTextLabel(m_thresholdRow);
    description->setFont(controlTheme::systemFont(11));
    description->setText(StyledText(localized("preferences.timer.idletime.description")));
    controlTheme::follow(description, [description] { description->setColor(controlTheme::secondaryLabel()); });
    // The stretch of 1 gives the description all spare width, while the field, with 0, keeps its
    // own.
    line->addWidget(description, 1, Qt::AlignTop);
    m_minutes = new PreferencesMinutesField(interval, provider.numberFormat(), m_thresholdRow);
    // A reader names the field by the sentence it ends, which is painted beside it.
    m_minutes->field()->setAccessibleName(localized("preferences.timer.idletime.description"));
    const QPointer<DataProvider> session(&provider);
    connect(m_minutes, &PreferencesMinutesField::minutesChanged, this, [session](double minutes) {
        if (session) {
            idleTimeManager(*session).setInterval(minutes);
        }
    });
    line->addWidget(m_minutes, 0, Qt::AlignTop);
    return m_thresholdRow;
}

} // namespace hv
