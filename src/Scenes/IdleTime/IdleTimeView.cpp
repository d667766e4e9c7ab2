/*
 * Builds the idle prompt's widgets once and then keeps them in step with the IdleTimeState that it
 * owns as a child object. An edit or a click goes from a control to a method of the state, the
 * state announces changed(), and reload() brings the controls back in line with the corrections.
 * The constructor has to run makeSection() and makeActions() before the first reload(), which uses
 * the widgets they create. Of the pickers, the task picker alone is created and deleted later, as
 * the project changes.
 */
#include "Scenes/IdleTime/IdleTimeView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/ClientView.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/TagDropdownView.h"
#include "Scenes/Pickers/TaskDropdownView.h"
#include "Scenes/TimerBar/TimeTrackerRunningState.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "Scenes/_Components/PillScrollView.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {

// Shared by the project, task and tag rows, so a change here moves all three alike.
const GroupBoxRow::Horizontal pickerRowLayout{16, 64};

// The prompt's answers: a blue face with rounded corners across the whole column, its title in white.
class ActionButton final : public QPushButton {
public:
    // Hides QWidget::height() inside this class: the bare name in the constructor is this
    // constant.
    static constexpr int height = 28;

    ActionButton(const QString &title, QWidget *parent) : QPushButton(title, parent) {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(controlTheme::systemFont(13));
        setCursor(Qt::PointingHandCursor);
        // In a QDialog a push button is auto-default, and Enter pressed in the description field
        // could then click an answer.
        setAutoDefault(false);
    }

protected:
    // Replaces the style's drawing altogether, so the disabled, pressed and focused looks exist
    // only as far as they are painted here.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Set before anything is drawn, because it applies to the painting that follows: 0.5 when
        // disabled, 0.8 while pressed, 1.0 otherwise.
        painter.setOpacity(isEnabled() ? (isDown() ? 0.8 : 1.0) : 0.5);
        QPainterPath face;
        face.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(face, controlTheme::controlAccent());
        if (hasFocus()) {
            controlTheme::paintFocusRing(painter, rect(), 5, true);
        }
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter, text());
    }
};

QLabel *bodyLabel(Qt::Alignment alignment, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(controlTheme::systemFont(13));
    // Wrapping makes the label's height depend on its width, which is why sizeHint() asks the
    // layout for a height at a given width.
    label->setWordWrap(true);
    label->setAlignment(alignment);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    return label;
}

// No record gives nullopt, so two empty choices compare as equal and a record never equals an
// empty choice. Records of the same id count as the same choice, even when their other fields
// differ.
template <typename T> std::optional<QString> selectedId(const std::optional<T> &record) {
    return record ? std::optional(record->id) : std::nullopt;
}

// Order and duplicates are kept, so the same tags in another order compare as different: ids a, b
// against b, a make reload() set the tag picker again.
QStringList selectedIds(const QList<Tag> &tags) {
    QStringList ids;
    for (const Tag &tag : tags) {
        ids.append(tag.id);
    }
    return ids;
}

} // namespace

IdleTimeView::IdleTimeView(DataProvider &provider, TimeEntry timeEntry, QDateTime idleStartDate, double idleDuration,
                           std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent), m_provider(&provider),
      m_state(new IdleTimeState(provider, std::move(timeEntry), std::move(idleStartDate), idleDuration,
                                std::move(onDismiss), this)) {
    setFixedWidth(width);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 24, 20, 24);
    // Holds everything the prompt shows, so that reload() can disable the whole content with one
    // call while an answer is being sent.
    m_stack = new QWidget(this);
    outer->addWidget(m_stack);
    auto *column = new QVBoxLayout(m_stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    m_title = bodyLabel(Qt::AlignHCenter, m_stack);
    m_title->setText(stringWithFormat(localized("idle_minutes_title"), {QString::number(m_state->idleMinutes())}));
    column->addWidget(m_title);
    column->addWidget(makeSection());
    column->addWidget(makeActions());

    m_loader = hv::loader(m_stack, false);
    themeHandler(this);
    controlTheme::follow(this);
    // Nothing has been announced yet, so the first reload() is called by hand. It creates the task
    // picker if the entry already has a project, fills the pills, and hides the task row or the
    // pills when there is nothing to show in them.
    connect(m_state, &IdleTimeState::changed, this, &IdleTimeView::reload);
    reload();
}

IdleTimeView::~IdleTimeView() = default;

// Always the prompt's width, and as high as the content laid out at it.
QSize IdleTimeView::sizeHint() const {
    // The name width is the class constant here, not QWidget::width(), so the answer does not
    // depend on the widget's present size. The layout takes its side margins off first: 382 less
    // 20 on each side leaves 342 for the wrapped labels.
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height();
    return {width, height};
}

// Equal to the hint, so that a surrounding layout does not squeeze the prompt below the height of
// its content.
QSize IdleTimeView::minimumSizeHint() const {
    return sizeHint();
}

// Defined here because QPointer can convert to TaskDropdownView only where that type is complete,
// and the header merely declares it.
TaskDropdownView *IdleTimeView::taskPicker() const {
    return m_taskPicker;
}

QWidget *IdleTimeView::makeSection() {
    auto *section = new GroupBoxSection(Qt::AlignHCenter, m_stack);
    // The row titles keep this guarded copy and read the labels when asked, so after the session
    // has ended they give an empty string instead of reaching a deleted provider.
    const QPointer<DataProvider> provider = m_provider;
    const IdleTimeState::Corrections &corrections = m_state->corrections();

    m_descriptionField = new HourvaneBaseTextField();
    m_descriptionField->setPlaceholderText(placeholder(TimeTrackerRunningMode::timer));
    // The field has no label beside it, and a reader does not take its placeholder for its name.
    m_descriptionField->setAccessibleName(localized("Description"));
    m_descriptionField->setText(corrections.description);
    m_descriptionField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // textEdited is sent for the user's typing only; with textChanged, the setText() in reload()
    // would come back to the state as an edit.
    connect(m_descriptionField, &QLineEdit::textEdited, m_state, &IdleTimeState::setDescription);
    section->addChild(m_descriptionField);

    m_projectPicker =
        new ProjectDropdownView(m_provider, stringWithFormat(localized("No {project}"), {m_provider->projectLabel()}),
                                corrections.project, {}, {});
    connect(m_projectPicker, &ProjectDropdownView::selectedChanged, m_state, &IdleTimeState::setProject);
    m_projectRow = new GroupBoxRow(pickerRowLayout, GroupBoxRow::Title{[provider] {
                                       return provider ? capitalizedWords(provider->projectLabel()) : QString();
                                   }},
                                   std::nullopt, false, m_projectPicker);
    section->addChild(m_projectRow);

    // A lasting container for a picker that comes and goes: makeTaskPicker() swaps the picker
    // inside it and the row itself stays.
    auto *taskHolder = new QWidget();
    m_taskSlot = new QVBoxLayout(taskHolder);
    m_taskSlot->setContentsMargins(0, 0, 0, 0);
    // The task word stands as the workspace writes it, unlike the project word above.
    m_taskRow = new GroupBoxRow(pickerRowLayout,
                                GroupBoxRow::Title{[provider] { return provider ? provider->taskLabel() : QString(); }},
                                std::nullopt, false, taskHolder);
    section->addChild(m_taskRow);

    // This label alone is shown as written.
    m_tagPicker = new TagDropdownView(m_provider, QStringLiteral("No tag"), corrections.tags, {}, {});
    connect(m_tagPicker, &TagDropdownView::selectedChanged, m_state, &IdleTimeState::setTags);
    m_tagRow = new GroupBoxRow(pickerRowLayout, GroupBoxRow::Title::key(QStringLiteral("Tag")), std::nullopt, false,
                               m_tagPicker);
    section->addChild(m_tagRow);

    // Starts empty; the reload() at the end of the constructor puts in the entry's tags.
    m_pills = new PillScrollView(
        QList<Tag>(), false, [](const Tag &tag) { return tag.name; },
        [this](const Tag &tag) { m_state->removeTag(tag); });
    section->addChild(m_pills);
    return section;
}

QWidget *IdleTimeView::makeActions() {
    auto *stack = new QWidget(m_stack);
    auto *column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_question = bodyLabel(Qt::AlignLeft, stack);
    m_question->setText(
        stringWithFormat(localized("idle_minutes_question"), {QString::number(m_state->idleMinutes())}));
    column->addWidget(m_question);
    m_discard = new ActionButton(localized("Discard idle time"), stack);
    m_discardAndContinue = new ActionButton(localized("Discard idle and continue"), stack);
    m_keep = new ActionButton(localized("Keep idle time"), stack);
    m_add = new ActionButton(localized("Add idle time as new time entry"), stack);
    // clicked carries a bool of its own, the checked state, which a direct connection would
    // deliver as shouldStop. The lambdas drop it and pass true to stop, false to continue.
    connect(m_discard, &QPushButton::clicked, m_state, [this] { m_state->discardIdleTime(true); });
    connect(m_discardAndContinue, &QPushButton::clicked, m_state, [this] { m_state->discardIdleTime(false); });
    connect(m_keep, &QPushButton::clicked, m_state, &IdleTimeState::keepIdleTime);
    connect(m_add, &QPushButton::clicked, m_state, &IdleTimeState::addIdleTimeAsNewEntry);
    for (QPushButton *button : {m_discard, m_discardAndContinue, m_keep, m_add}) {
        column->addWidget(button);
    }
    return stack;
}

// A task picker serves one project: another project gets a picker of its own.
void IdleTimeView::makeTaskPicker() {
    const std::optional<Project> &project = m_state->corrections().project;
    // Deleted at once, not later, because the QPointer has to be null for the test below. Going
    // from project A to B deletes the picker here and makes a new one further down; going to no
    // project deletes it and returns; the same project keeps it.
    if (m_taskPicker && (!project || m_taskPicker->project().id != project->id)) {
        delete m_taskPicker.data();
    }
    if (!project || m_taskPicker || !m_provider) {
        return;
    }
    m_taskPicker = new TaskDropdownView(m_provider, stringWithFormat(localized("No {task}"), {m_provider->taskLabel()}),
                                        m_state->corrections().task, *project, {}, {}, m_taskRow->content());
    m_taskSlot->addWidget(m_taskPicker);
    // Connected anew for each picker, as the former connection went with the deleted one.
    connect(m_taskPicker, &TaskDropdownView::selectedChanged, m_state, &IdleTimeState::setTask);
}

void IdleTimeView::reload() {
    // The settings and labels come from the provider, so once it is gone the controls stay as they
    // were last drawn.
    if (!m_provider) {
        return;
    }
    const Workspace::Settings &settings = m_provider->workspace().settings;
    const IdleTimeState::Corrections &corrections = m_state->corrections();
    // Typing comes back through here with equal text. Setting it again would move the cursor to
    // the end, so a letter typed into the middle of a word would throw the user out of place.
    if (m_descriptionField->text() != corrections.description) {
        m_descriptionField->setText(corrections.description);
    }
    if (selectedId(m_projectPicker->selected()) != selectedId(corrections.project)) {
        m_projectPicker->setSelected(corrections.project);
    }
    // Has to come before the task is compared, so that the comparison meets the current project's
    // picker. A new picker already holds the current task; without a project there is none, hence
    // the test that follows.
    makeTaskPicker();
    if (m_taskPicker && selectedId(m_taskPicker->selected()) != selectedId(corrections.task)) {
        m_taskPicker->setSelected(corrections.task);
    }
    m_taskRow->setVisible(corrections.project.has_value());
    if (selectedIds(m_tagPicker->selected()) != selectedIds(corrections.tags)) {
        m_tagPicker->setSelected(corrections.tags);
    }
    m_pills->setItems(
        corrections.tags, false, [](const Tag &tag) { return tag.name; },
        [this](const Tag &tag) { m_state->removeTag(tag); });
    m_pills->setVisible(!corrections.tags.isEmpty());
    // The task picker and the pills' buttons are made anew as the choices change: Tab keeps to the prompt's order.
    chainTabOrder({m_descriptionField, m_projectPicker, m_taskPicker.data(), m_tagPicker, m_pills, m_discard,
                   m_discardAndContinue, m_keep, m_add});
    m_projectRow->setRequired(settings.forceProjects);
    m_taskRow->setRequired(settings.forceTasks);
    m_tagRow->setRequired(settings.forceTags);

    const bool disabled = m_state->isActionDisabled();
    // A reader hears why a button is out of reach while a required field is empty.
    const bool missing = !m_state->isLoading() && disabled;
    for (QPushButton *button : {m_discard, m_discardAndContinue, m_add}) {
        button->setEnabled(!disabled);
        // Written at every refresh, with an empty string when no field is missing, so an earlier
        // explanation does not linger.
        button->setAccessibleDescription(
            missing ? localized("Some fields are required, please enter them before saving") : QString());
    }
    m_keep->setEnabled(!m_state->isLoading());
    // Disabling the stack disables its children too. Enabling it again leaves a button disabled if
    // the loop above disabled it by itself.
    m_stack->setEnabled(!m_state->isLoading());
    m_loader->setLoading(m_state->isLoading());
}

} // namespace hv
