#include "Scenes/IdleTime/IdleTimeView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "Networking/ReachabilityManager.h"
#include "Networking/Updatable.h"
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
#include "Services/IdleTimeManager.h"
#include "Services/RunningTimeEntryManager.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace hv {

namespace {

const GroupBoxRow::Horizontal pickerRowLayout{16, 64};

// The prompt's answers: a blue face with rounded corners across the whole column, its title in white.
class ActionButton final : public QPushButton {
public:
    static constexpr int height = 28;

    ActionButton(const QString &title, QWidget *parent) : QPushButton(title, parent) {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(controlTheme::systemFont(13));
        setCursor(Qt::PointingHandCursor);
        setAutoDefault(false);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? (isDown() ? 0.8 : 1.0) : 0.5);
        QPainterPath face;
        face.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(face, controlTheme::controlAccent());
        if (hasFocus()) {
            painter.setPen(QPen(controlTheme::controlAccent().lighter(140), 2));
            painter.drawPath(face);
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
    label->setWordWrap(true);
    label->setAlignment(alignment);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    return label;
}

template <typename T> std::optional<QString> idOf(const std::optional<T> &record) {
    return record ? std::optional(record->id) : std::nullopt;
}

QStringList idsOf(const QList<Tag> &tags) {
    QStringList ids;
    for (const Tag &tag : tags) {
        ids.append(tag.id);
    }
    return ids;
}

} // namespace

IdleTimeView::IdleTimeView(DataProvider &provider, TimeEntry timeEntry, QDateTime idleStartDate, double idleDuration,
                           std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent), m_provider(&provider), m_timeEntry(std::move(timeEntry)),
      m_idleStartDate(std::move(idleStartDate)), m_idleDuration(idleDuration),
      m_onDismiss(std::move(onDismiss)), m_corrections{m_timeEntry.description.value_or(QString()), m_timeEntry.project,
                                                       m_timeEntry.task, m_timeEntry.tags} {
    setFixedWidth(width);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 24, 20, 24);
    m_stack = new QWidget(this);
    outer->addWidget(m_stack);
    auto *column = new QVBoxLayout(m_stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    m_title = bodyLabel(Qt::AlignHCenter, m_stack);
    m_title->setText(stringWithFormat(localized("idle_minutes_title"), {QString::number(idleMinutes())}));
    column->addWidget(m_title);
    column->addWidget(makeSection());
    column->addWidget(makeActions());

    m_loader = hv::loader(m_stack, false);
    themeHandler(this);
    controlTheme::follow(this);
    connect(&provider, &DataProvider::workspaceChanged, this, &IdleTimeView::reload);
    reload();
}

IdleTimeView::~IdleTimeView() = default;

// Always the prompt's width, and as high as the content laid out at it.
QSize IdleTimeView::sizeHint() const {
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height();
    return {width, height};
}

QSize IdleTimeView::minimumSizeHint() const {
    return sizeHint();
}

TaskDropdownView *IdleTimeView::taskPicker() const {
    return m_taskPicker;
}

QWidget *IdleTimeView::makeSection() {
    auto *section = new GroupBoxSection(Qt::AlignHCenter, m_stack);
    const QPointer<DataProvider> provider = m_provider;

    m_descriptionField = new HourvaneBaseTextField();
    m_descriptionField->setPlaceholderText(placeholder(TimeTrackerRunningMode::timer));
    m_descriptionField->setText(m_corrections.description);
    m_descriptionField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_descriptionField, &QLineEdit::textEdited, this, &IdleTimeView::setDescription);
    section->addChild(m_descriptionField);

    m_projectPicker =
        new ProjectDropdownView(m_provider, stringWithFormat(localized("No {project}"), {m_provider->projectLabel()}),
                                m_corrections.project, {}, {});
    connect(m_projectPicker, &ProjectDropdownView::selectedChanged, this, &IdleTimeView::setProject);
    m_projectRow = new GroupBoxRow(pickerRowLayout, GroupBoxRow::Title{[provider] {
                                       return provider ? capitalizedWords(provider->projectLabel()) : QString();
                                   }},
                                   std::nullopt, false, m_projectPicker);
    section->addChild(m_projectRow);

    auto *taskHolder = new QWidget();
    m_taskSlot = new QVBoxLayout(taskHolder);
    m_taskSlot->setContentsMargins(0, 0, 0, 0);
    // The task word stands as the workspace writes it, unlike the project word above.
    m_taskRow = new GroupBoxRow(pickerRowLayout,
                                GroupBoxRow::Title{[provider] { return provider ? provider->taskLabel() : QString(); }},
                                std::nullopt, false, taskHolder);
    section->addChild(m_taskRow);

    // This label alone is shown as written.
    m_tagPicker = new TagDropdownView(m_provider, QStringLiteral("No tag"), m_corrections.tags, {}, {});
    connect(m_tagPicker, &TagDropdownView::selectedChanged, this, &IdleTimeView::setTags);
    m_tagRow = new GroupBoxRow(pickerRowLayout, GroupBoxRow::Title::key(QStringLiteral("Tag")), std::nullopt, false,
                               m_tagPicker);
    section->addChild(m_tagRow);

    m_pills = new PillScrollView(
        QList<Tag>(), false, [](const Tag &tag) { return tag.name; }, [this](const Tag &tag) { removeTag(tag); });
    section->addChild(m_pills);
    return section;
}

QWidget *IdleTimeView::makeActions() {
    auto *stack = new QWidget(m_stack);
    auto *column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_question = bodyLabel(Qt::AlignLeft, stack);
    m_question->setText(stringWithFormat(localized("idle_minutes_question"), {QString::number(idleMinutes())}));
    column->addWidget(m_question);
    m_discard = new ActionButton(localized("Discard idle time"), stack);
    m_discardAndContinue = new ActionButton(localized("Discard idle and continue"), stack);
    m_keep = new ActionButton(localized("Keep idle time"), stack);
    m_add = new ActionButton(localized("Add idle time as new time entry"), stack);
    connect(m_discard, &QPushButton::clicked, this, [this] { discardIdleTime(true); });
    connect(m_discardAndContinue, &QPushButton::clicked, this, [this] { discardIdleTime(false); });
    connect(m_keep, &QPushButton::clicked, this, &IdleTimeView::keepIdleTime);
    connect(m_add, &QPushButton::clicked, this, &IdleTimeView::addIdleTimeAsNewEntry);
    for (QPushButton *button : {m_discard, m_discardAndContinue, m_keep, m_add}) {
        column->addWidget(button);
    }
    return stack;
}

// A task picker serves one project: another project gets a picker of its own.
void IdleTimeView::makeTaskPicker() {
    const std::optional<Project> &project = m_corrections.project;
    if (m_taskPicker && (!project || m_taskPicker->project().id != project->id)) {
        delete m_taskPicker.data();
    }
    if (!project || m_taskPicker || !m_provider) {
        return;
    }
    m_taskPicker = new TaskDropdownView(m_provider, stringWithFormat(localized("No {task}"), {m_provider->taskLabel()}),
                                        m_corrections.task, *project, {}, {}, m_taskRow->content());
    m_taskSlot->addWidget(m_taskPicker);
    connect(m_taskPicker, &TaskDropdownView::selectedChanged, this, &IdleTimeView::setTask);
}

void IdleTimeView::reload() {
    if (!m_provider) {
        return;
    }
    const Workspace::Settings &settings = m_provider->workspace().settings;
    if (m_descriptionField->text() != m_corrections.description) {
        m_descriptionField->setText(m_corrections.description);
    }
    if (idOf(m_projectPicker->selected()) != idOf(m_corrections.project)) {
        m_projectPicker->setSelected(m_corrections.project);
    }
    makeTaskPicker();
    if (m_taskPicker && idOf(m_taskPicker->selected()) != idOf(m_corrections.task)) {
        m_taskPicker->setSelected(m_corrections.task);
    }
    m_taskRow->setVisible(m_corrections.project.has_value());
    if (idsOf(m_tagPicker->selected()) != idsOf(m_corrections.tags)) {
        m_tagPicker->setSelected(m_corrections.tags);
    }
    m_pills->setItems(
        m_corrections.tags, false, [](const Tag &tag) { return tag.name; }, [this](const Tag &tag) { removeTag(tag); });
    m_pills->setVisible(!m_corrections.tags.isEmpty());
    m_projectRow->setRequired(settings.forceProjects);
    m_taskRow->setRequired(settings.forceTasks);
    m_tagRow->setRequired(settings.forceTags);

    const bool disabled = isActionDisabled();
    for (QPushButton *button : {m_discard, m_discardAndContinue, m_add}) {
        button->setEnabled(!disabled);
    }
    m_keep->setEnabled(!m_isLoading);
    m_stack->setEnabled(!m_isLoading);
    m_loader->setLoading(m_isLoading);
    emit changed();
}

// MARK: - State

int IdleTimeView::idleMinutes() const {
    return int(std::trunc(m_idleDuration / 60.0));
}

bool IdleTimeView::areRequiredFieldsFilled(const std::optional<Workspace::Settings> &settings) const {
    if (!settings) {
        return true;
    }
    if (settings->forceDescription && m_corrections.description.isEmpty()) {
        return false;
    }
    if (settings->forceProjects && !m_corrections.project) {
        return false;
    }
    if (settings->forceTasks && !m_corrections.task) {
        return false;
    }
    return !(settings->forceTags && m_corrections.tags.isEmpty());
}

bool IdleTimeView::isActionDisabled() const {
    return m_isLoading || !m_provider || !areRequiredFieldsFilled(m_provider->workspace().settings);
}

void IdleTimeView::setDescription(const QString &description) {
    m_corrections.description = description;
    reload();
}

void IdleTimeView::setProject(const std::optional<Project> &project) {
    m_corrections.project = project;
    m_corrections.task.reset();
    reload();
}

void IdleTimeView::setTask(const std::optional<Project::Task> &task) {
    m_corrections.task = task;
    reload();
}

void IdleTimeView::setTags(const QList<Tag> &tags) {
    m_corrections.tags = tags;
    reload();
}

void IdleTimeView::removeTag(const Tag &tag) {
    m_corrections.tags.removeIf([&tag](const Tag &chosen) { return chosen.id == tag.id; });
    reload();
}

// MARK: - The entries

TimeEntry IdleTimeView::applyingCorrections(const TimeEntry &entry) const {
    return updating(entry, [this](TimeEntry &corrected) {
        corrected.description = m_corrections.description;
        corrected.project = m_corrections.project;
        corrected.projectId = idOf(m_corrections.project);
        corrected.task = m_corrections.task;
        corrected.taskId = idOf(m_corrections.task);
        corrected.tags = m_corrections.tags;
        corrected.tagIds = idsOf(m_corrections.tags);
    });
}

TimeEntry IdleTimeView::stoppedEntry() const {
    return applyingCorrections(updating(m_timeEntry, &TimeEntry::end, std::optional(m_idleStartDate)));
}

TimeEntry IdleTimeView::correctedEntry() const {
    return applyingCorrections(m_timeEntry);
}

TimeEntry IdleTimeView::idleEntry(const TimeEntry &stopped) {
    const QDateTime now = Clock::now();
    return updating(stopped, [&](TimeEntry &idle) {
        idle.id = generateOfflineId();
        idle.description = localized("Inactive time");
        idle.start = stopped.end.value_or(now);
        idle.end = now;
    });
}

bool IdleTimeView::hasChanges() const {
    return m_corrections.description != m_timeEntry.description.value_or(QString()) ||
           idOf(m_corrections.project) != idOf(m_timeEntry.project) ||
           idsOf(m_corrections.tags) != m_timeEntry.tagIds || idOf(m_corrections.task) != m_timeEntry.taskId;
}

// MARK: - The answers

IdleTimeView::Context IdleTimeView::context() {
    return Context{this, m_provider, m_onDismiss};
}

void IdleTimeView::setLoading(const Context &context, bool isLoading) {
    if (context.view) {
        context.view->m_isLoading = isLoading;
        context.view->reload();
    }
}

void IdleTimeView::report(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HourvaneError &error) {
        AlertService::shared().show(error);
    } catch (...) {
        // Only the service's errors have a message for the user.
    }
}

bool IdleTimeView::isGone(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HourvaneError &error) {
        return error.isServerError(HourvaneError::Server::notFound);
    } catch (...) {
        return false;
    }
}

// After an answer the service holds what matters; the synchronisation only brings the rest, and a failed one is
// left to the next. False when the session ended meanwhile.
QCoro::Task<bool> IdleTimeView::synchronizeQuietly(Context context) {
    try {
        QCoro::Task<> synchronizing = context.provider->synchronize();
        co_await std::move(synchronizing);
    } catch (...) {
    }
    co_return !context.provider.isNull();
}

// The service no longer knows the entry: it was stopped and deleted elsewhere before the change feed told us.
// Nothing is left to answer; the session lets go of the entry and learns the rest from the service.
QCoro::Task<> IdleTimeView::forgetGoneEntry(Context context, QString entryId) {
    RunningTimeEntryManager &running = runningTimeEntryManager(*context.provider);
    if (running.entry() && running.entry()->id == entryId) {
        running.clearRunning();
    }
    QCoro::Task<bool> synchronizing = synchronizeQuietly(context);
    const bool sessionLives = co_await std::move(synchronizing);
    if (!sessionLives) {
        co_return;
    }
    if (context.onDismiss) {
        context.onDismiss();
    }
    setLoading(context, false);
}

// An entry the service no longer knows closes the prompt quietly; any other refusal is said and the prompt stays.
QCoro::Task<> IdleTimeView::answerFailed(Context context, std::exception_ptr failure, QString entryId) {
    if (isGone(failure)) {
        QCoro::Task<> forgetting = forgetGoneEntry(context, entryId);
        co_await std::move(forgetting);
        co_return;
    }
    report(failure);
    setLoading(context, false);
}

void IdleTimeView::discardIdleTime(bool shouldStop) {
    if (isActionDisabled()) {
        return;
    }
    launch(
        [context = context(), stopped = stoppedEntry(), shouldStop] { return discard(context, stopped, shouldStop); },
        m_provider.data());
}

void IdleTimeView::keepIdleTime() {
    if (m_isLoading || !m_provider) {
        return;
    }
    if (!hasChanges()) {
        idleTimeManager(*m_provider).startMonitoring();
        if (m_onDismiss) {
            m_onDismiss();
        }
        return;
    }
    // The failure's log line names this answer.
    const std::source_location here = std::source_location::current();
    launch([context = context(), corrected = correctedEntry(), here] { return keep(context, corrected, here); },
           m_provider.data());
}

void IdleTimeView::addIdleTimeAsNewEntry() {
    if (isActionDisabled()) {
        return;
    }
    launch([context = context(), stopped = stoppedEntry()] { return add(context, stopped); }, m_provider.data());
}

// The running state changes only once the service has taken the end of the entry: a refused update leaves the
// entry running here as it still runs there. False when it was refused (and said so) or the session ended.
QCoro::Task<bool> IdleTimeView::endStopped(Context context, TimeEntry stopped) {
    setLoading(context, true);
    std::exception_ptr failure;
    try {
        QCoro::Task<TimeEntry> update = context.provider->updateTimeEntry(stopped);
        co_await std::move(update);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!context.provider) {
        co_return false;
    }
    if (failure) {
        QCoro::Task<> failing = answerFailed(context, failure, stopped.id);
        co_await std::move(failing);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> IdleTimeView::discard(Context context, TimeEntry stopped, bool shouldStop) {
    QCoro::Task<bool> ending = endStopped(context, stopped);
    if (!co_await std::move(ending)) {
        co_return;
    }
    RunningTimeEntryManager &running = runningTimeEntryManager(*context.provider);
    running.resetPomodoro();
    running.clearRunning();
    QCoro::Task<bool> synchronizing = synchronizeQuietly(context);
    const bool sessionLives = co_await std::move(synchronizing);
    if (!sessionLives) {
        co_return;
    }
    if (context.onDismiss) {
        context.onDismiss();
    }
    if (!shouldStop) {
        const TimeEntry continued = context.provider->makeTimeEntry({
            .type = stopped.type,
            .start = Clock::now(),
            .description = stopped.description.value_or(QString()),
            .billable = stopped.billable,
            .project = stopped.project,
            .task = stopped.task,
            .tags = stopped.tags,
            .customFields = stopped.customFields,
        });
        std::exception_ptr failure;
        try {
            QCoro::Task<TimeEntry> starting = runningTimeEntryManager(*context.provider).start(continued);
            co_await std::move(starting);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!context.provider) {
            co_return;
        }
        if (failure) {
            report(failure);
        }
    }
    setLoading(context, false);
}

QCoro::Task<> IdleTimeView::keep(Context context, TimeEntry corrected, std::source_location location) {
    setLoading(context, true);
    std::exception_ptr failure;
    std::optional<TimeEntry> updated;
    try {
        QCoro::Task<TimeEntry> update = context.provider->updateTimeEntry(corrected);
        updated = co_await std::move(update);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!context.provider) {
        co_return;
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const HourvaneError &) {
            Logger::log(QStringLiteral("Error: Updating entry failed"), Logger::Level::error, location);
        } catch (...) {
        }
        QCoro::Task<> failing = answerFailed(context, failure, corrected.id);
        co_await std::move(failing);
        co_return;
    }
    // The held entry takes what the service accepted, so a later stop does not send the old details back.
    RunningTimeEntryManager &running = runningTimeEntryManager(*context.provider);
    if (running.entry() && running.entry()->id == corrected.id) {
        running.setRunning(updated->completingRelations(corrected));
    }
    QCoro::Task<bool> synchronizing = synchronizeQuietly(context);
    const bool sessionLives = co_await std::move(synchronizing);
    if (!sessionLives) {
        co_return;
    }
    idleTimeManager(*context.provider).startMonitoring();
    if (context.onDismiss) {
        context.onDismiss();
    }
    setLoading(context, false);
}

QCoro::Task<> IdleTimeView::add(Context context, TimeEntry stopped) {
    QCoro::Task<bool> ending = endStopped(context, stopped);
    if (!co_await std::move(ending)) {
        co_return;
    }
    std::exception_ptr failure;
    RunningTimeEntryManager &running = runningTimeEntryManager(*context.provider);
    running.clearRunning();
    running.resetPomodoro();
    try {
        QCoro::Task<TimeEntry> starting = running.start(idleEntry(stopped));
        co_await std::move(starting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!context.provider) {
        co_return;
    }
    if (failure) {
        report(failure);
        setLoading(context, false);
        co_return;
    }
    if (context.provider->reachability().isReachable()) {
        QCoro::Task<bool> synchronizing = synchronizeQuietly(context);
        const bool sessionLives = co_await std::move(synchronizing);
        if (!sessionLives) {
            co_return;
        }
        // Starting the idle entry made the finished entry the held one; a synchronisation that failed, or that
        // found the entry in the store, leaves it there, and nothing may look as running that has ended.
        RunningTimeEntryManager &after = runningTimeEntryManager(*context.provider);
        if (after.entry() && !after.entry()->isRunning()) {
            after.clearRunning();
        }
    } else {
        runningTimeEntryManager(*context.provider).clearRunning();
        NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
    }
    if (context.onDismiss) {
        context.onDismiss();
    }
    setLoading(context, false);
}

} // namespace hv
