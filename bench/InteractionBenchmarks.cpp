// What a user waits for on the main screen of a large workspace: 5,000 projects with clients, 20,000 tasks,
// 1,000 tags and 10,000 entries, the entries stored and served. The stand-in service answers in this process on
// 127.0.0.1, so every figure that asks it includes its answer; the screens run on the offscreen platform.
//
// Each figure runs from the user's action to the paint that shows its outcome: a paint of the widget that
// shows it, made while the outcome is there. The store of the session is made once, in a folder beside this
// program named after the day its entries end on, and copied for every run.

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertPresenter.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Constants.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Models/AuthInfo.h"
#include "Networking/NetworkManager.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ReachabilityManager.h"
#include "Platform/IdleTime.h"
#include "Platform/InputActivityMonitor.h"
#include "Platform/Keychain.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/Editor/TimeEntryViewFooter.h"
#include "Scenes/Editor/TimeEntryViewState.h"
#include "Scenes/IdleTime/IdleTimeMessageWindowController.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Shell/MainScreen.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerListView.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Scenes/TimeTracker/TimeTrackerView.h"
#include "Scenes/TimeTracker/TimeTrackerViewParts.h"
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionDropdownView.h"
#include "Scenes/TimerBar/TimeTrackerRunningView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/HourvaneComboBox.h"
#include "Scenes/_Components/HourvaneDropdown.h"
#include "Services/IdleTimeManager.h"
#include "Services/RunningTimeEntryManager.h"
#include "Storage/CoreDataDBAdapter.h"
#include "stand-in/StandInModel.h"
#include "stand-in/StandInService.h"
#include "stand-in/TestKeys.h"
#include "support/FakeNetworkMonitor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using namespace hv;
using namespace hv::test;

constexpr int clientCount = 500;
constexpr int projectCount = 5'000;
constexpr int tasksPerProject = 4;
constexpr int tagCount = 1'000;
constexpr int entryCount = 10'000;
constexpr int entriesPerDay = 8;
const QString workspaceId = QStringLiteral("w1");

const QStringList projectWords{"Website", "Mobile",  "Backend",   "Audit",      "Design",    "Research",
                               "Support", "Billing", "Migration", "Onboarding", "Reporting", "Security"};
const QStringList descriptions{"Review of the release notes",
                               "Planning with the team",
                               "Customer call",
                               "Fix of the sign-in page",
                               "Weekly report",
                               "Design review",
                               "Interviews",
                               "Refactoring the exporter",
                               "Budget for next quarter",
                               "Writing the proposal"};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the event loop until the condition holds; false after the limit, which only a broken run reaches.
bool spinUntil(const std::function<bool()> &condition, int limitMs = 60'000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

void spinFor(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Notes the first paint of the target, or of a widget inside it, made while the outcome is there: what the
// user sees once that paint reaches the screen.
class PaintProbe final : public QObject {
public:
    PaintProbe(std::function<QWidget *()> target, std::function<bool()> outcome)
        : m_target(std::move(target)), m_outcome(std::move(outcome)) {
        qApp->installEventFilter(this);
    }
    ~PaintProbe() override { qApp->removeEventFilter(this); }

    bool painted() const { return m_painted; }

    // The outcomes measured stay once reached, so the probe asks for one only until it has come: the asking
    // must not weigh on the figure.
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() != QEvent::Paint || m_painted || !object->isWidgetType()) {
            return false;
        }
        QWidget *target = m_target();
        auto *widget = static_cast<QWidget *>(object);
        if (target && (widget == target || target->isAncestorOf(widget)) && (m_reached || (m_reached = m_outcome()))) {
            m_painted = true;
        }
        return false;
    }

private:
    std::function<QWidget *()> m_target;
    std::function<bool()> m_outcome;
    bool m_painted = false;
    bool m_reached = false;
};

// The time from the action to the paint of its outcome, in milliseconds; negative when it never came.
double timeToPaint(const std::function<void()> &action, const std::function<QWidget *()> &target,
                   const std::function<bool()> &outcome) {
    PaintProbe probe(target, outcome);
    const Clock::time_point start = Clock::now();
    action();
    if (!spinUntil([&] { return probe.painted(); })) {
        return -1;
    }
    return millisecondsSince(start);
}

class SilentAlerts final : public AlertPresenter {
public:
    std::optional<int> runModal(const Alert &) override { return 0; }
};

// The workspace's catalogue and history as the client keeps them, for the store; the service holds them too.
struct Seeded {
    QList<Project> projects;
    QList<TimeEntry> entries;
};

// The entry as the service keeps it.
StoredTimeEntry storedOf(const TimeEntry &entry) {
    StoredTimeEntry stored;
    stored.id = entry.id;
    stored.workspaceId = workspaceId;
    stored.userId = entry.userId;
    stored.start = entry.start;
    stored.end = entry.end;
    stored.timeZone = QStringLiteral("Europe/Berlin");
    stored.description = entry.description;
    stored.billable = entry.billable;
    stored.projectId = entry.projectId;
    stored.taskId = entry.taskId;
    stored.tagIds = entry.tagIds;
    return stored;
}

Seeded seed(StandInService &service, const QDate &lastDay) {
    StandInAccountModel &model = service.account;
    model.addUser(StandInService::userId, StandInService::userName, StandInService::userEmail);
    model.addOrganization(QStringLiteral("org-1"), QStringLiteral("Acme")).adminIds.append(StandInService::userId);
    model.addWorkspace(workspaceId, QStringLiteral("Acme Studio"), QStringLiteral("org-1"))
        .memberIds.append(StandInService::userId);
    QStringList clientIds;
    for (int i = 0; i < clientCount; ++i) {
        clientIds.append(
            model.addClient(workspaceId, QStringLiteral("Client %1").arg(i)).value(QStringLiteral("id")).toString());
    }
    Seeded made;
    QList<QList<Project::Task>> tasks;
    for (int i = 0; i < projectCount; ++i) {
        const QString name = QStringLiteral("%1 %2").arg(projectWords.at(i % projectWords.size())).arg(i);
        Project project = Project::fromJson(model.addProject(workspaceId, name, clientIds.at(i % clientCount)));
        QList<Project::Task> own;
        for (int t = 0; t < tasksPerProject; ++t) {
            own.append(Project::Task::fromJson(
                model.addTask(workspaceId, project.id, QStringLiteral("Task %1 of %2").arg(t).arg(name))));
        }
        made.projects.append(project);
        tasks.append(own);
    }
    QList<Tag> tags;
    for (int i = 0; i < tagCount; ++i) {
        tags.append(Tag::fromJson(model.addTag(workspaceId, QStringLiteral("tag %1").arg(i))));
    }
    const QTimeZone zone("Europe/Berlin");
    for (int i = 0; i < entryCount; ++i) {
        const int p = (i * 7) % projectCount;
        const QDateTime start(lastDay.addDays(-(i / entriesPerDay)), QTime(8, 0).addSecs(i % entriesPerDay * 3600),
                              zone);
        TimeEntry entry;
        entry.id = QStringLiteral("65a0f0c2e9b8d7a6f5%1").arg(i, 6, 10, QLatin1Char('0'));
        entry.userId = QString::fromLatin1(StandInService::userId);
        entry.workspaceId = workspaceId;
        entry.start = start.toUTC();
        entry.end = start.addSecs(50 * 60).toUTC();
        entry.timeZone = zone;
        entry.description = descriptions.at(i % descriptions.size());
        entry.billable = i % 3 == 0;
        entry.project = made.projects.at(p);
        entry.projectId = made.projects.at(p).id;
        entry.task = tasks.at(p).at(i % tasksPerProject);
        entry.taskId = entry.task->id;
        entry.tags = {tags.at(i % tagCount)};
        entry.tagIds = {tags.at(i % tagCount).id};
        made.entries.append(entry);
        service.model().timeEntries.entries.append(storedOf(entry));
    }
    return made;
}

void copyFolder(const QString &from, const QString &to) {
    QDir().mkpath(to);
    for (const QFileInfo &info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir()) {
            copyFolder(info.filePath(), QDir(to).filePath(info.fileName()));
        } else {
            QFile::copy(info.filePath(), QDir(to).filePath(info.fileName()));
        }
    }
}

// The signed-in session over the large workspace with the main screen shown, made once for all the figures.
class Session {
public:
    Session() {
        const QDate lastDay = QDate::currentDate().addDays(-1);
        const QString cache = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("interaction-workspace-") + lastDay.toString(Qt::ISODate));
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        const Seeded workspace = seed(service, lastDay);
        if (QDir(cache).exists(QStringLiteral("ready"))) {
            copyFolder(cache, data);
        }
        static const TestKeyPair keys = generateTestKeyPair();
        service.setSigningPublicKey(keys.publicKeyDer);
        Constants::setRequestSigningKey(keys.privateKeyBase64);
        Keychain::setInstance(&keychain);
        AlertService::shared().setPresenter(&alerts);
        defaults = std::make_unique<UserDefaults>(QDir(data).filePath(QStringLiteral("defaults.cbor")));

        NetworkSettings settings = NetworkSettings::withFrontendURL(service.frontendURL());
        settings.baseURL = service.readBaseURL();
        settings.writeEndpointURL = service.writeBaseURL();
        settings.analyticsEndpointURL = service.analyticsBaseURL();
        settings.screenshotsBackendURL = service.screenshotsBaseURL();
        settings.websocketURL = service.websocketURL();
        settings.websocketClientId = QStringLiteral("stand-in-client");
        auto client = std::make_unique<NetworkManager>(settings);
        client->setReachability(&reachability);
        auto store = std::make_unique<CoreDataDBAdapter>(QStringLiteral("bench"));
        if (!QDir(cache).exists(QStringLiteral("ready"))) {
            std::fprintf(stderr, "Making the workspace's store once, in %s\n", qPrintable(cache));
            store->add(workspace.entries);
        }
        User user;
        user.id = QString::fromLatin1(StandInService::userId);
        user.email = QString::fromLatin1(StandInService::userEmail);
        user.settings.groupSimilarEntriesDisabled = false;
        hv::Workspace chosen;
        chosen.id = workspaceId;
        chosen.organizationId = QStringLiteral("org-1");
        chosen.settings.id = QStringLiteral("settings-w1");
        chosen.settings.workspaceId = workspaceId;
        provider = std::make_shared<DataProvider>(
            AuthInfo(service.issueAccessTokenWithoutExpiry(),
                     service.issueRefreshToken(QDateTime::currentDateTimeUtc().addDays(30)), user.id),
            std::move(client), std::move(store), user, chosen, &reachability, *defaults);
        (void)runningTimeEntryManager(*provider);
        if (!QDir(cache).exists(QStringLiteral("ready"))) {
            // The store's file as it stands, for the next runs.
            provider->dbAdapter().viewContext().run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}).finish();
            QDir(cache).removeRecursively();
            copyFolder(data, cache);
            QFile ready(QDir(cache).filePath(QStringLiteral("ready")));
            ready.open(QIODevice::WriteOnly);
        }

        window = std::make_unique<QWidget>();
        controlTheme::follow(window.get());
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new TimeTrackerView(provider, mainScreenParts(), window.get());
        layout->addWidget(view);
        window->resize(440, 720);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()) || !settle()) {
            std::fprintf(stderr, "The main screen did not settle.\n");
            std::exit(1);
        }
    }

    ~Session() {
        window.reset();
        provider->endSession();
        const std::weak_ptr<DataProvider> left = provider;
        provider.reset();
        spinUntil([&] { return left.expired(); }, 10'000);
        AlertService::shared().setPresenter(nullptr);
        Keychain::setInstance(nullptr);
        Constants::resetRequestSigningKey();
    }

    // The screen's work has ended: nothing loading, the bar enabled.
    bool settle() {
        spinFor(50);
        const bool settled =
            spinUntil([&] { return !view->store().isLoading() && !view->store().timerBarStore().isDisabled(); });
        spinFor(50);
        return settled;
    }

    TimeTrackerListModel &model() const { return view->listModel(); }
    TimeTrackerListView &list() const { return *view->listView(); }
    TimeTrackerRunningView &bar() const { return *qobject_cast<TimeTrackerRunningView *>(view->timerBar()); }

    // The row of the first single entry on screen.
    int firstEntryRow() const {
        const auto &rows = model().rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if ((rows[i].kind == TimeTrackerListModel::Kind::group ||
                 rows[i].kind == TimeTrackerListModel::Kind::entry) &&
                rows[i].entry) {
                return int(i);
            }
        }
        return -1;
    }

    // A click on the row's left part, where no button lies, as a user opens the editor.
    void clickRow(int row) {
        QWidget *viewport = list().viewport();
        const QRect rect = list().visualRect(model().index(row));
        const QPoint point = rect.center() - QPoint(120, 0);
        QTest::mouseMove(viewport, rect.center());
        QTest::mouseMove(viewport, point);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    }

    TimeEntryView *editor() const {
        return view->editorPopover() ? view->editorPopover()->findChild<TimeEntryView *>() : nullptr;
    }

    bool closeEditor() {
        if (QPointer<QWidget> popover = view->editorPopover()) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && popover->isAncestorOf(focus) ? focus : popover.data(), Qt::Key_Escape);
            if (!spinUntil([&] { return !view->editorPopover(); }, 5'000) && popover) {
                popover->close();
            }
        }
        return spinUntil([&] { return !view->editorPopover(); });
    }

    StandInService service;
    // The reachability manager owns the monitor.
    FakeNetworkMonitor *monitor = new FakeNetworkMonitor();
    ReachabilityManager reachability{std::unique_ptr<NetworkMonitor>(monitor)};
    MemoryKeychain keychain;
    SilentAlerts alerts;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<DataProvider> provider;
    std::unique_ptr<QWidget> window;
    TimeTrackerView *view = nullptr;
};

Session *session = nullptr;

// The figure of each iteration, and the slowest of them as a counter.
class Figures {
public:
    explicit Figures(benchmark::State &state) : m_state(state) {}
    ~Figures() { m_state.counters["slowest_ms"] = m_slowest; }

    void add(double ms) {
        if (ms < 0) {
            m_state.SkipWithError("the outcome was never painted");
            return;
        }
        m_slowest = std::max(m_slowest, ms);
        m_state.SetIterationTime(ms / 1000);
    }

private:
    benchmark::State &m_state;
    double m_slowest = 0;
};

// A keystroke in the description field while its suggestions are shown, to the field painted with it.
void descriptionKeystroke(benchmark::State &state) {
    TimeTrackerRunningDescriptionDropdownView *description = session->bar().descriptionField();
    HourvaneBaseTextField *field = description->field();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Rev"));
    if (!spinUntil([&] { return description->dropdown()->isShown(); }, 30'000)) {
        state.SkipWithError("no suggestions were shown");
        return;
    }
    Figures figures(state);
    bool add = true;
    for (auto _ : state) {
        const QString expected = add ? QStringLiteral("Revi") : QStringLiteral("Rev");
        figures.add(timeToPaint([&] { QTest::keyClick(field, add ? Qt::Key_I : Qt::Key_Backspace); },
                                [&] { return field; }, [&] { return field->text() == expected; }));
        add = !add;
        if (!description->dropdown()->isShown()) {
            state.SkipWithError("the suggestions closed");
        }
    }
    QTest::keyClick(field, Qt::Key_Escape);
    field->clear();
    session->settle();
}

// The project picker over the workspace's 5,000 projects: a keystroke to the field painted, and the search the
// typing pause starts to the filtered list painted.
class PickerWindow {
public:
    PickerWindow() {
        window = std::make_unique<QWidget>();
        controlTheme::follow(window.get());
        auto *layout = new QVBoxLayout(window.get());
        picker = new ProjectDropdownView(session->provider.get(), QStringLiteral("No project"), std::nullopt, nullptr,
                                         [](HourvaneDropdown::AddProposal) {});
        layout->addWidget(picker);
        layout->addStretch(1);
        window->resize(360, 300);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
    }
    HourvaneComboBox *box() const { return picker->comboBox(); }
    bool showsOnly(const QString &query) const {
        const auto &records = picker->coordinator()->records();
        return picker->coordinator()->isFiltering() && !records.isEmpty() &&
               std::all_of(records.cbegin(), records.cend(), [&](const Project &project) {
                   return project.name.value_or(QString()).contains(query, Qt::CaseInsensitive);
               });
    }

    std::unique_ptr<QWidget> window;
    ProjectDropdownView *picker = nullptr;
};

void pickerKeystroke(benchmark::State &state) {
    PickerWindow picker;
    HourvaneComboBox *box = picker.box();
    box->field()->setFocus();
    QTest::keyClicks(box->field(), QStringLiteral("Web"));
    if (!spinUntil([&] { return box->dropdown()->isShown() && picker.showsOnly(QStringLiteral("Web")); })) {
        state.SkipWithError("the picker showed no search");
        return;
    }
    Figures figures(state);
    bool add = true;
    for (auto _ : state) {
        const QString expected = add ? QStringLiteral("Webs") : QStringLiteral("Web");
        figures.add(timeToPaint([&] { QTest::keyClick(box->field(), add ? Qt::Key_S : Qt::Key_Backspace); },
                                [&] { return box->field(); }, [&] { return box->field()->text() == expected; }));
        add = !add;
    }
}

void pickerSearch(benchmark::State &state) {
    PickerWindow picker;
    HourvaneComboBox *box = picker.box();
    box->field()->setFocus();
    QTest::keyClicks(box->field(), QStringLiteral("Web"));
    if (!spinUntil([&] { return box->dropdown()->isShown() && picker.showsOnly(QStringLiteral("Web")); })) {
        state.SkipWithError("the picker showed no search");
        return;
    }
    const QStringList queries{"Website 12", "Mobile 49", "Backend 2", "Audit 3", "Design 16", "Research 41"};
    Figures figures(state);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString &query = queries.at(i++ % queries.size());
        box->field()->selectAll();
        QTest::keyClicks(box->field(), query);
        // The pause after typing, which starts the search, is no part of the figure.
        spinFor(int(HourvaneDropdown::searchDebounceInterval * 1000) - 50);
        state.ResumeTiming();
        figures.add(timeToPaint([&] { box->delegate()->comboBoxDidRequestSearch(box); },
                                [&] { return box->dropdown()->popover(); }, [&] { return picker.showsOnly(query); }));
        state.PauseTiming();
        // The pause's own search, of the same text, ends before the next.
        spinFor(200);
        state.ResumeTiming();
    }
}

void editorOpen(benchmark::State &state) {
    const int row = session->firstEntryRow();
    Figures figures(state);
    for (auto _ : state) {
        figures.add(timeToPaint([&] { session->clickRow(row); }, [&] { return session->editor(); },
                                [&] { return session->editor() && session->editor()->isVisible(); }));
        state.PauseTiming();
        if (!session->closeEditor()) {
            state.SkipWithError("the editor did not close");
        }
        session->settle();
        state.ResumeTiming();
    }
}

void editorSave(benchmark::State &state) {
    const int row = session->firstEntryRow();
    Figures figures(state);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session->clickRow(row);
        if (!spinUntil([&] { return session->editor() && session->editor()->isVisible(); })) {
            state.SkipWithError("the editor did not open");
            break;
        }
        const QString id = session->model().row(row).entry->id;
        const QString renamed = QStringLiteral("Review of the release notes, take %1").arg(++i);
        TimeEntryViewState::Item item = session->editor()->state()->item();
        item.description = renamed;
        session->editor()->state()->setItem(item);
        spinFor(20);
        state.ResumeTiming();
        const auto shown = [&] {
            const auto &rows = session->model().rows();
            return !session->view->editorPopover() &&
                   std::any_of(rows.cbegin(), rows.cend(), [&](const TimeTrackerListModel::Row &candidate) {
                       return candidate.entry && candidate.entry->id == id && candidate.entry->description == renamed;
                   });
        };
        figures.add(timeToPaint([&] { session->editor()->footer()->saveButton()->click(); },
                                [&] { return session->list().viewport(); }, shown));
        state.PauseTiming();
        session->settle();
        state.ResumeTiming();
    }
}

int listedEntries() {
    int count = 0;
    for (const auto &period : session->view->store().periods()) {
        count += int(period.entries().size());
    }
    return count;
}

void loadMore(benchmark::State &state) {
    session->view->store().reloadFromFirstPage();
    session->settle();
    Figures figures(state);
    for (auto _ : state) {
        const int before = session->model().rowCount();
        figures.add(
            timeToPaint([&] { session->view->store().loadMoreAction(); }, [&] { return session->list().viewport(); },
                        [&] { return session->model().rowCount() > before && !session->view->store().isLoading(); }));
        state.PauseTiming();
        session->settle();
        state.ResumeTiming();
    }
}

// Loads pages until the list holds at least this many entries; false when a page never came.
bool loadEntries(int count) {
    while (listedEntries() < count) {
        const int before = listedEntries();
        session->view->store().loadMoreAction();
        if (!spinUntil([&] { return listedEntries() > before; }) || !session->settle()) {
            return false;
        }
    }
    return true;
}

// One page down (or up, at either end) a frame, from the top of the list as it stands.
void scrollPages(benchmark::State &state) {
    QScrollBar *bar = session->list().verticalScrollBar();
    bar->setValue(0);
    session->settle();
    Figures figures(state);
    int direction = 1;
    for (auto _ : state) {
        if (bar->value() + direction * bar->pageStep() > bar->maximum() ||
            bar->value() + direction * bar->pageStep() < bar->minimum()) {
            direction = -direction;
        }
        const int target = std::clamp(bar->value() + direction * bar->pageStep(), bar->minimum(), bar->maximum());
        figures.add(timeToPaint([&] { bar->setValue(target); }, [&] { return session->list().viewport(); },
                                [&] { return bar->value() == target; }));
    }
}

// Over a list of some twenty pages.
void scrollFrames(benchmark::State &state) {
    if (!loadEntries(1'000)) {
        state.SkipWithError("the pages did not load");
        return;
    }
    scrollPages(state);
}

// Where the ids of the pairs' second entries differ from the seeded entries'.
const QString pairIdPrefix = QStringLiteral("65a0f0c2e9b8d7a6f6");

// Some thirty pages of expanded pairs: each group expanded rebuilds the list, and a build that measured every
// expanded group on its widget would take minutes to expand more.
constexpr qsizetype pairedEntries = 150;

// The same scroll with each of the newest entries one of a pair of like entries of its day, every pair expanded:
// the rows of an expanded group are drawn apart from its header, each with the group's outline. The pairs go
// again afterwards.
void expandedScrollFrames(benchmark::State &state) {
    if (!loadEntries(int(pairedEntries))) {
        state.SkipWithError("the pages did not load");
        return;
    }
    QList<TimeEntry> pairs;
    for (const auto &period : session->view->store().periods()) {
        for (TimeEntry entry : period.entries()) {
            if (pairs.size() == pairedEntries) {
                break;
            }
            // Eight hours later the same day, after the day's own eight entries.
            entry.id.replace(0, pairIdPrefix.size(), pairIdPrefix);
            entry.start = entry.start.addSecs(8 * 3600);
            entry.end = entry.end->addSecs(8 * 3600);
            pairs.append(entry);
        }
    }
    StoredTimeEntries &served = session->service.model().timeEntries.entries;
    for (const TimeEntry &entry : pairs) {
        served.append(storedOf(entry));
    }
    session->provider->dbAdapter().add(pairs);
    const auto removePairs = [&] {
        for (const TimeEntry &entry : pairs) {
            session->provider->dbAdapter().deleteTimeEntry(entry.id);
        }
        served.removeIf([](const StoredTimeEntry &e) { return e.id.startsWith(pairIdPrefix); });
        session->view->store().reloadFromFirstPage();
        session->settle();
    };
    session->view->store().reloadFromFirstPage();
    session->settle();
    if (!loadEntries(2 * int(pairs.size()))) {
        state.SkipWithError("the pages did not load");
        removePairs();
        return;
    }
    QList<TimeTrackerViewItems::Group> groups;
    for (const TimeTrackerListModel::Row &row : session->model().rows()) {
        if (row.kind == TimeTrackerListModel::Kind::group && row.group->hasMultipleEntries()) {
            groups.append(*row.group);
        }
    }
    for (const TimeTrackerViewItems::Group &group : groups) {
        session->view->store().toggleGroupExpansion(group);
    }
    session->settle();
    std::fprintf(stderr, "expandedScrollFrames: %lld groups of several expanded, %d rows\n",
                 static_cast<long long>(groups.size()), session->model().rowCount());
    scrollPages(state);
    removePairs();
}

// The span after an input within which the idle manager counts another as the same input (0.5 s), and a margin.
constexpr qint64 sameInputWithinMs = 600;

// From the first input after the idle threshold to the prompt painted, with the session's own input monitor,
// which hears input as a drop of the idle time, asked ten times a second while the user's return is awaited.
void idlePrompt(benchmark::State &state) {
    ManualIdleTime idle;
    idle.setIdleTime(0);
    IdleTimeInputActivityMonitor input(idle);
    IdleTime::setInstance(&idle);
    InputActivityMonitor::setInstance(&input);
    IdleTimePrompt::setFactory(&IdleTimeMessageWindowController::create);
    TimeEntry running;
    running.id = QStringLiteral("65a0f0c2e9b8d7a6f5ffffff");
    running.userId = QString::fromLatin1(StandInService::userId);
    running.workspaceId = workspaceId;
    running.start = QDateTime::currentDateTimeUtc().addSecs(-3600);
    running.timeZone = QTimeZone("Europe/Berlin");
    running.description = QStringLiteral("Weekly report");
    StoredTimeEntry stored;
    stored.id = running.id;
    stored.workspaceId = workspaceId;
    stored.userId = running.userId;
    stored.start = running.start;
    stored.description = running.description;
    session->service.model().timeEntries.entries.append(stored);
    runningTimeEntryManager(*session->provider).setRunning(running);
    IdleTimeManager &manager = idleTimeManager(*session->provider);
    manager.setInterval(1);
    manager.setEnabled(true);
    session->settle();
    Figures figures(state);
    for (auto _ : state) {
        state.PauseTiming();
        idle.setIdleTime(120);
        QElapsedTimer span;
        span.start();
        if (!spinUntil([&] { return manager.shouldShowWindow(); }, 30'000)) {
            state.SkipWithError("the idle span was not seen");
            break;
        }
        // Until the span began, the idle time of 0 was heard as input every second, and the manager takes an input
        // within half a second of the last one it heard for the same input: a return that came sooner would be
        // heard only at the monitor's next asking, a second later, which no user who was away sees. So the return
        // comes at least that long into the span (with a margin for the clock's whole milliseconds), and then
        // anywhere within the second, as a user's does.
        spinFor(int(std::max<qint64>(0, sameInputWithinMs - span.elapsed())) + std::rand() % 1000);
        state.ResumeTiming();
        const auto prompt = [&]() -> QWidget * {
            auto *controller = qobject_cast<IdleTimeMessageWindowController *>(manager.windowController());
            return controller ? controller->window() : nullptr;
        };
        figures.add(
            timeToPaint([&] { idle.setIdleTime(0); }, prompt, [&] { return prompt() && prompt()->isVisible(); }));
        state.PauseTiming();
        delete manager.windowController();
        spinUntil([&] { return !manager.windowController(); });
        spinFor(1'100);
        state.ResumeTiming();
    }
    manager.setEnabled(false);
    runningTimeEntryManager(*session->provider).clearRunning();
    IdleTimePrompt::setFactory({});
    InputActivityMonitor::setInstance(nullptr);
    IdleTime::setInstance(nullptr);
    session->settle();
}

BENCHMARK(descriptionKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(pickerKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(pickerSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(editorOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(editorSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(loadMore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(scrollFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(expandedScrollFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(idlePrompt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv) {
    // A home of the benchmark's own: nothing of a real user's settings or store is read or touched.
    QTemporaryDir home;
    const QByteArray root = home.path().toLocal8Bit();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    setenv("TZ", "Europe/Berlin", 1);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hourvane-interaction-benchmarks"));
    benchmark::Initialize(&argc, argv);
    {
        Session made;
        session = &made;
        benchmark::RunSpecifiedBenchmarks();
        session = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
