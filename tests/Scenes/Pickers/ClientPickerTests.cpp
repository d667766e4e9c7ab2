/*
 * Checks the picker that lists, searches and chooses clients, and the form that creates one, by
 * the rows they show, the callbacks they make and the requests that reach the test service. The
 * picker tests call the combo box's delegate directly in place of a user's choice or scroll, and
 * the fixture records the choices and proposals that come back. Loading runs through the event
 * loop, so a test waits with settle for rows or requests before it checks them. The form tests
 * record saving and closing in one list, which shows their order as well as their number.
 */
#include "Scenes/Pickers/PickersTestSupport.h"

#include "Scenes/Pickers/ClientDropdownView.h"
#include "Scenes/Pickers/ClientView.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QUrlQuery>

using hv::Client;
using hv::ClientDropdownView;
using hv::ClientView;
using hv::HourvaneComboBox;
using hv::HourvaneDropdown;
using hv::OfflineStatus;
using hv::test::checkedLabels;
using hv::test::queryItem;
using hv::test::rowLabels;
using hv::test::rowNamed;

namespace {

// Lists and searches read from this path; creating a client posts to a different one, so the two
// can be counted apart.
const QString clientsPath = QStringLiteral("/api/v1/v1/workspaces/w1/clients");

class ClientPickerTest : public hv::test::PickerTest {
protected:
    // Without withAdd the picker gets an empty function, which means that it offers no create row.
    ClientDropdownView *makePicker(bool withAdd = true) {
        std::function<void(HourvaneDropdown::AddProposal)> onAdd;
        if (withAdd) {
            onAdd = [this](HourvaneDropdown::AddProposal p) { proposals.append(p); };
        }
        auto *picker = new ClientDropdownView(provider.get(), QStringLiteral("No client"), std::nullopt, onAdd);
        layout->addWidget(picker);
        QObject::connect(picker, &ClientDropdownView::selectedChanged,
                         [this](const std::optional<Client> &client) { choices.append(client); });
        return picker;
    }

    void seedClients(int count, const QString &prefix = QStringLiteral("Client ")) {
        for (int i = 0; i < count; ++i) {
            // Padding to three digits makes the order by text the order by number: "Client 009"
            // comes before "Client 010", while an unpadded "Client 10" would come before "Client
            // 9".
            model.addClient(QStringLiteral("w1"), prefix + QString::number(i).rightJustified(3, u'0'));
        }
    }

    QList<HourvaneDropdown::AddProposal> proposals;
    // An element without a value records that the "No client" row was chosen.
    QList<std::optional<Client>> choices;
};

TEST_F(ClientPickerTest, ListsTheNoClientRowThenTheClientsByNameAndWritesTheChoiceBack) {
    model.addClient(QStringLiteral("w1"), QStringLiteral("alpha"));
    model.addClient(QStringLiteral("w1"), QStringLiteral("Zeta"));
    model.addClient(QStringLiteral("w1"), QStringLiteral("Beta"));
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    // Three clients and the "No client" row.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 4; }));
    // Capitals before small letters: a plain comparison of the texts.
    EXPECT_EQ(rowLabels(box), QStringList({"No client", "Beta", "Zeta", "alpha"}));
    EXPECT_EQ(checkedLabels(box), QStringList({"No client"}));
    EXPECT_EQ(box->placeholder(), "No client");

    box->delegate()->comboBoxDidSelect(box, rowNamed(box, "Zeta"));
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices.last()->name, "Zeta");
    EXPECT_EQ(box->stringValue(), "Zeta");
    EXPECT_EQ(checkedLabels(box), QStringList({"Zeta"}));

    box->delegate()->comboBoxDidSelect(box, rowNamed(box, "No client"));
    EXPECT_FALSE(choices.last().has_value());
    // The box is emptied rather than filled with the row's label, which leaves "No client" to the
    // placeholder.
    EXPECT_EQ(box->stringValue(), "");
    EXPECT_EQ(checkedLabels(box), QStringList({"No client"}));
}

TEST_F(ClientPickerTest, SearchesTheTypedTextAsTypedAndReloadsTheListWhenItIsEmptied) {
    model.addClient(QStringLiteral("w1"), QStringLiteral("Acme"));
    model.addClient(QStringLiteral("w1"), QStringLiteral("Globex"));
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 3; }));

    type(box, "Ac");
    // While a search is on, the "No client" row is not listed.
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"Acme"}); }));
    EXPECT_EQ(queryItem(requestsTo(clientsPath).last(), "name"), "Ac");

    // Blanks are text: searched as typed, not trimmed.
    type(box, " ");
    ASSERT_TRUE(settle([&] { return queryItem(requestsTo(clientsPath).last(), "name") == " "; }));
    // Neither name contains a blank, so nothing matches; a trimmed text would have brought the
    // whole list back.
    ASSERT_TRUE(settle([&] { return rowLabels(box).isEmpty(); }));

    type(box, "");
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 3; }));
    // The parameter is left out altogether, not sent empty.
    EXPECT_FALSE(QUrlQuery(QString::fromLatin1(requestsTo(clientsPath).last().query)).hasQueryItem("name"));
}

TEST_F(ClientPickerTest, AsksForTheNextPageOnlyAfterFullPagesAndListsARepeatedClientOnce) {
    struct Case {
        int seeded;
        bool asksPage2;
    };
    // The two sides of the boundary: 49 clients and the "No client" row make 50 rows, and reaching
    // the end asks for page 2; 48 clients make 49 rows, and it does not.
    for (const Case &c : {Case{49, true}, Case{48, false}}) {
        SCOPED_TRACE(c.seeded);
        model.clients.clear();
        service.clearRequests();
        seedClients(c.seeded);
        auto *picker = makePicker();
        HourvaneComboBox *box = picker->comboBox();
        ASSERT_TRUE(settle([&] { return rowLabels(box).size() == c.seeded + 1; }));
        box->delegate()->comboBoxDidReachEnd(box);
        // The first load is one request, so 2 means that the next page was asked for and 1 that it
        // was not.
        EXPECT_TRUE(settlesAtRequests(clientsPath, c.asksPage2 ? 2 : 1));
        // The picker goes before the next case clears the requests, so that it cannot add to that
        // case's count.
        delete picker;
    }

    // Page 2 repeats a client of page 1: it stays once.
    model.clients.clear();
    seedClients(50);
    auto *picker = makePicker();
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 51; }));
    // The copy of the fiftieth client is put in after page 1 has loaded, at index 50, where the
    // second page of fifty begins.
    model.clients.insert(50, model.clients.at(49));
    box->delegate()->comboBoxDidReachEnd(box);
    ASSERT_TRUE(settle([&] { return picker->coordinator()->records().size() == 50; }));
    // The page counts as loaded although it brought no new client.
    EXPECT_EQ(picker->coordinator()->page(), 2);
}

TEST_F(ClientPickerTest, LaterSearchPagesSendTheTextLowerCasedAndAFailedPageIsAskedForAgain) {
    seedClients(50, QStringLiteral("Acme "));
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    type(box, "AC");
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 50; }));
    // The first page of a search carries the text as it was typed; only the later pages, checked
    // below, lower its case.
    EXPECT_EQ(queryItem(requestsTo(clientsPath).last(), "name"), "AC");

    service.on("GET", clientsPath, hv::test::Answer::error(500, 500, QStringLiteral("Down for a moment")));
    box->delegate()->comboBoxDidReachEnd(box);
    // The third request is the failing page, after the first list and the search.
    ASSERT_TRUE(settle([&] { return requestsTo(clientsPath).size() == 3; }));
    ASSERT_TRUE(loadEnds(box));
    // The page number moves on only when a page arrives, so the next time the end is reached the
    // same page is asked for. The rows stay and no alert is shown.
    EXPECT_EQ(picker->coordinator()->page(), 1);
    EXPECT_EQ(rowLabels(box).size(), 50);
    EXPECT_TRUE(alerts.alerts.isEmpty());

    // With the prepared error gone, the service answers from its model again.
    service.remove("GET", clientsPath);
    box->delegate()->comboBoxDidReachEnd(box);
    ASSERT_TRUE(settle([&] { return requestsTo(clientsPath).size() == 4; }));
    EXPECT_EQ(queryItem(requestsTo(clientsPath).last(), "name"), "ac");
    EXPECT_EQ(queryItem(requestsTo(clientsPath).last(), "page"), "2");
}

TEST_F(ClientPickerTest, OfflineTheListAndTheSearchComeFromTheStore) {
    setReachable(false);
    provider->dbAdapter().add(Client{"c1", "w1", "Élan Vital", false});
    provider->dbAdapter().add(Client{"c2", "w1", "Globex", false});
    provider->dbAdapter().add(Client{"c3", "w1", "Old", true});
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    // Of the three stored clients only two are listed beside the "No client" row: "Old", whose
    // last field is true, is left out.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 3; }));
    // A plain comparison puts "É" after the unaccented letters, hence "Élan Vital" after "Globex".
    EXPECT_EQ(rowLabels(box), QStringList({"No client", "Globex", "Élan Vital"}));

    // The store's folded column finds the name without regard to case and accents.
    type(box, "elan");
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"Élan Vital"}); }));
    EXPECT_TRUE(requestsTo(clientsPath).isEmpty());
}

TEST_F(ClientPickerTest, TheCreateRowProposesTheTypedTextUnlessAClientHasExactlyThatName) {
    model.addClient(QStringLiteral("w1"), QStringLiteral("Acme"));
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 2; }));
    EXPECT_EQ(box->dropdown()->controller()->button()->text().trimmed(), "Create new client");

    // The name is compared with regard to case: "Acme" exists, so the proposal's text is empty,
    // while "acme" differs from it and is proposed.
    for (const auto &[typed, proposed] : {std::pair("Acme", ""), std::pair("acme", "acme")}) {
        box->setStringValue(typed);
        box->delegate()->comboBoxDidChooseAddProposal(box);
        ASSERT_FALSE(proposals.isEmpty());
        EXPECT_EQ(proposals.last().text, proposed) << typed;
    }
    const qsizetype before = requestsTo(clientsPath).size();
    // Reporting the creation as done makes the picker load its list again, which is the one
    // further request.
    proposals.last().onSuccess();
    ASSERT_TRUE(settle([&] { return requestsTo(clientsPath).size() == before + 1; }));

    // Made without onAdd, or disabled, a picker never offers the row.
    QWidget disabledParent;
    // The parent is disabled only while the picker is being built. Enabling it again before the
    // check shows that the picker settles the matter at construction. The parent is declared
    // first, so the picker on the stack is destroyed before it and is not deleted by it.
    disabledParent.setEnabled(false);
    ClientDropdownView disabled(
        provider.get(), "No client", std::nullopt, [](HourvaneDropdown::AddProposal) {}, &disabledParent);
    disabledParent.setEnabled(true);
    ClientDropdownView withoutAdd(provider.get(), "No client", std::nullopt, nullptr);
    for (ClientDropdownView *view : {&disabled, &withoutAdd}) {
        // Neither picker is ever shown, so isVisible would be false in any case; isHidden is true
        // only for a child that was hidden explicitly.
        EXPECT_TRUE(view->comboBox()->dropdown()->controller()->button()->isHidden());
    }
}

// MARK: - Create-client form

class ClientFormTest : public hv::test::PickerTest {
protected:
    ClientView *makeForm(const QString &name) {
        auto *form = new ClientView(
            provider.get(), name,
            [this](const Client &client) {
                // The entry carries the client's id, so a save and a dismissal can be told apart
                // and their order checked.
                events << "save:" + client.id;
                saved.append(client);
            },
            [this] { events << "dismiss"; });
        layout->addWidget(form);
        return form;
    }

    QStringList events;
    QList<Client> saved;
};

TEST_F(ClientFormTest, CreatesTheClientOnTheServiceAndHandsItBackBeforeClosing) {
    auto *form = makeForm("");
    show();
    EXPECT_FALSE(form->addButton()->isEnabled());
    EXPECT_EQ(form->nameField()->placeholderText(), "Client name");
    EXPECT_EQ(form->addButton()->text(), "Add client");
    // A workspace's own word of several words: each word begins with a capital in the placeholder.
    EXPECT_EQ(hv::capitalizedWords("cost CENTRE"), "Cost Centre");
    // The focus arrives through the event loop after the window is shown, and the typing below
    // needs it settled.
    ASSERT_TRUE(settle([&] { return form->nameField()->hasFocus(); }));

    // The blanks around the name are typed on purpose: the client is saved as "Initech".
    QTest::keyClicks(form->nameField(), "  Initech ");
    EXPECT_TRUE(form->addButton()->isEnabled());
    // A second press while the first save runs saves nothing more.
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return events.size() == 2; }));
    // Two events are the save and the dismissal of one press; the extra time would let a second
    // save show itself.
    hv::test::spinFor(100);
    ASSERT_EQ(saved.size(), 1);
    // A client made by the service has no colon in its id, whereas one made offline has, as the
    // next test checks.
    EXPECT_FALSE(saved.first().id.contains(':'));
    EXPECT_EQ(saved.first().name, "Initech");
    EXPECT_EQ(events.last(), "dismiss");
    EXPECT_EQ(requestsTo(QStringLiteral("/write/v1/workspaces/w1/clients")).size(), 1);
}

TEST_F(ClientFormTest, OfflineTheClientIsStoredForTheNextSynchronisation) {
    setReachable(false);
    auto *form = makeForm("Initech");
    show();
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return events.size() == 2; }));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().id.contains(':'));
    // The store keeps the client under the create status with the same id that was handed back, so
    // both refer to one record.
    const QList<Client> pending = provider->dbAdapter().getClients(OfflineStatus::create);
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().id, saved.first().id);
}

TEST_F(ClientFormTest, ARefusalIsShownAndACancelledSaveReportsNothing) {
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/clients"),
               hv::test::Answer::error(400, 501, QStringLiteral("Client with the same name already exists")));
    auto *form = makeForm("Acme");
    show();
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts.first().message, "Client with the same name already exists");
    EXPECT_TRUE(events.isEmpty());
    // After a refusal the form stays open and the name can be sent again.
    EXPECT_TRUE(form->addButton()->isEnabled());

    // The delay keeps the second save under way long enough for the cancel button to be pressed
    // during it.
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/clients"),
               hv::test::Answer::json(
                   QJsonObject{{"id", "client-9"}, {"workspaceId", "w1"}, {"name", "Acme"}, {"archived", false}}, 201)
                   .delayed(300));
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    // The refused request and this one: cancelling does not keep the save from reaching the
    // service.
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/write/v1/workspaces/w1/clients")).size() == 2; }));
    // Longer than the 300 of the delay, so the answer has come in by the time the events are
    // checked. The single "dismiss" is the cancel button's.
    hv::test::spinFor(500);
    EXPECT_EQ(events, QStringList({"dismiss"}));
    EXPECT_TRUE(saved.isEmpty());
}

} // namespace
