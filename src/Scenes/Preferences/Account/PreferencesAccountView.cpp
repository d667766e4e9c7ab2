/*
 * Builds the Account tab from three group sections and keeps its controls in step with one store.
 * A user's change goes from the control to the store, and the store's change signals run the show
 * methods, which write the current values back into the controls. The menus and the text field
 * report edits through signals that Qt does not emit for values set by code, and the 24-hour
 * switch is muted while it is set, so showing a value does not send it again. The provider can be
 * gone once the session has ended, so the show methods that need it ask the store for it and stop
 * without it.
 */
#include "Scenes/Preferences/Account/PreferencesAccountView.h"

#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Preferences/Account/AccountProfilePicture.h"
#include "Scenes/Preferences/Account/PendingApprovalRequestsView.h"
#include "Scenes/Preferences/Account/TimeFieldWidth.h"
#include "Scenes/Preferences/PreferencesViewController.h"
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

// The small symbol that follows the title of a row leading to a web page, drawn after the title's last word.
class WebPageGlyph final : public QLabel {
public:
    static constexpr int side = 13;

    // The title is the parent, so it owns the symbol and gives the coordinates that place() moves
    // it in. The filter on the title lets the symbol follow the text without a subclass of the
    // label.
    explicit WebPageGlyph(StyledTextLabel *title) : QLabel(title), m_title(title) {
        setFixedSize(side, side);
        title->installEventFilter(this);
        controlTheme::follow(this, [this] {
            // The pixmap is drawn in the label colour and for the screen's pixel ratio, so it has
            // to be made again when the theme changes.
            setPixmap(controlTheme::symbol(QStringLiteral("arrow.up.right.square"), controlTheme::label(), side,
                                           devicePixelRatioF()));
            place();
        });
    }

protected:
    // A new size or font of the title can shift where its text ends, so the symbol is placed
    // again. The event is only watched: the base class's answer is returned, and the title still
    // handles it.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_title && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
            place();
        }
        return QLabel::eventFilter(watched, event);
    }

private:
    void place() {
        const QFontMetrics metrics(m_title->font());
        // The x position is the width of the whole text on one line, trailing blank included,
        // which leaves the gap before the symbol. The y position centres it on one line of text:
        // with a font height of 17 and a side of 13 it sits 2 pixels down.
        move(metrics.horizontalAdvance(m_title->text().plainText()), (metrics.height() - side) / 2);
    }

    StyledTextLabel *m_title;
};

// A row that opens a web page: its title, a blank and the web-page symbol.
GroupBoxRow *webPageRow(const char *titleKey, std::function<void()> action) {
    GroupBoxRow *row = GroupBoxRow::linkRow(GroupBoxRow::Title::plain(localized(titleKey) + QLatin1Char(' ')),
                                            std::nullopt, std::move(action));
    // The pointer is not kept, since the title label deletes the symbol as its child.
    new WebPageGlyph(row->titleLabel());
    return row;
}

QLabel *plainLabel(qreal size, QFont::Weight weight, QWidget *parent) {
    auto *label = new QLabel(parent);
    // Names and addresses come from the account, so they are shown literally: a name with angle
    // brackets must not be read as rich text.
    label->setTextFormat(Qt::PlainText);
    // Wrapping makes the label's height depend on its width, which is why sizeHint() asks for the
    // height at a given width.
    label->setWordWrap(true);
    label->setFont(controlTheme::systemFont(size, weight));
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

} // namespace

// The store is created first because the section builders read their starting values from it. The
// signals are connected once all controls exist, since the show methods use the control pointers
// without checking them. showProvider() then fills in the texts and hides the rows that do not
// apply.
PreferencesAccountView::PreferencesAccountView(DataProvider &provider, QWidget *parent)
    : QWidget(parent), m_store(new PreferencesAccountStore(provider, this)) {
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
    // The stretch takes any height left over, so the sections stay together at the top.
    column->addStretch(1);
    m_cover = loader(this, false);

    connect(m_store, &PreferencesAccountStore::sessionChanged, this, &PreferencesAccountView::showProvider);
    // The same method serves both signals because the time-zone menu's visibility depends on the
    // workspace and on the automatic switch together.
    connect(m_store, &PreferencesAccountStore::setTimeZoneAutomaticallyChanged, this,
            &PreferencesAccountView::showProvider);
    connect(m_store, &PreferencesAccountStore::imageUrlChanged, this,
            [this] { m_picture->setUrl(m_store->imageUrl()); });
    connect(m_store, &PreferencesAccountStore::dateFormatChanged, this, &PreferencesAccountView::showDateFormat);
    connect(m_store, &PreferencesAccountStore::use24HourClockChanged, this,
            &PreferencesAccountView::showUse24HourClock);
    connect(m_store, &PreferencesAccountStore::startDayDateChanged, this, &PreferencesAccountView::showDayStart);
    connect(m_store, &PreferencesAccountStore::selectedTimeZoneItemChanged, this,
            &PreferencesAccountView::showSelectedTimeZoneItem);
    connect(m_store, &PreferencesAccountStore::isLoadingChanged, this, &PreferencesAccountView::showLoading);
    connect(m_store, &PreferencesAccountStore::showPendingApprovalRequestsViewChanged, this,
            &PreferencesAccountView::showPendingApprovalRequestsView);
    showProvider();
    themeHandler(this);
    controlTheme::follow(this);
    // Loading waits until the tab is first shown, so creating the view alone does not start it.
    onFirstAppear(this, [this] { m_store->appear(); });
}

PreferencesAccountView::~PreferencesAccountView() {
    // The sheet's parent is the window, which can outlive the tab, so it would not go away with
    // the tab's own children. If the window has already deleted it, the guarded pointer is null
    // and the delete does nothing.
    delete m_sheet;
}

// Measured at the tab's own width, where the texts wrap.
QSize PreferencesAccountView::sizeHint() const {
    const int width = PreferencesViewController::windowWidth;
    // The wrapped labels make the layout report a height for a width; the plain size hint serves
    // when it does not. The result is capped at the tab's maximum height.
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
        m_store->imageUrl(), m_store->provider()->user().name,
        [this] { m_store->openRedirectURL(DataProvider::RedirectURL::manageVuroAccount); }, header);
    auto *names = new QWidget(header);
    auto *stack = new QVBoxLayout(names);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(nameSpacing);
    m_nameLabel = plainLabel(nameSize, QFont::Bold, names);
    m_emailLabel = plainLabel(bodySize, QFont::Normal, names);
    controlTheme::follow(m_emailLabel, [label = m_emailLabel] {
        // The label's current palette is taken and one role replaced, so its other colours stay as
        // they are.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
        label->setPalette(palette);
    });
    stack->addWidget(m_nameLabel);
    stack->addWidget(m_emailLabel);
    line->addWidget(m_picture, 0, Qt::AlignVCenter);
    // The stretch factor of 1 gives the names all the width that the picture leaves.
    line->addWidget(names, 1, Qt::AlignVCenter);
    section->addChild(header);
    m_manageAccountRow = webPageRow("Manage VURO account",
                                    [this] { m_store->openRedirectURL(DataProvider::RedirectURL::manageVuroAccount); });
    section->addChild(m_manageAccountRow);
    return section;
}

QWidget *PreferencesAccountView::makeSettingsSection() {
    auto *section = new GroupBoxSection(Qt::AlignHCenter, m_content);

    m_dateFormatPicker = new QComboBox();
    // The entries are added in the order of allCases, so an entry's index is also the position of
    // its format. The handler below and showDateFormat() both count on this, one in each
    // direction.
    for (const DateFormat format : allCases<DateFormat>()) {
        m_dateFormatPicker->addItem(rawValue(format));
    }
    m_dateFormatPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    MenuWheel::takeOnlyWithFocus(m_dateFormatPicker);
    controlTheme::follow(m_dateFormatPicker);
    // The activated signal comes from a user's choice only, not from setCurrentIndex(), so a
    // format put back by the store is not sent as a new choice.
    connect(m_dateFormatPicker, &QComboBox::activated, m_store,
            [this](int index) { m_store->chooseDateFormat(allCases<DateFormat>().at(size_t(index))); });
    section->addChild(new GroupBoxRow(GroupBoxRow::Horizontal{rowSpacing, std::nullopt},
                                      GroupBoxRow::Title::key(QStringLiteral("Date format")), std::nullopt, false,
                                      m_dateFormatPicker));

    m_use24HourClockRow = GroupBoxRow::toggleRow(
        GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QStringLiteral("Use 24-hour clock")), std::nullopt, false,
        m_store->use24HourClock(), [this](bool on) { m_store->chooseUse24HourClock(on); });
    section->addChild(m_use24HourClockRow);

    m_dayStartField = new VersionedTextField(QStringLiteral("00:00:00"));
    // The textEdited signal is emitted for typing but not for setText(), so the text written by
    // showDayStart() does not return as an edit.
    connect(m_dayStartField, &QLineEdit::textEdited, m_store, &PreferencesAccountStore::editDayStart);
    // On Return the line edit emits returnPressed before editingFinished, so the typed time is
    // submitted before the field is written again.
    connect(m_dayStartField, &QLineEdit::returnPressed, m_store, &PreferencesAccountStore::submitDayStart);
    // Left without Return, the field shows the day start it holds; nothing is saved.
    connect(m_dayStartField, &QLineEdit::editingFinished, this, &PreferencesAccountView::showDayStart);
    section->addChild(new GroupBoxRow(GroupBoxRow::Horizontal{rowSpacing, std::nullopt},
                                      GroupBoxRow::Title::key(QStringLiteral("Day Start")), std::nullopt, false,
                                      m_dayStartField));

    m_automaticTimeZoneRow = GroupBoxRow::toggleRow(
        GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QStringLiteral("Set Time Zone Automatically")), std::nullopt,
        false, m_store->setTimeZoneAutomatically(), [this](bool on) { m_store->chooseSetTimeZoneAutomatically(on); });
    section->addChild(m_automaticTimeZoneRow);

    m_timeZonePicker = new QComboBox();
    // The menu is filled once from the store's list. Its indexes must keep matching that list,
    // because the handler below looks the chosen zone up by index.
    for (const TimeZoneItem &zone : m_store->timeZoneItems()) {
        m_timeZonePicker->addItem(zone.name, zone.id);
    }
    m_timeZonePicker->setFixedWidth(timeZonePickerWidth);
    m_timeZonePicker->setMaxVisibleItems(20);
    MenuWheel::takeOnlyWithFocus(m_timeZonePicker);
    controlTheme::follow(m_timeZonePicker);
    connect(m_timeZonePicker, &QComboBox::activated, m_store,
            [this](int index) { m_store->chooseTimeZone(m_store->timeZoneItems().at(index)); });
    m_timeZoneRow = new GroupBoxRow(GroupBoxRow::Horizontal{rowSpacing, std::nullopt},
                                    GroupBoxRow::Title::key(QStringLiteral("Choose time zone")), std::nullopt, false,
                                    m_timeZonePicker);
    section->addChild(m_timeZoneRow);

    // The switches received their starting values when they were made, but the two menus have not:
    // without these calls each would stand on its first entry until the store next reported a
    // change.
    showDateFormat();
    showSelectedTimeZoneItem();
    return section;
}

QWidget *PreferencesAccountView::makeDeletionSection() {
    auto *section = new GroupBoxSection(Qt::AlignHCenter, m_content);
    m_deleteAccountRow = webPageRow(
        "Delete account", [this] { m_store->openRedirectURL(DataProvider::RedirectURL::userSettingsDelete); });
    section->addChild(m_deleteAccountRow);
    return section;
}

// MARK: - Showing the state

void PreferencesAccountView::showProvider() {
    const DataProvider *provider = m_store->provider();
    if (!provider) {
        return;
    }
    const User &user = provider->user();
    m_nameLabel->setText(user.name);
    m_emailLabel->setText(user.email);
    m_picture->setName(user.name);
    // The field is as wide as the clock needs: 80 for the 12-hour format, which adds AM or PM, and
    // 58 otherwise.
    m_dayStartField->setFixedWidth(timeFieldWidth(provider->timeFormat()));
    // A change of clock alters the text but not the stored day start, so the field has to be
    // written again here too.
    showDayStart();
    const bool aggregated = provider->isAggregatedTimeView();
    m_automaticTimeZoneRow->setHidden(aggregated);
    // The menu shows only if the zone may be chosen and is not set automatically. With an ordinary
    // workspace and the switch on, the switch stays visible and the menu is hidden; an aggregated
    // view hides both.
    m_timeZoneRow->setHidden(aggregated || m_store->setTimeZoneAutomatically());
}

void PreferencesAccountView::showDayStart() {
    if (const DataProvider *provider = m_store->provider()) {
        m_dayStartField->setText(
            string(m_store->startDayDate(), hv::dateFormat(provider->timeFormat()), TimeZone::current()));
    }
}

void PreferencesAccountView::showDateFormat() {
    const auto cases = allCases<DateFormat>();
    // The distance from the start of the list is the menu index, so the third format gives 2.
    m_dateFormatPicker->setCurrentIndex(
        int(std::find(cases.begin(), cases.end(), m_store->dateFormat()) - cases.begin()));
}

void PreferencesAccountView::showUse24HourClock() {
    // setChecked() makes the toggle emit signals as a click does. Blocking them keeps a value that
    // came from the store, such as one put back after a refusal, from being treated as the user's
    // choice and saved again.
    const QSignalBlocker quiet(m_use24HourClockRow->toggle());
    m_use24HourClockRow->toggle()->setChecked(m_store->use24HourClock());
}

void PreferencesAccountView::showSelectedTimeZoneItem() {
    const TimeZoneItem &item = m_store->selectedTimeZoneItem();
    // Items are equal only if both identifier and label match, so a listed zone whose label
    // carries another abbreviation is not found either.
    const qsizetype index = m_store->timeZoneItems().indexOf(item);
    if (index < 0) {
        // A zone the platform does not list (the system's own may be one) shows as the menu's title.
        m_timeZonePicker->setPlaceholderText(item.name);
    }
    // An index of -1 clears the selection, and the menu then shows the placeholder set above.
    m_timeZonePicker->setCurrentIndex(int(index));
}

void PreferencesAccountView::showLoading() {
    const bool loading = m_store->isLoading();
    // The cover keeps the pointer and the keyboard; the disabled controls hear nothing that slips past it. The
    // controls are enabled before the cover lifts, so that the one that was used takes the keyboard back.
    if (loading) {
        m_cover->setLoading(true);
        m_content->setEnabled(false);
    } else {
        m_content->setEnabled(true);
        m_cover->setLoading(false);
    }
}

void PreferencesAccountView::showPendingApprovalRequestsView(bool show) {
    if (!show) {
        if (m_sheet) {
            m_sheet->hide();
            // The sheet disappears at once but is deleted from the event loop, so a call that
            // comes out of one of its own callbacks does not destroy it while its code still runs.
            m_sheet->deleteLater();
        }
        // Cleared now rather than when the deletion happens, so that a new request in between
        // opens a new sheet instead of being taken for a repeat.
        m_sheet.clear();
        return;
    }
    DataProvider *provider = m_store->provider();
    // A repeated request leaves the open sheet alone, and without a session there is nothing to
    // hand to a new one.
    if (m_sheet || !provider) {
        return;
    }
    // The store belongs to the tab and the sheet to the window, so each callback checks that the
    // store still exists before using it.
    const QPointer store(m_store);
    m_sheet = new PendingApprovalRequestsView(
        *provider,
        [store] {
            if (store) {
                store->completePendingApprovals();
            }
        },
        [store] {
            if (store) {
                store->cancelPendingApprovals();
            }
        },
        window());
    m_sheet->open();
}

} // namespace hv
