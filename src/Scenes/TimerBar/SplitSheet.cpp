/*
 * Builds the split dialog and keeps its time field and slider in step with one split point, which
 * lives in the model. Typing, the stepper and the slider write to the model; its
 * splitAtDateChanged comes back to showSplitPoint(), which puts the accepted point into the
 * controls. Save goes to the model, whose loading flag disables the form through showLoading().
 * The dialog does not close itself: Cancel, Escape and a successful save call onDismiss, and the
 * opener closes it.
 */
#include "Scenes/TimerBar/SplitSheet.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/HourvaneLoaderView.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace hv {

namespace {

QLabel *timeLabel(QWidget *parent, qreal size) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(controlTheme::systemFont(size));
    return label;
}

} // namespace

// The model gets a copy of onDismiss before the original is moved into m_onDismiss. This rests on
// m_model being declared before m_onDismiss; in the other order the model would be given a
// moved-from function.
TimeEntrySplitView::TimeEntrySplitView(DataProvider &provider, TimeEntry entry,
                                       TimeEntrySplitModel::OnSuccess onSuccess, std::function<void()> onDismiss,
                                       QWidget *parent)
    : QDialog(parent), m_model(provider, std::move(entry), std::move(onSuccess), onDismiss),
      m_onDismiss(std::move(onDismiss)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(localized("Split time"));
    setFixedWidth(sheetWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    auto *title = new QLabel(localized("Split time"), this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(controlTheme::systemFont(17));
    column->addWidget(title);

    auto *section = new GroupBoxSection(Qt::AlignHCenter, this);
    section->addChild(makeSplitAtRow());
    section->addChild(makeRangeRow());
    // The column's margins of 20 on either side leave 312 of the sheet's 352.
    section->setFixedWidth(sheetWidth - 40);
    column->addWidget(section);
    column->addWidget(makeButtonRow());

    connect(&m_model, &TimeEntrySplitModel::splitAtDateChanged, this, &TimeEntrySplitView::showSplitPoint);
    connect(&m_model, &TimeEntrySplitModel::isLoadingChanged, this, &TimeEntrySplitView::showLoading);
    // The workspace decides the zone the times are shown in.
    connect(&provider, &DataProvider::workspaceChanged, this, [this] {
        // A change of zone moves no instant, so the texts are written anew while the slider gets
        // the value it already has.
        m_startLabel->setText(m_model.startText());
        m_endLabel->setText(m_model.endText());
        showSplitPoint();
    });
    // The slider stands at 0 until this call moves it to the model's first split point. Both rows
    // must exist by now, as the field and the slider are written without a null check.
    showSplitPoint();
    themeHandler(this);
    controlTheme::follow(this);
    // As tall as its content, exactly as wide as the sheet.
    setFixedHeight(sizeHint().height());
}

QWidget *TimeEntrySplitView::makeSplitAtRow() {
    m_timeField = new TextFieldWithStepper(
        std::nullopt, m_model.timeText(), {.hasBounds = true, .fieldWidth = 70, .textAlignment = Qt::AlignLeft},
        [this] { m_model.increment(); }, [this] { m_model.decrement(); });
    connect(m_timeField, &TextFieldWithStepper::textChanged, this, [this](const QString &text) {
        // While the flag is up showSplitPoint() leaves the field alone; otherwise an accepted time
        // would be rewritten under the cursor in the middle of typing. The slider still follows.
        m_typing = true;
        m_model.setTimeText(text);
        m_typing = false;
    });
    // What was typed gives way to the point it chose (or kept) once the typing ends.
    connect(m_timeField->field(), &QLineEdit::editingFinished, this,
            [this] { m_timeField->setText(m_model.timeText()); });
    auto *content = new QWidget();
    auto *box = new QHBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    box->addWidget(m_timeField, 0, Qt::AlignTop);
    return new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QStringLiteral("Split at:")),
                           std::nullopt, false, content);
}

QWidget *TimeEntrySplitView::makeRangeRow() {
    auto *row = new QWidget();
    // Spans the box, so the slider takes what the two times leave.
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    m_startLabel = timeLabel(row, 14);
    m_startLabel->setText(m_model.startText());
    line->addWidget(m_startLabel, 0, Qt::AlignVCenter);

    m_slider = new QSlider(Qt::Horizontal, row);
    // Whole seconds from the start: the slider's range is the entry itself.
    m_slider->setRange(0, int(std::llround(m_model.sliderMaximum() - m_model.sliderMinimum())));
    // The handle moves by seconds, the split point by whole minutes: with a minimum at 10:00:00,
    // value 130 means 10:02:10, the model takes 10:02 if its bounds allow, and showSplitPoint()
    // puts the handle back at 120.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int value) { m_model.setSliderValue(m_model.sliderMinimum() + value); });
    line->addWidget(m_slider, 1, Qt::AlignVCenter);

    auto *end = new QWidget(row);
    auto *endLine = new QHBoxLayout(end);
    endLine->setContentsMargins(0, 0, 0, 0);
    endLine->setSpacing(2);
    m_endLabel = timeLabel(end, 14);
    m_endLabel->setText(m_model.endText());
    endLine->addWidget(m_endLabel, 0, Qt::AlignTop);
    // Without a day mark no label is made and m_dayMark stays null, so a caller of dayMarkLabel()
    // must check it.
    if (const std::optional<QString> mark = m_model.dayMark()) {
        m_dayMark = timeLabel(end, 12);
        m_dayMark->setText(*mark);
        endLine->addWidget(m_dayMark, 0, Qt::AlignTop);
    }
    line->addWidget(end, 0, Qt::AlignVCenter);
    return row;
}

QWidget *TimeEntrySplitView::makeButtonRow() {
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addStretch(1);
    m_cancel = new FormButton(localized("Cancel"), FormButton::Style::bordered, row);
    m_cancel->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onDismiss) {
            m_onDismiss();
        }
    });
    m_save = new FormButton(localized("Save"), FormButton::Style::prominent, row);
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Return belongs to the time field: it confirms the typed time, and neither saves nor cancels.
    for (FormButton *button : {m_cancel, m_save}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The model reports the result through onSuccess and onDismiss itself, so nothing here waits
    // for the request.
    connect(m_save, &QPushButton::clicked, &m_model, &TimeEntrySplitModel::save);
    m_saveSpinner = new HourvaneLoaderView(m_save);
    m_saveSpinner->setSize(10);
    m_saveSpinner->stopAnimating();
    line->addWidget(m_cancel);
    line->addWidget(m_save);
    return row;
}

// The base class's reject() is not called, since it would hide the dialog without the opener's
// part. During a request the call is ignored: Cancel is disabled then, but Escape still reaches
// the dialog, and after a failure the form must be there to try again.
void TimeEntrySplitView::reject() {
    if (m_model.isLoading()) {
        return;
    }
    if (m_onDismiss) {
        m_onDismiss();
    }
}

void TimeEntrySplitView::showSplitPoint() {
    if (!m_typing) {
        m_timeField->setText(m_model.timeText());
    }
    // Moving the handle here must not count as a drag: valueChanged would send the value back to
    // the model, which would announce the split point once more.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(int(std::llround(m_model.sliderValue() - m_model.sliderMinimum())));
}

void TimeEntrySplitView::showLoading() {
    const bool loading = m_model.isLoading();
    // The whole form rests while the request runs; the Save button keeps its face and width, its
    // label giving way to the spinner.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The direct children are enough, since Qt disables a widget's descendants along with it.
        // The dialog itself stays enabled.
        child->setEnabled(!loading);
    }
    m_save->setLabelHidden(loading);
    if (loading) {
        // Placed at each start, because the button has no final size yet when the row is built.
        m_saveSpinner->setGeometry(m_save->rect());
        m_saveSpinner->startAnimating();
    } else {
        m_saveSpinner->stopAnimating();
    }
}

} // namespace hv
