#include "Scenes/Preferences/Account/PreferencesAccountView.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Calendar.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Calendar.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Models/TimeFormatInput.h"
#include "Networking/ReachabilityManager.h"
#include "Scenes/Preferences/Account/AccountProfilePicture.h"
#include "Scenes/Preferences/Account/PendingApprovalRequestsView.h"
#include "Scenes/Preferences/Account/TimeFieldWidth.h"
#include "Scenes/Preferences/PreferencesViewController.h"
#include "Scenes/Shell/AccountWebPages.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "Scenes/_Components/MenuWheel.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"
#include "Scenes/_Components/StyledTextLabel.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr int inset = 20;
constexpr int sectionSpacing = 10;
constexpr int rowSpacing = 10;
constexpr int nameSpacing = 4;
constexpr qreal nameSize = 22;
constexpr qreal bodySize = 13;
constexpr int timeZonePickerWidth = 260;

// The picture's address; none for a text that is no address (an empty one among them).
std::optional<QUrl> pictureUrl(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

QString systemZoneId() {
    return QString::fromLatin1(TimeZone::current().id());
}

// The small symbol that follows the title of a row leading to a web page, drawn after the title's last word.
class WebPageGlyph final : public QLabel {
public:
    static constexpr int side = 13;

    explicit WebPageGlyph(StyledTextLabel *title) : QLabel(title), m_title(title) {
        setFixedSize(side, side);
        title->installEventFilter(this);
        controlTheme::follow(this, [this] {
            setPixmap(controlTheme::symbol(QStringLiteral("arrow.up.right.square"), controlTheme::label(), side,
                                           devicePixelRatioF()));
            place();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_title && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
            place();
        }
        return QLabel::eventFilter(watched, event);
    }

private:
    void place() {
        const QFontMetrics metrics(m_title->font());
        move(metrics.horizontalAdvance(m_title->text().plainText()), (metrics.height() - side) / 2);
    }

    StyledTextLabel *m_title;
};

// A row that opens a web page: its title, a blank and the web-page symbol.
GroupBoxRow *webPageRow(const char *titleKey, std::function<void()> action) {
    GroupBoxRow *row = GroupBoxRow::linkRow(GroupBoxRow::Title::plain(localized(titleKey) + QLatin1Char(' ')),
                                            std::nullopt, std::move(action));
    new WebPageGlyph(row->titleLabel());
    return row;
}

QLabel *plainLabel(qreal size, QFont::Weight weight, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(controlTheme::systemFont(size, weight));
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

// The alert service keeps quiet about a request that the ended session cancelled.
void showError(const HourvaneError &error) {
    AlertService::shared().show(error);
}

} // namespace

PreferencesAccountView::TimeZoneItem::TimeZoneItem(const QTimeZone &timeZone)
    : id(QString::fromLatin1(timeZone.id())),
      name(QLatin1Char('(') + timeZone.abbreviation(Clock::now()) + QStringLiteral(") ") + id) {}

std::optional<PreferencesAccountView::TimeZoneItem>
PreferencesAccountView::TimeZoneItem::withIdentifier(const QString &identifier) {
    const QTimeZone zone(identifier.toLatin1());
    if (!zone.isValid()) {
        return std::nullopt;
    }
    return TimeZoneItem(zone);
}

QList<PreferencesAccountView::TimeZoneItem> PreferencesAccountView::knownTimeZoneItems() {
    QList<TimeZoneItem> items;
    for (const QByteArray &identifier : QTimeZone::availableTimeZoneIds()) {
        if (std::optional<TimeZoneItem> item = TimeZoneItem::withIdentifier(QString::fromLatin1(identifier))) {
            items.append(std::move(*item));
        }
    }
    return items;
}

PreferencesAccountView::PreferencesAccountView(DataProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(&provider), m_imageUrl(pictureUrl(provider.user().profilePicture)),
      m_dateFormat(provider.dateFormat()), m_use24HourClock(provider.timeFormat() == TimeFormat::hour24),
      m_startDayDate(today(provider.user().settings.myStartOfDay, TimeZone::current())),
      m_setTimeZoneAutomatically(AppSharedData::isAutomaticTimeZoneEnabled()), m_timeZoneItems(knownTimeZoneItems()),
      m_selectedTimeZoneItem(TimeZone::current()) {
    // Without the aggregated view the stored zone is selected when the platform knows it.
    if (!provider.isAggregatedTimeView()) {
        m_selectedTimeZoneItem = item(provider.user().settings.timeZone);
    }
    setFixedWidth(PreferencesViewController::windowWidth);
    setMaximumHeight(PreferencesViewController::maximumTabHeight);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    frame->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(sectionSpacing);
    column->addWidget(makeProfileSection());
    column->addWidget(makeSettingsSection());
    column->addWidget(makeDeletionSection());
    column->addStretch(1);
    m_cover = loader(this, false);

    connect(&provider, &DataProvider::userChanged, this, &PreferencesAccountView::showProvider);
    connect(&provider, &DataProvider::workspaceChanged, this, &PreferencesAccountView::showProvider);
    showProvider();
    themeHandler(this);
    controlTheme::follow(this);
    onFirstAppear(this, [this] {
        loadUser();
        // Offline the full record is not asked for; a change made later loads it.
        if (isReachable()) {
            loadFullUser();
        }
    });
}

PreferencesAccountView::~PreferencesAccountView() {
    delete m_sheet;
}

// Measured at the tab's own width, where the texts wrap.
QSize PreferencesAccountView::sizeHint() const {
    const int width = PreferencesViewController::windowWidth;
    const int height =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    return {width, std::min(PreferencesViewController::maximumTabHeight, height)};
}

QWidget *PreferencesAccountView::makeProfileSection() {
    auto *section = new GroupBoxSection(Qt::AlignHCenter, m_content);
    auto *header = new QWidget(section);
    // The name block takes the rest of the section's width.
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(rowSpacing);
    m_picture = new AccountProfilePicture(
        m_imageUrl, m_provider->user().name, [this] { openRedirectURL(DataProvider::RedirectURL::manageVuroAccount); },
        header);
    auto *names = new QWidget(header);
    auto *stack = new QVBoxLayout(names);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(nameSpacing);
    m_nameLabel = plainLabel(nameSize, QFont::Bold, names);
    m_emailLabel = plainLabel(bodySize, QFont::Normal, names);
    controlTheme::follow(m_emailLabel, [label = m_emailLabel] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
        label->setPalette(palette);
    });
    stack->addWidget(m_nameLabel);
    stack->addWidget(m_emailLabel);
    line->addWidget(m_picture, 0, Qt::AlignVCenter);
    line->addWidget(names, 1, Qt::AlignVCenter);
    section->addChild(header);
    m_manageAccountRow =
        webPageRow("Manage VURO account", [this] { openRedirectURL(DataProvider::RedirectURL::manageVuroAccount); });
    section->addChild(m_manageAccountRow);
    return section;
}

QWidget *PreferencesAccountView::makeSettingsSection() {
    auto *section = new GroupBoxSection(Qt::AlignHCenter, m_content);

    m_dateFormatPicker = new QComboBox();
    for (const DateFormat format : allCases<DateFormat>()) {
        m_dateFormatPicker->addItem(rawValue(format));
    }
    m_dateFormatPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_dateFormatPicker->setAccessibleName(localized("Select Format"));
    MenuWheel::takeOnlyWithFocus(m_dateFormatPicker);
    controlTheme::follow(m_dateFormatPicker);
    connect(m_dateFormatPicker, &QComboBox::activated, this, [this](int index) {
        const DateFormat chosen = allCases<DateFormat>().at(size_t(index));
        if (chosen != m_dateFormat) {
            m_dateFormat = chosen;
            dateFormatChanged(chosen);
        }
    });
    section->addChild(new GroupBoxRow(GroupBoxRow::Horizontal{rowSpacing, std::nullopt},
                                      GroupBoxRow::Title::key(QStringLiteral("Date format")), std::nullopt, false,
                                      m_dateFormatPicker));

    m_use24HourClockRow =
        GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QStringLiteral("Use 24-hour clock")),
                               std::nullopt, false, m_use24HourClock, [this](bool on) {
                                   m_use24HourClock = on;
                                   use24HourClockChanged(on);
                               });
    section->addChild(m_use24HourClockRow);

    m_dayStartField = new VersionedTextField(QStringLiteral("00:00:00"));
    connect(m_dayStartField, &QLineEdit::textEdited, this, &PreferencesAccountView::dayStartEdited);
    connect(m_dayStartField, &QLineEdit::returnPressed, this, &PreferencesAccountView::dayStartSubmitted);
    // Left without Return, the field shows the day start it holds; nothing is saved.
    connect(m_dayStartField, &QLineEdit::editingFinished, this, &PreferencesAccountView::showDayStart);
    section->addChild(new GroupBoxRow(GroupBoxRow::Horizontal{rowSpacing, std::nullopt},
                                      GroupBoxRow::Title::key(QStringLiteral("Day Start")), std::nullopt, false,
                                      m_dayStartField));

    m_automaticTimeZoneRow = GroupBoxRow::toggleRow(
        GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QStringLiteral("Set Time Zone Automatically")), std::nullopt,
        false, m_setTimeZoneAutomatically, [this](bool on) { setTimeZoneAutomaticallyChanged(on); });
    section->addChild(m_automaticTimeZoneRow);

    m_timeZonePicker = new QComboBox();
    for (const TimeZoneItem &zone : std::as_const(m_timeZoneItems)) {
        m_timeZonePicker->addItem(zone.name, zone.id);
    }
    m_timeZonePicker->setFixedWidth(timeZonePickerWidth);
    m_timeZonePicker->setMaxVisibleItems(20);
    MenuWheel::takeOnlyWithFocus(m_timeZonePicker);
    controlTheme::follow(m_timeZonePicker);
    connect(m_timeZonePicker, &QComboBox::activated, this,
            [this](int index) { setSelectedTimeZoneItem(m_timeZoneItems.at(index)); });
    m_timeZoneRow = new GroupBoxRow(GroupBoxRow::Horizontal{rowSpacing, std::nullopt},
                                    GroupBoxRow::Title::key(QStringLiteral("Choose time zone")), std::nullopt, false,
                                    m_timeZonePicker);
    section->addChild(m_timeZoneRow);

    setDateFormat(m_dateFormat);
    setSelectedTimeZoneItem(m_selectedTimeZoneItem);
    return section;
}

QWidget *PreferencesAccountView::makeDeletionSection() {
    auto *section = new GroupBoxSection(Qt::AlignHCenter, m_content);
    m_deleteAccountRow =
        webPageRow("Delete account", [this] { openRedirectURL(DataProvider::RedirectURL::userSettingsDelete); });
    section->addChild(m_deleteAccountRow);
    return section;
}

// MARK: - Showing the state

void PreferencesAccountView::showProvider() {
    if (!m_provider) {
        return;
    }
    const User &user = m_provider->user();
    m_nameLabel->setText(user.name);
    m_emailLabel->setText(user.email);
    m_picture->setName(user.name);
    m_dayStartField->setFixedWidth(timeFieldWidth(m_provider->timeFormat()));
    showDayStart();
    const bool aggregated = m_provider->isAggregatedTimeView();
    m_automaticTimeZoneRow->setHidden(aggregated);
    m_timeZoneRow->setHidden(aggregated || m_setTimeZoneAutomatically);
}

void PreferencesAccountView::showDayStart() {
    if (m_provider) {
        m_dayStartField->setText(string(m_startDayDate, hv::dateFormat(m_provider->timeFormat()), TimeZone::current()));
    }
}

void PreferencesAccountView::setDateFormat(DateFormat format) {
    m_dateFormat = format;
    const auto cases = allCases<DateFormat>();
    m_dateFormatPicker->setCurrentIndex(int(std::find(cases.begin(), cases.end(), format) - cases.begin()));
}

void PreferencesAccountView::setUse24HourClock(bool on) {
    m_use24HourClock = on;
    const QSignalBlocker quiet(m_use24HourClockRow->toggle());
    m_use24HourClockRow->toggle()->setChecked(on);
}

void PreferencesAccountView::setStartDayDate(const QDateTime &date) {
    m_startDayDate = date;
    showDayStart();
}

void PreferencesAccountView::setSelectedTimeZoneItem(const TimeZoneItem &item) {
    const bool changed = !(item == m_selectedTimeZoneItem);
    m_selectedTimeZoneItem = item;
    const qsizetype index = m_timeZoneItems.indexOf(item);
    if (index < 0) {
        // A zone the platform does not list (the system's own may be one) shows as the menu's title.
        m_timeZonePicker->setPlaceholderText(item.name);
    }
    m_timeZonePicker->setCurrentIndex(int(index));
    // Every change of the selection, by the user or by an operation, is a choice while the zone can be chosen.
    if (changed && m_provider && !m_provider->isAggregatedTimeView()) {
        timeZoneSelected(item);
    }
}

void PreferencesAccountView::revert(Control control) {
    if (!m_provider) {
        return;
    }
    const UserSettings &stored = m_provider->user().settings;
    switch (control) {
    case Control::dateFormat:
        setDateFormat(stored.dateFormat);
        break;
    case Control::use24HourClock:
        setUse24HourClock(stored.timeFormat == TimeFormat::hour24);
        break;
    case Control::dayStart:
        setStartDayDate(today(stored.myStartOfDay, TimeZone::current()));
        break;
    }
}

void PreferencesAccountView::revertAll() {
    for (const Control control : {Control::dateFormat, Control::use24HourClock, Control::dayStart}) {
        revert(control);
    }
}

PreferencesAccountView::TimeZoneItem PreferencesAccountView::item(const QString &identifier) const {
    for (const TimeZoneItem &zone : m_timeZoneItems) {
        if (zone.id == identifier) {
            return zone;
        }
    }
    return TimeZoneItem(TimeZone::current());
}

QString PreferencesAccountView::systemTimeZoneIdentifier() const {
    return systemZoneId();
}

bool PreferencesAccountView::isReachable() const {
    return m_provider && m_provider->reachability().isReachable();
}

void PreferencesAccountView::run(std::function<QCoro::Task<>()> work, bool saving) {
    ++m_running;
    if (saving) {
        ++m_saving;
        showLoading();
    }
    launch(
        [self = QPointer(this), work = std::move(work), saving]() -> QCoro::Task<> {
            struct Settle {
                QPointer<PreferencesAccountView> view;
                bool saving;
                ~Settle() {
                    if (!view) {
                        return;
                    }
                    if (saving) {
                        --view->m_saving;
                        view->showLoading();
                    }
                    if (--view->m_running == 0) {
                        emit view->settled();
                    }
                }
            } settle{self, saving};
            co_await work();
        },
        m_provider.data());
}

void PreferencesAccountView::showLoading() {
    const bool loading = isLoading();
    // The cover keeps the pointer and the keyboard; the disabled controls hear nothing that slips past it.
    m_cover->setLoading(loading);
    m_content->setEnabled(!loading);
}

// MARK: - What the user does

void PreferencesAccountView::dayStartEdited(const QString &text) {
    if (!m_provider) {
        return;
    }
    const QTimeZone zone = TimeZone::current();
    const std::optional<QDateTime> typed = parseTime(m_provider->timeFormat(), text, zone, Calendar::current());
    if (!typed) {
        return;
    }
    if (const std::optional<QDateTime> day = hv::date(zone, m_startDayDate, typed)) {
        m_startDayDate = *day;
    }
}

void PreferencesAccountView::dayStartSubmitted() {
    if (!m_provider) {
        return;
    }
    const QString startOfDay = string(TimeFormat::hour24, m_startDayDate, TimeZone::current());
    if (startOfDay != m_provider->user().settings.myStartOfDay) {
        dayStartChanged(startOfDay);
    }
}

void PreferencesAccountView::dateFormatChanged(DateFormat format) {
    settingChanged(Control::dateFormat,
                   [format](FullUser::Settings &settings) { settings.dateFormat = rawValue(format); });
}

void PreferencesAccountView::use24HourClockChanged(bool on) {
    settingChanged(Control::use24HourClock, [on](FullUser::Settings &settings) {
        settings.timeFormat = rawValue(on ? TimeFormat::hour24 : TimeFormat::hour12);
    });
}

void PreferencesAccountView::dayStartChanged(const QString &startOfDay) {
    settingChanged(Control::dayStart,
                   [startOfDay](FullUser::Settings &settings) { settings.myStartOfDay = startOfDay; });
}

void PreferencesAccountView::setTimeZoneAutomaticallyChanged(bool on) {
    m_setTimeZoneAutomatically = on;
    AppSharedData::setIsAutomaticTimeZoneEnabled(on);
    showProvider();
    if (on) {
        changeTimeZone(systemTimeZoneIdentifier());
    }
}

void PreferencesAccountView::timeZoneSelected(const TimeZoneItem &item) {
    if (m_provider && item.id != m_provider->user().settings.timeZone) {
        changeTimeZone(item.id);
    }
}

void PreferencesAccountView::pendingApprovalsCompleted() {
    setShowPendingApprovalRequestsView(false);
    if (!m_provider) {
        return;
    }
    // The selection is sent again, not the refused zone: a refused move to the system's zone left the selection
    // on the stored one, and then nothing is sent.
    if (m_provider->isAggregatedTimeView()) {
        changeTimeZone(systemTimeZoneIdentifier());
    } else if (m_selectedTimeZoneItem.id != m_provider->user().settings.timeZone) {
        changeTimeZone(m_selectedTimeZoneItem.id);
    }
}

void PreferencesAccountView::pendingApprovalsCancelled() {
    setShowPendingApprovalRequestsView(false);
}

void PreferencesAccountView::setShowPendingApprovalRequestsView(bool show) {
    if (!show) {
        if (m_sheet) {
            m_sheet->hide();
            m_sheet->deleteLater();
        }
        m_sheet.clear();
        return;
    }
    if (m_sheet || !m_provider) {
        return;
    }
    const QPointer self(this);
    m_sheet = new PendingApprovalRequestsView(
        *m_provider,
        [self] {
            if (self) {
                self->pendingApprovalsCompleted();
            }
        },
        [self] {
            if (self) {
                self->pendingApprovalsCancelled();
            }
        },
        window());
    m_sheet->open();
}

void PreferencesAccountView::openRedirectURL(DataProvider::RedirectURL page) {
    run(
        [provider = m_provider, page]() -> QCoro::Task<> {
            if (page == DataProvider::RedirectURL::userSettingsDelete) {
                co_await openAccountDeletionPage(provider);
            } else {
                co_await openAccountPage(provider, page);
            }
        },
        false);
}

// MARK: - The operations

void PreferencesAccountView::loadUser() {
    run(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            std::optional<User> fetched;
            try {
                fetched = co_await provider->fetchUser();
            } catch (const HourvaneError &error) {
                if (self) {
                    showError(error);
                }
                co_return;
            } catch (const std::exception &) {
                co_return;
            }
            if (!self || !provider) {
                co_return;
            }
            // The picture follows the fresh record, whatever becomes of the zone.
            self->m_imageUrl = pictureUrl(fetched->profilePicture);
            self->m_picture->setUrl(self->m_imageUrl);
            const UserSettings &stored = provider->user().settings;
            self->setUse24HourClock(stored.timeFormat == TimeFormat::hour24);
            self->setStartDayDate(today(stored.myStartOfDay, TimeZone::current()));
            const QString systemZone = systemZoneId();
            if (provider->isAggregatedTimeView()) {
                self->changeTimeZone(systemZone);
            } else if (!AppSharedData::isAutomaticTimeZoneEnabled() || fetched->settings.timeZone == systemZone) {
                self->setSelectedTimeZoneItem(self->item(fetched->settings.timeZone));
            } else {
                self->changeTimeZone(systemZone);
            }
        },
        false);
}

void PreferencesAccountView::loadFullUser() {
    run(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            try {
                FullUser fetched = co_await provider->fetchFullUser();
                // A record taken meanwhile (by a change that loaded its own, and perhaps saved it) is newer.
                if (self && !self->m_fullUser) {
                    self->m_fullUser = std::move(fetched);
                }
            } catch (const HourvaneError &error) {
                if (self) {
                    showError(error);
                }
            } catch (const std::exception &) {
            }
        },
        false);
}

void PreferencesAccountView::settingChanged(Control control, SettingEdit edit) {
    if (!isReachable()) {
        AlertService::shared().show(HourvaneError(HourvaneError::Kind::noInternetConnection));
        revert(control);
        return;
    }
    if (m_fullUser && m_fullUser->settings) {
        FullUser::Settings settings = *m_fullUser->settings;
        edit(settings);
        saveSettings(settings);
        return;
    }
    // The full record never came (the tab was first shown offline, or its load failed): it is loaded now and the
    // change goes with it, so that no change is silently kept on screen only.
    run(
        [self = QPointer(this), provider = m_provider, control, edit = std::move(edit)]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            std::optional<FullUser> fetched;
            try {
                fetched = co_await provider->fetchFullUser();
            } catch (const HourvaneError &error) {
                if (self) {
                    showError(error);
                    self->revert(control);
                }
                co_return;
            } catch (const std::exception &) {
                if (self) {
                    self->revert(control);
                }
                co_return;
            }
            if (!self) {
                co_return;
            }
            if (!self->m_fullUser) {
                self->m_fullUser = std::move(fetched);
            }
            if (!self->m_fullUser->settings) {
                showError(HourvaneError(HourvaneError::Kind::somethingWentWrong));
                self->revert(control);
                co_return;
            }
            FullUser::Settings settings = *self->m_fullUser->settings;
            edit(settings);
            co_await self->save(std::move(settings));
        },
        true);
}

void PreferencesAccountView::saveSettings(const FullUser::Settings &settings) {
    if (!m_fullUser) {
        return;
    }
    run(
        [self = QPointer(this), settings]() -> QCoro::Task<> {
            if (self) {
                co_await self->save(settings);
            }
        },
        true);
}

QCoro::Task<> PreferencesAccountView::save(FullUser::Settings settings) {
    const QPointer self(this);
    const QPointer<DataProvider> provider = m_provider;
    if (!m_fullUser || !provider) {
        co_return;
    }
    FullUser record = *m_fullUser;
    record.settings = std::move(settings);
    std::optional<HourvaneError> failure;
    try {
        co_await provider->updateUserSettings(record);
    } catch (const HourvaneError &error) {
        failure = error;
    } catch (const std::exception &) {
        co_return;
    }
    if (failure) {
        if (self) {
            showError(*failure);
            // The stored user is unchanged by a refused save.
            revertAll();
        }
        co_return;
    }
    if (self) {
        m_fullUser = std::move(record);
    }
    NotificationCenter::defaultCenter().post(NotificationName::refreshDataDueToResyncButtonClick);
}

void PreferencesAccountView::changeTimeZone(const QString &identifier) {
    run(
        [self = QPointer(this), provider = m_provider, identifier]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            std::optional<User> changed;
            std::optional<HourvaneError> failure;
            try {
                changed = co_await provider->updateTimeZone(identifier);
            } catch (const HourvaneError &error) {
                failure = error;
            } catch (const std::exception &) {
                co_return;
            }
            if (changed) {
                if (self) {
                    self->setSelectedTimeZoneItem(self->item(changed->settings.timeZone));
                }
                NotificationCenter::defaultCenter().post(NotificationName::refreshDataDueToResyncButtonClick);
                co_return;
            }
            if (!self) {
                co_return;
            }
            // The service refuses while time waits for approval: the sheet withdraws the requests, and the
            // selection, which keeps the refused choice, is sent again when it is done.
            if (failure->isServerError(HourvaneError::Server::timeZoneErrorDueToPendingApprovalRequests)) {
                self->setShowPendingApprovalRequestsView(true);
            } else {
                showError(*failure);
            }
        },
        true);
}

} // namespace hv
