/*
 * Tests the project picker and the create-project form against a test service and a local store,
 * and two keyboard and accessibility rules against all four create forms. A test first sets up the
 * model, the store, the workspace settings and the reachability, because the picker and the form
 * read them as they are built. It then drives the view through its delegate or with real key and
 * mouse events and waits for rows, requests or recorded callbacks. The two fixtures collect what
 * the callbacks deliver, so a test can check both the outcome and its order.
 */
#include "Scenes/AccessibleTreeSupport.h"
#include "Scenes/Pickers/PickersTestSupport.h"

#include "Scenes/Pickers/ClientDropdownView.h"
#include "Scenes/Pickers/ClientView.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/Pickers/ProjectColorPickerView.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/ProjectView.h"
#include "Scenes/Pickers/TagView.h"
#include "Scenes/Pickers/TaskView.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/VersionedTextField.h"

#include "ExtensionsAndHelpers/ColorHex.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QUrlQuery>

using hv::Client;
using hv::HourvaneComboBox;
using hv::HourvaneDropdown;
using hv::OfflineStatus;
using hv::Project;
using hv::ProjectDropdownView;
using hv::ProjectView;
using hv::test::checkedLabels;
using hv::test::rowLabels;
using hv::test::rowNamed;

namespace {

// Pages of the project list are requested here, with the version segment doubled exactly as the
// requests carry it.
const QString listPath = QStringLiteral("/api/v1/v1/workspaces/w1/projects");
// Serves both the favourites, asked for with favorites=true, and the search, which sends its text
// as "search".
const QString pickerPath = QStringLiteral("/api/v1/workspaces/w1/project-picker/projects");

// Records what a picker tells its owner: the add proposals and the choices. Every picker made in a
// test appends to the same two lists.
class ProjectPickerTest : public hv::test::PickerTest {
protected:
    // Adding the picker to the layout hands it to the window, which TearDown() destroys while the
    // fixture still exists, so the callbacks may capture the fixture. Without withAdd the picker
    // gets an empty function.
    ProjectDropdownView *makePicker(bool withAdd = true) {
        std::function<void(HourvaneDropdown::AddProposal)> onAdd;
        if (withAdd) {
            onAdd = [this](HourvaneDropdown::AddProposal p) { proposals.append(p); };
        }
        auto *picker =
            new ProjectDropdownView(provider.get(), QStringLiteral("No project"), std::nullopt, nullptr, onAdd);
        layout->addWidget(picker);
        QObject::connect(picker, &ProjectDropdownView::selectedChanged,
                         [this](const std::optional<Project> &project) { choices.append(project); });
        return picker;
    }

    QString addProject(const QString &name, const std::optional<QString> &clientId = std::nullopt) {
        return model.addProject(QStringLiteral("w1"), name, clientId).value("id").toString();
    }
    QString addClient(const QString &name) {
        return model.addClient(QStringLiteral("w1"), name).value("id").toString();
    }

    QList<HourvaneDropdown::AddProposal> proposals;
    // An entry without a value stands for the choice of "No project".
    QList<std::optional<Project>> choices;
};

TEST_F(ProjectPickerTest, GroupsFavouritesFirstThenNoClientThenClientsWithoutRegardToCase) {
    changeSettings([](auto &settings) { settings.projectFavorites = true; });
    const QString acme = addClient("acme");
    const QString beta = addClient("Beta");
    // A client whose name is only blanks counts as none: its project is expected under "# No
    // client" below.
    const QString blank = addClient("  ");
    const QString website = addProject("Website", acme);
    addProject("api", acme);
    addProject("Intranet", beta);
    addProject("Internal");
    addProject("Blank client", blank);
    model.favoriteProjectIds = {website};

    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    // Ten rows are the "No project" row, four group headers and five projects. Website is counted
    // once, since a favourite isn't repeated under its client.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 10; }));
    // A favourite carries its client in the label because its header doesn't name it, while rows
    // under a client header show the project alone. "acme" comes before "Beta" only because case
    // is ignored; by character code the capital B would go first.
    EXPECT_EQ(rowLabels(box), QStringList({"No project", "# Favorites", "Website - acme", "# No client", "Blank client",
                                           "Internal", "# acme", "api", "# Beta", "Intranet"}));
    EXPECT_EQ(requestsTo(pickerPath).size(), 1);
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(requestsTo(pickerPath).first().query)).queryItemValue("favorites"), "true");
    EXPECT_EQ(checkedLabels(box), QStringList({"No project"}));

    // A choice shows the project and its client, tints the circle and reloads the list with its favourites.
    box->delegate()->comboBoxDidSelect(box, rowNamed(box, "Website - acme"));
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices.last()->id, website);
    EXPECT_EQ(box->stringValue(), "Website - acme");
    EXPECT_EQ(checkedLabels(box), QStringList({"Website - acme"}));
    // The second request to this path is the reload that the choice sets off, and it asks for the
    // favourites again.
    ASSERT_TRUE(settle([&] { return requestsTo(pickerPath).size() == 2; }));

    box->delegate()->comboBoxDidSelect(box, rowNamed(box, "No project"));
    EXPECT_FALSE(choices.last().has_value());
    // Choosing "No project" empties the field and doesn't write the row's label into it.
    EXPECT_EQ(box->stringValue(), "");
}

TEST_F(ProjectPickerTest, WithoutFavouritesOrWithForcedProjectsTheListChangesAccordingly) {
    addProject("Website");
    changeSettings([](auto &settings) { settings.forceProjects = true; });
    auto *picker = makePicker();
    HourvaneComboBox *box = picker->comboBox();
    // With forced projects the "No project" row is gone, which leaves one header and one project.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 2; }));
    EXPECT_EQ(rowLabels(box), QStringList({"# No client", "Website"}));
    // With the favourites setting off, the picker must not ask for them at all.
    EXPECT_TRUE(requestsTo(pickerPath).isEmpty());
}

TEST_F(ProjectPickerTest, AFailedFavouritesLoadStillShowsThePageAndAFailedListChangesNothing) {
    changeSettings([](auto &settings) { settings.projectFavorites = true; });
    addProject("Website");
    // Only the favourites fail here. The page of the list comes from the other path and must still
    // be shown.
    service.on("GET", pickerPath, hv::test::Answer::error(500, 500, "Down"));
    auto *picker = makePicker();
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 3; }));
    EXPECT_EQ(rowLabels(box), QStringList({"No project", "# No client", "Website"}));

    service.on("GET", listPath, hv::test::Answer::error(500, 500, "Down"));
    // The first page loaded well, so this reload is the second request to the list and the first
    // one to fail.
    picker->coordinator()->loadFirstPage();
    ASSERT_TRUE(settle([&] { return requestsTo(listPath).size() == 2; }));
    // The request count rises before the answer is handled. Without waiting for the load to end,
    // the rows would be compared while nothing could have changed them yet.
    ASSERT_TRUE(loadEnds(box));
    EXPECT_EQ(rowLabels(box), QStringList({"No project", "# No client", "Website"}));
}

TEST_F(ProjectPickerTest, OnlyTheNewestSearchIsShownAndLeavingTheFieldEndsTheSearch) {
    addProject("Website");
    addProject("Webshop");
    addProject("Intranet");
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    // The "No project" row, one header and three projects.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 5; }));

    // The first search answers late; the second, started after it, wins.
    service.on("GET", pickerPath, hv::test::StandInService::Route{[this](const hv::test::RecordedRequest &request) {
                   const QString search = QUrlQuery(QString::fromLatin1(request.query)).queryItemValue("search");
                   const QJsonArray all{model.projects.at(0), model.projects.at(1)};
                   // "Web" gets both matching projects after 400 ms, every other text gets Webshop
                   // at once, so the older search is answered after the newer one.
                   return search == "Web" ? hv::test::Answer::json(all).delayed(400)
                                          : hv::test::Answer::json(QJsonArray{model.projects.at(1)});
               }});
    // The field is still empty here, so a search without text comes first and is overtaken as
    // well.
    box->delegate()->comboBoxDidRequestSearch(box);
    box->setStringValue("Web");
    box->delegate()->comboBoxDidRequestSearch(box);
    box->setStringValue("Webs");
    box->delegate()->comboBoxDidRequestSearch(box);
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"# No client", "Webshop"}); }));
    // Waits longer than the 400 ms delay, so the late answer has had its chance to overwrite the
    // newer rows.
    hv::test::spinFor(600);
    EXPECT_EQ(rowLabels(box), QStringList({"# No client", "Webshop"}));
    // The late search was sent: the two go over connections of their own, so the service may take either first.
    QStringList searched;
    for (const hv::test::RecordedRequest &request : requestsTo(pickerPath)) {
        searched << QUrlQuery(QString::fromLatin1(request.query)).queryItemValue("search");
    }
    EXPECT_TRUE(searched.contains("Web")) << searched.join(u',').toStdString();

    // Leaving the field without a choice clears the text and brings back the full list of five
    // rows.
    box->delegate()->comboBoxDidEndEditing(box);
    EXPECT_EQ(box->stringValue(), "");
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 5; }));
}

TEST_F(ProjectPickerTest, FavouritesCountTowardsTheNextPage) {
    changeSettings([](auto &settings) { settings.projectFavorites = true; });
    // The client puts the ten favourites behind the projects without one, so the first page of the
    // list doesn't reach them.
    const QString client = addClient("Zulu");
    for (int i = 0; i < 10; ++i) {
        model.favoriteProjectIds << addProject(QStringLiteral("Favourite %1").arg(i), client);
    }
    for (int i = 0; i < 40; ++i) {
        // The number is padded to two digits, giving "Project 00" to "Project 39", so the order of
        // the names is the order of the numbers.
        addProject(QStringLiteral("Project %1").arg(i, 2, 10, QChar(u'0')));
    }
    // The list's first page holds the forty projects without a client, the favourites only with page 2.
    auto *picker = makePicker();
    HourvaneComboBox *box = picker->comboBox();
    // Fifty records after a single page: forty from the list and ten from the favourites request.
    ASSERT_TRUE(settle([&] { return picker->coordinator()->records().size() == 50; }));
    box->delegate()->comboBoxDidReachEnd(box);
    ASSERT_TRUE(settle([&] { return requestsTo(listPath).size() == 2; }));
    // The ten extra records must neither repeat page 1 nor skip ahead, so the next request is for
    // page 2.
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(requestsTo(listPath).last().query)).queryItemValue("page"), "2");
}

TEST_F(ProjectPickerTest, OfflineTheStoreServesTheListTheSearchAndTheRememberedFavourites) {
    changeSettings([](auto &settings) { settings.projectFavorites = true; });
    Project website;
    website.id = "p1";
    website.workspaceId = "w1";
    website.name = "Website";
    website.color = "#E91E63";
    // A copy of the first project, so both share the workspace and the colour and neither has a
    // client.
    Project research = website;
    research.id = "p2";
    research.name = "Résearch";
    provider->dbAdapter().add(website);
    provider->dbAdapter().add(research);
    // Must come before the picker is made, as its first load would otherwise go to the service.
    setReachable(false);
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 4; }));
    type(box, "rese");
    // "rese" finds "Résearch", so the search in the store ignores both case and accents.
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"# No client", "Résearch"}); }));
    // Offline, neither the list nor the search may even attempt a request.
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(ProjectPickerTest, TheCreateRowNeedsThePermissionAndProposesTheTypedText) {
    addProject("Website");
    auto *picker = makePicker();
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 3; }));
    EXPECT_EQ(box->dropdown()->controller()->button()->text().trimmed(), "Create new project");
    // The text equals an existing project's name, so the proposal arrives with an empty text. "Web
    // site" matches none and is passed on as typed.
    box->setStringValue("Website");
    box->delegate()->comboBoxDidChooseAddProposal(box);
    box->setStringValue("Web site");
    box->delegate()->comboBoxDidChooseAddProposal(box);
    ASSERT_EQ(proposals.size(), 2);
    EXPECT_EQ(proposals.at(0).text, "");
    EXPECT_EQ(proposals.at(1).text, "Web site");

    changeSettings([](auto &settings) {
        settings.whoCanCreateProjectsAndClients = hv::Workspace::Settings::PermissionRole::admins;
    });
    // This picker gets an add callback like the first one, so only the permission can account for
    // the hidden button. isHidden() is asked because the window isn't shown, where isVisible()
    // would be false in any case.
    auto *refused = makePicker();
    EXPECT_TRUE(refused->comboBox()->dropdown()->controller()->button()->isHidden());
}

// MARK: - Create-project form

// Tab into the picker of a chosen project selects its name, as a line edit does: what is typed replaces it.
TEST_F(ProjectPickerTest, TypingOverAChosenProjectReplacesIt) {
    auto *picker = makePicker();
    // Gives Tab a place to come from, so that the picker's field receives the focus the way it
    // does for a user.
    auto *before = new QLineEdit();
    layout->insertWidget(0, before);
    Project chosen;
    chosen.id = QStringLiteral("p1");
    chosen.name = QStringLiteral("Budget review");
    picker->setSelected(chosen);
    show();
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QLineEdit *field = picker->comboBox()->field();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "Internal");
    // Had the name not been selected, the typed letters would have been added to it instead of
    // replacing it.
    EXPECT_EQ(field->text(), QStringLiteral("Internal"));
}

// Records the form's two callbacks in the order they come. Two events mean that the form has
// finished, which is what the tests wait for.
class ProjectFormTest : public hv::test::PickerTest {
protected:
    ProjectView *makeForm(const QString &name) {
        auto *form = new ProjectView(
            provider.get(), name,
            [this](const Project &project) {
                events << "save";
                saved.append(project);
            },
            [this] { events << "dismiss"; });
        layout->addWidget(form);
        return form;
    }

    QStringList events;
    QList<Project> saved;
};

TEST_F(ProjectFormTest, CreatesTheTrimmedProjectWithItsColourAndTheWorkspaceDefaults) {
    // The form takes over the workspace's defaults when it is built, so they are changed first.
    changeSettings([](auto &settings) { settings.defaultBillableProjects = true; });
    auto *form = makeForm("  Website ");
    show();
    EXPECT_TRUE(hv::colorHex::primaryHexes().contains(form->item().color));
    // Without the private project feature there is no switch, and the new project is sent as
    // public, as the request body shows further down.
    EXPECT_EQ(form->publicSwitch(), nullptr);
    EXPECT_EQ(form->nameField()->placeholderText(), "Project name");
    EXPECT_EQ(form->addButton()->text(), "Add project");

    QTest::mouseClick(form->colorButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return form->colorPopover()->isVisible(); }));
    hv::ColorSwatch *brown = form->colorPicker()->swatches().last();
    QTest::mouseClick(brown, Qt::LeftButton);
    // Checked without waiting: the choice of a swatch closes the palette within the click.
    EXPECT_FALSE(form->colorPopover()->isVisible());
    EXPECT_EQ(form->item().color, "#8D6E63");

    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return events.size() == 2; }));
    // The saved project has to reach the owner before the form asks to be taken away.
    EXPECT_EQ(events, QStringList({"save", "dismiss"}));
    const QJsonObject body = requestsTo("/write/v1/workspaces/w1/projects").first().jsonBody();
    // "  Website " is sent without its outer blanks.
    EXPECT_EQ(body.value("name").toString(), "Website");
    EXPECT_EQ(body.value("color").toString(), "#8D6E63");
    EXPECT_TRUE(body.value("billable").toBool());
    EXPECT_TRUE(body.value("isPublic").toBool());
    // An id with a colon is a local one, as the offline test below expects. This project must
    // already carry the id from the service.
    EXPECT_FALSE(saved.first().id.contains(':'));
    // The roles are refreshed after the creation.
    EXPECT_EQ(requestsTo("/api/v1/workspaces/w1/users/user-1/roles").size(), 1);
    EXPECT_TRUE(provider->project(saved.first().id).has_value());
}

// The palette by keyboard: the arrows move between the swatches without choosing (along the palette's order, going
// round, or to the other row), Return and Space choose and close it. Opened by a click, the keyboard rests on the
// chosen swatch unmarked until a key moves it; opened from the keyboard, the ring shows at once.
// Every control of the four create forms has a name for a reader, the fields whose label is their placeholder too.
TEST_F(ProjectFormTest, TheCreateFormsNameEveryControl) {
    // Done before any form exists, so that the controls are described through these interfaces.
    hv::test::installAccessibleInterfaces();
    const Project project = [] {
        Project p;
        p.id = QStringLiteral("p1");
        p.name = QStringLiteral("Website");
        return p;
    }();
    const QList<std::pair<std::string, QWidget *>> forms{
        {"project", makeForm(QStringLiteral("Website"))},
        {"client", new hv::ClientView(
                       provider.get(), QStringLiteral("Acme"), [](const Client &) {}, [] {})},
        {"task", new hv::TaskView(
                     provider.get(), QStringLiteral("Design"), project, [](const Project::Task &) {}, [] {})},
        {"tag", new hv::TagView(
                    provider.get(), QStringLiteral("urgent"), [](const hv::Tag &) {}, [] {})},
    };
    for (const auto &[name, form] : forms) {
        // makeForm() has already put the project form into the layout. Adding it again only moves
        // it, so the loop needs no special case.
        layout->addWidget(form);
    }
    show();
    for (const auto &[name, form] : forms) {
        // The faults come back as a list of texts, so a failure prints which controls are at
        // fault, along with the form's name.
        EXPECT_EQ(hv::test::accessibilityFaults(form), QStringList()) << name;
    }
}

// Escape in a create form is its Cancel: the form alone goes, the keyboard back on the picker it came from, and
// nothing around it hears the key.
TEST_F(ProjectFormTest, EscapeCancelsEachCreateFormAndGivesTheKeyboardBackToItsPicker) {
    Project project;
    project.id = QStringLiteral("p1");
    project.name = QStringLiteral("Website");
    auto *picker = new QLineEdit();
    layout->addWidget(picker);
    show();
    // Functions that build a form, not finished forms: each must be made while the picker has the
    // focus, and with the dismiss callback of its own round.
    const QList<std::pair<std::string, std::function<QWidget *(std::function<void()>)>>> forms{
        {"project",
         [&](std::function<void()> dismiss) {
             return new ProjectView(
                 provider.get(), "Website", [](const Project &) {}, std::move(dismiss));
         }},
        {"client",
         [&](std::function<void()> dismiss) {
             return new hv::ClientView(
                 provider.get(), "Acme", [](const Client &) {}, std::move(dismiss));
         }},
        {"task",
         [&](std::function<void()> dismiss) {
             return new hv::TaskView(
                 provider.get(), "Design", project, [](const Project::Task &) {}, std::move(dismiss));
         }},
        {"tag",
         [&](std::function<void()> dismiss) {
             return new hv::TagView(
                 provider.get(), "urgent", [](const hv::Tag &) {}, std::move(dismiss));
         }},
    };
    for (const auto &[name, make] : forms) {
        SCOPED_TRACE(name);
        picker->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(picker->hasFocus());
        int dismissed = 0;
        // The pointer turns null if the form is destroyed on the way, which makes the delete at
        // the end of the round harmless.
        QPointer<QWidget> form = make([&] {
            ++dismissed;
            // A disabled widget can't take the focus, so the picker has to be enabled before the
            // form can give the keyboard back to it.
            picker->setEnabled(true);
        });
        // The order matters: the form is built while the picker still has the focus, and disabling
        // the picker afterwards takes the focus away from it.
        picker->setEnabled(false);
        layout->addWidget(form);
        // The form has to take the focus by itself, since the test doesn't set it.
        ASSERT_TRUE(hv::test::spinUntil(
            [&] { return QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget()); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(dismissed, 1);
        EXPECT_TRUE(picker->hasFocus());
        // Takes the form out of the window before the next round adds its own.
        delete form;
    }
}

TEST_F(ProjectFormTest, ThePaletteAnswersTheArrowsReturnAndSpace) {
    auto *form = makeForm("Website");
    form->setColor("#5C6BC0");
    show();
    const QList<hv::ColorSwatch *> swatches = form->colorPicker()->swatches();
    // The swatch with a point of the room round it where its ring is drawn, short of its neighbours' rings.
    const auto look = [&](int at) {
        return form->colorPicker()->grab(swatches.at(at)->geometry().adjusted(-1, -1, 1, 1)).toImage();
    };
    QTest::mouseClick(form->colorButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return form->colorPopover()->isVisible(); }));
    // The palette opens with the keyboard on the chosen colour, #5C6BC0, at index 2.
    ASSERT_EQ(QApplication::focusWidget(), swatches.at(2));
    const QImage atClick = look(2);
    QTest::keyClick(swatches.at(2), Qt::Key_Right);
    // The keyboard is now on swatch 3. Swatch 2 looks just as it did while it had the focus after
    // the click, so it had no ring then.
    EXPECT_EQ(look(2), atClick) << "no ring after a click: the same without the keyboard";
    QTest::keyClick(swatches.at(3), Qt::Key_Left);
    EXPECT_NE(look(2), atClick) << "the ring once a key moved the keyboard";

    struct Move {
        int from;
        Qt::Key key;
        int to;
    };
    // Row one holds swatches 0 to 4, row two 5 to 8, each row centred.
    for (const Move &move : {Move{2, Qt::Key_Right, 3}, Move{4, Qt::Key_Right, 5}, Move{8, Qt::Key_Right, 0},
                             Move{0, Qt::Key_Left, 8}, Move{4, Qt::Key_Down, 8}, Move{1, Qt::Key_Down, 5},
                             Move{8, Qt::Key_Up, 3}, Move{0, Qt::Key_Up, 0}, Move{6, Qt::Key_Down, 6}}) {
        // Each move starts from a focus set afresh, so one wrong move doesn't carry over into the
        // next.
        swatches.at(move.from)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(swatches.at(move.from), move.key);
        EXPECT_EQ(QApplication::focusWidget(), swatches.at(move.to)) << move.from << " key " << move.key;
        EXPECT_TRUE(form->colorPopover()->isVisible()) << move.from << " key " << move.key;
    }
    EXPECT_EQ(form->item().color, "#5C6BC0") << "the arrows choose nothing";
    swatches.at(2)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(swatches.at(2), Qt::Key_Right);
    // Return chooses the swatch that the arrow has just reached, index 3, which is #1976D2, and
    // the button takes on the name of that colour.
    QTest::keyClick(swatches.at(3), Qt::Key_Return);
    EXPECT_FALSE(form->colorPopover()->isVisible());
    EXPECT_EQ(form->item().color, "#1976D2");
    EXPECT_EQ(form->colorButton()->accessibleName(), "Blue");

    form->colorButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->colorButton(), Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return form->colorPopover()->isVisible(); }));
    ASSERT_EQ(QApplication::focusWidget(), swatches.at(3)) << "the new choice";
    EXPECT_TRUE(swatches.at(3)->isChecked());
    // The earlier choice must have been unchecked, which looking at swatch 3 alone wouldn't show.
    EXPECT_EQ(std::count_if(swatches.cbegin(), swatches.cend(), [](auto *s) { return s->isChecked(); }), 1);
    const QImage atKey = look(3);
    QTest::keyClick(swatches.at(3), Qt::Key_Left);
    // The picture was taken with the keyboard on swatch 3. Once the keyboard has moved on, the
    // swatch looks different, so the ring was there from the opening.
    EXPECT_NE(look(3), atKey) << "the ring at once";
    QTest::keyClick(swatches.at(2), Qt::Key_Space);
    EXPECT_FALSE(form->colorPopover()->isVisible());
    EXPECT_EQ(form->item().color, "#5C6BC0");
    // Closing the palette puts the focus back on the button that opened it.
    EXPECT_EQ(QApplication::focusWidget(), form->colorButton());
}

TEST_F(ProjectFormTest, RefusesAStoredProjectOfTheSameNameAndClient) {
    Project stored;
    stored.id = "p1";
    stored.workspaceId = "w1";
    stored.name = "Website";
    // The project is put only into the local store, not into the service's model, so the refusal
    // has to come from a look at the store.
    provider->dbAdapter().add(stored);
    // "Website " is trimmed to the stored name and refused, while "website" differs in case and is
    // accepted. The refused name goes first because events isn't cleared between the rounds: it
    // must be empty then, and the second round counts to two from there.
    for (const auto &[name, duplicate] : {std::pair("Website ", true), std::pair("website", false)}) {
        SCOPED_TRACE(name);
        alerts.alerts.clear();
        auto *form = makeForm(name);
        QTest::mouseClick(form->addButton(), Qt::LeftButton);
        // For the accepted name no alert is expected, and there is nothing to wait for when
        // something should not happen, so a short fixed time has to do.
        hv::test::spinFor(100);
        ASSERT_EQ(alerts.alerts.size(), duplicate ? 1 : 0);
        if (duplicate) {
            EXPECT_EQ(alerts.alerts.first().title, "Create project");
            EXPECT_EQ(alerts.alerts.first().message, "A project with the same name and client already exists.");
            EXPECT_TRUE(events.isEmpty());
        } else {
            // The form that made the request sees it through; it goes only after the answer.
            EXPECT_TRUE(settle([&] { return events.size() == 2; }));
        }
        delete form;
    }
}

TEST_F(ProjectFormTest, ABlankNameKeepsAddDisabledAndThePublicSwitchFollowsTheWorkspace) {
    setFeatures({"PRIVATE_PROJECT_ACCESS"});
    changeSettings([](auto &settings) { settings.isProjectPublicByDefault = false; });
    // Blanks and line breaks alone count as an empty name.
    auto *form = makeForm(" \n ");
    EXPECT_FALSE(form->addButton()->isEnabled());
    ASSERT_NE(form->publicSwitch(), nullptr);
    EXPECT_FALSE(form->publicSwitch()->isChecked());
    // The switch and the project behind it have to agree from the start, before anyone touches the
    // switch.
    EXPECT_FALSE(form->item().isPublic);
}

TEST_F(ProjectFormTest, OfflineTheProjectIsStoredMarkedForCreation) {
    setReachable(false);
    auto *form = makeForm("Website");
    show();
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // Without the service the form still reports the project and goes, in the same two steps as
    // online.
    ASSERT_TRUE(settle([&] { return events.size() == 2; }));
    // The colon marks an id made locally, and the project waits in the store with the create
    // status.
    EXPECT_TRUE(saved.first().id.contains(':'));
    const QList<Project> pending = provider->dbAdapter().getProjects(OfflineStatus::create);
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().name, "Website");
}

TEST_F(ProjectFormTest, TheClientPickersCreateRowOpensTheClientFormAndItsClientBecomesTheProjects) {
    auto *form = makeForm("Website");
    show();
    const QString originalColor = form->item().color;
    HourvaneComboBox *clients = form->clientPicker()->comboBox();
    // With no clients in the model, only the row for no client is listed.
    ASSERT_TRUE(settle([&] { return rowLabels(clients).size() == 1; }));
    clients->setStringValue("Initech");
    // Opens the client form with the typed name already in its field. The project form is disabled
    // for as long as it is open.
    clients->delegate()->comboBoxDidChooseAddProposal(clients);
    ASSERT_NE(form->clientForm(), nullptr);
    EXPECT_EQ(form->clientForm()->nameField()->text(), "Initech");
    EXPECT_FALSE(form->isEnabled());

    QTest::mouseClick(form->clientForm()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return form->item().client.has_value(); }));
    EXPECT_EQ(form->item().client->name, "Initech");
    EXPECT_EQ(clients->stringValue(), "Initech");
    // Taking over a client must leave the project's colour alone.
    EXPECT_EQ(form->item().color, originalColor);
    // Both have to be waited for: a disabled form wouldn't take the click on its add button, and
    // the second row shows that the picker has reloaded and lists the new client.
    ASSERT_TRUE(settle([&] { return form->isEnabled() && rowLabels(clients).size() == 2; }));

    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return events.size() == 2; }));
    // The project handed to the owner carries the new client, not just the form's own copy of it.
    EXPECT_EQ(saved.first().client->name, "Initech");
}

} // namespace
