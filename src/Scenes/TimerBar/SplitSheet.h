#pragma once

#include "Scenes/TimerBar/SplitSheetModel.h"

#include <QDialog>

class QLabel;
class QSlider;

namespace hv {

class FormButton;
class HourvaneLoaderView;
class TextFieldWithStepper;

// The sheet that splits one entry in two: the split time as a field with a stepper, a slider over the whole
// entry between its start and end times, and Cancel and Save. The opener shows it window-modal and closes it
// when onDismiss is called (Cancel, or after a successful save).
class TimeEntrySplitView : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 352;

    TimeEntrySplitView(DataProvider &provider, TimeEntry entry, TimeEntrySplitModel::OnSuccess onSuccess,
                       std::function<void()> onDismiss, QWidget *parent = nullptr);

    TimeEntrySplitModel &model() { return m_model; }
    TextFieldWithStepper *timeField() const { return m_timeField; }
    QSlider *slider() const { return m_slider; }
    QLabel *startLabel() const { return m_startLabel; }
    QLabel *endLabel() const { return m_endLabel; }
    QLabel *dayMarkLabel() const { return m_dayMark; }
    FormButton *cancelButton() const { return m_cancel; }
    FormButton *saveButton() const { return m_save; }

protected:
    // Escape and the window's close button are Cancel.
    void reject() override;

private:
    QWidget *makeSplitAtRow();
    QWidget *makeRangeRow();
    QWidget *makeButtonRow();
    void showSplitPoint();
    void showLoading();

    TimeEntrySplitModel m_model;
    std::function<void()> m_onDismiss;
    TextFieldWithStepper *m_timeField = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_startLabel = nullptr;
    QLabel *m_endLabel = nullptr;
    QLabel *m_dayMark = nullptr;
    FormButton *m_cancel = nullptr;
    FormButton *m_save = nullptr;
    HourvaneLoaderView *m_saveSpinner = nullptr;
    bool m_typing = false;
};

} // namespace hv
