#include "Scenes/Preferences/Timer/PreferencesTimerIdleTimeSection.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Preferences/Timer/PreferencesMinutesField.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/StyledTextLabel.h"
#include "Services/IdleTimeManager.h"

#include <QHBoxLayout>
#include <QPointer>

namespace hv {

PreferencesTimerIdleTimeSection::PreferencesTimerIdleTimeSection(DataProvider &provider, QWidget *parent)
    : GroupBoxSection(Qt::AlignHCenter, parent) {
    const IdleTimeManager &manager = idleTimeManager(provider);
    const bool enabled = manager.enabled();
    const double interval = manager.interval();
    const QPointer<DataProvider> session(&provider);
    m_switchRow = GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Detect idle time"),
                                         std::nullopt, false, enabled, [this, session](bool on) {
                                             m_thresholdRow->setVisible(on);
                                             if (session) {
                                                 idleTimeManager(*session).setEnabled(on);
                                             }
                                         });
    addChild(m_switchRow);
    addChild(makeThresholdRow(provider, interval));
    m_thresholdRow->setVisible(enabled);
}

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
    line->addWidget(description, 1, Qt::AlignTop);
    m_minutes = new PreferencesMinutesField(interval, provider.numberFormat(), m_thresholdRow);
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
