#pragma once

#include "Scenes/Autotracker/CalendarPopoverViewController.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace hv {

class AutotrackerStore;
class ButtonWithHoverAutotrackerRecording;
class InfoPopover;
class PopoverFrame;

// The top bar of the tracker's window: moving between days (the day switcher, Today and the calendar), the
// settings, the privacy sentence and its help, the day's start, end and total, and the recording switch. Shows
// the store's day, summary and recording, and changes them through it.
class AutotrackerToolbar : public QWidget, public CalendarPopoverProtocol {
    Q_OBJECT
public:
    // What the bar opens elsewhere in the program, given by the window's maker; a missing one opens nothing.
    struct Shell {
        std::function<void()> openAutotrackerPreferences;
    };

    explicit AutotrackerToolbar(AutotrackerStore &store, QWidget *parent = nullptr);
    ~AutotrackerToolbar() override;

    // Once the bar has its place in the window: the buttons' actions, the popovers and the texts.
    void setup();
    void setShell(Shell shell) { m_shell = std::move(shell); }

    void backOneDayButtonClicked();
    void nextDayButtonClicked();
    void todayButtonClicked();
    void todayLabelClickAction();
    void recordingButtonClicked();
    void additionalInfoButtonClicked();
    void autotrackerSettingsButtonClicked();
    void updateDaySwitcher();
    void updateInfoLabel(const QDateTime &date);
    void updateSummary();
    void updateRecordingButton();
    int recordingButtonWidth() const;
    void applyTheme();
    void didSelectCalendarDate(const QDateTime &date, CalendarPopoverViewController *sender) override;

    QLabel *todayLabel() const { return m_todayLabel; }
    // The day as a control: the keyboard's way to the calendar, holding the label.
    QWidget *dayButton() const { return m_dayButton; }
    QLabel *timeStarted() const { return m_timeStarted; }
    QLabel *timeFinished() const { return m_timeFinished; }
    QLabel *totalTimeWorked() const { return m_totalTimeWorked; }
    QPushButton *backOneDayButton() const { return m_backOneDayButton; }
    QPushButton *nextDayButton() const { return m_nextDayButton; }
    QPushButton *todayButton() const { return m_todayButton; }
    QToolButton *autotrackerSettingsButton() const { return m_autotrackerSettingsButton; }
    ButtonWithHoverAutotrackerRecording *recordingButton() const { return m_recordingButton; }
    QLabel *infoLabel() const { return m_infoLabel; }
    QToolButton *additionalInfoButton() const { return m_additionalInfoButton; }
    PopoverFrame *datePickerPopover() const { return m_datePickerPopover; }
    CalendarPopoverViewController *calendarPopoverViewController() const { return m_calendar; }
    InfoPopover *privacyInfoPopover() const { return m_privacyInfoPopover; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRecordingStarted();
    void showRecordingStopped();
    void setupSettingsButton();

    AutotrackerStore &m_store;
    Shell m_shell;
    QLabel *m_todayLabel = nullptr;
    QWidget *m_dayButton = nullptr;
    QLabel *m_timeStarted = nullptr;
    QLabel *m_timeFinished = nullptr;
    QLabel *m_totalTimeWorked = nullptr;
    QList<QLabel *> m_captions;
    QWidget *m_daySwitcherBox = nullptr;
    QPushButton *m_backOneDayButton = nullptr;
    QPushButton *m_nextDayButton = nullptr;
    QPushButton *m_todayButton = nullptr;
    QToolButton *m_autotrackerSettingsButton = nullptr;
    ButtonWithHoverAutotrackerRecording *m_recordingButton = nullptr;
    QLabel *m_infoLabel = nullptr;
    QToolButton *m_additionalInfoButton = nullptr;
    PopoverFrame *m_datePickerPopover = nullptr;
    CalendarPopoverViewController *m_calendar = nullptr;
    bool m_calendarJustClosed = false;
    // What had the keyboard when the calendar opened.
    QPointer<QWidget> m_calendarOpener;
    InfoPopover *m_privacyInfoPopover = nullptr;
};

} // namespace hv
