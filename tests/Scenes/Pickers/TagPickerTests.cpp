#include "Scenes/Pickers/PickersTestSupport.h"

#include "Scenes/Pickers/FormButton.h"
#include "Scenes/Pickers/TagDropdownView.h"
#include "Scenes/Pickers/TagView.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QJsonArray>
#include <QLabel>
#include <QUrlQuery>

using hv::HourvaneComboBox;
using hv::HourvaneDropdown;
using hv::OfflineStatus;
using hv::Tag;
using hv::TagDropdownView;
using hv::TagView;
using hv::test::checkedLabels;
using hv::test::queryItem;
using hv::test::rowLabels;
using hv::test::rowNamed;

namespace {

const QString tagsPath = QStringLiteral("/api/v1/v1/workspaces/w1/tags");
const QString createPath = QStringLiteral("/write/v1/workspaces/w1/tags");

// Reduces tags to their names in the given order, so that a recorded choice can be compared with a
// plain list and the order of the tags is checked as well.
QStringList namesOf(const QList<Tag> &tags) {
    QStringList names;
    for (const Tag &tag : tags) {
        names << tag.name;
    }
    return names;
}

// Records each selectedChanged and each create proposal of the pickers it makes. Nothing is fed
// back to a picker, so a test that wants the owner to change the choice has to call setSelected()
// itself.
class TagPickerTest : public hv::test::PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        // Creation is open to admins and project managers here, which leaves the create row
        // available to the pickers. The test of the permission narrows this to admins later.
        changeSettings([](auto &settings) {
            settings.whoCanCreateTags = hv::Workspace::Settings::PermissionRole::adminsAndProjectManagers;
        });
    }

    // The owner keeps the choice and hands every change back, as an editor does.
    TagDropdownView *makePicker(QList<Tag> selected = {}, bool withAdd = true) {
        // Left empty when withAdd is false: an empty function is how the picker learns that its
        // owner cannot create tags.
        std::function<void(HourvaneDropdown::AddProposal)> onAdd;
        if (withAdd) {
            onAdd = [this](HourvaneDropdown::AddProposal p) { proposals.append(p); };
        }
        auto *picker = new TagDropdownView(provider.get(), "Select tags", std::move(selected), nullptr, onAdd);
        layout->addWidget(picker);
        QObject::connect(picker, &TagDropdownView::selectedChanged,
                         [this](const QList<Tag> &tags) { choices.append(tags); });
        return picker;
    }

    Tag addTag(const QString &name, bool archived = false) { return Tag::fromJson(model.addTag("w1", name, archived)); }

    // The number is padded to three digits so that order by name equals order by number: "Tag 002"
    // comes before "Tag 010", whereas "Tag 10" would come before "Tag 2".
    void seedTags(int count, const QString &prefix = QStringLiteral("Tag ")) {
        for (int i = 0; i < count; ++i) {
            addTag(prefix + QString::number(i).rightJustified(3, u'0'));
        }
    }

    QList<HourvaneDropdown::AddProposal> proposals;
    // One entry for each selectedChanged, holding the whole selection after the change, so the
    // size tells how many changes were reported.
    QList<QList<Tag>> choices;
};

TEST_F(TagPickerTest, ListsTheChosenTagsFirstWithTheirCheckMarkThenTheOthersWithoutRegardToCase) {
    const Tag beta = addTag("beta");
    addTag("gamma");
    addTag("Alpha");
    // Chosen, though no page holds it.
    const Tag offsite{"tag-offsite", "Offsite", "w1", false};
    auto *picker = makePicker({beta, offsite});
    show();
    HourvaneComboBox *box = picker->comboBox();
    EXPECT_EQ(box->placeholder(), "Select tags");
    // Three tags come from the service and "Offsite" only from the selection. "beta" comes from
    // both and must be listed once, which makes four rows, not five.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 4; }));
    // "gamma" was added before "Alpha", so their places here come from sorting by name, not from
    // the order of the service.
    EXPECT_EQ(rowLabels(box), QStringList({"beta", "Offsite", "Alpha", "gamma"}));
    EXPECT_EQ(checkedLabels(box), QStringList({"beta", "Offsite"}));
    ASSERT_NE(box->iconView(), nullptr);
    EXPECT_FALSE(box->iconView()->isHidden());
}

TEST_F(TagPickerTest, APickAddsOrRemovesTheTagEmptiesTheFieldAndReloadsTheList) {
    const Tag beta = addTag("beta");
    addTag("gamma");
    addTag("Alpha");
    auto *picker = makePicker({beta});
    show();
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 3; }));

    type(box, "gam");
    // "beta" does not match "gam" but stays because it is chosen. "Alpha" is neither chosen nor a
    // match and drops out.
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"beta", "gamma"}); }));
    // Opened only so that the check after the pick can show that picking closes the dropdown.
    box->dropdown()->open();
    ASSERT_TRUE(settle([&] { return box->dropdown()->isShown(); }));
    // Calls the delegate directly with the row's configuration, in place of a click on the row.
    box->delegate()->comboBoxDidSelect(box, rowNamed(box, "gamma"));
    EXPECT_FALSE(box->dropdown()->isShown());
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(namesOf(choices.last()), QStringList({"beta", "gamma"}));
    EXPECT_EQ(box->stringValue(), "");
    // "Alpha" is back, which shows that the search has ended, and "gamma" has moved up among the
    // chosen tags.
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"beta", "gamma", "Alpha"}); }));
    EXPECT_EQ(checkedLabels(box), QStringList({"beta", "gamma"}));
    // The reload must leave the name item out altogether; an empty name would fail here too.
    EXPECT_FALSE(QUrlQuery(QString::fromLatin1(requestsTo(tagsPath).last().query)).hasQueryItem("name"));

    // Picking a row that is already checked takes its tag out of the choice; "beta" then sorts
    // among the unchosen rows, behind "Alpha".
    box->delegate()->comboBoxDidSelect(box, rowNamed(box, "beta"));
    EXPECT_EQ(namesOf(choices.last()), QStringList({"gamma"}));
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"gamma", "Alpha", "beta"}); }));
    EXPECT_EQ(checkedLabels(box), QStringList({"gamma"}));

    // A pick of no row, or of a row that is no tag, changes nothing.
    box->delegate()->comboBoxDidSelect(box, nullptr);
    const auto plain = HourvaneDropdown::Item::row(QStringLiteral("plain"));
    box->delegate()->comboBoxDidSelect(box, plain.rowConfig());
    // Still the two changes from the real picks of "gamma" and "beta".
    EXPECT_EQ(choices.size(), 2);
    EXPECT_EQ(namesOf(picker->selected()), QStringList({"gamma"}));

    // The owner's own change shows at once.
    picker->setSelected({});
    // Checked without settle(), so setSelected() has to rebuild the rows before it returns,
    // without waiting for a load.
    EXPECT_TRUE(checkedLabels(box).isEmpty());
    EXPECT_EQ(rowLabels(box), QStringList({"Alpha", "beta", "gamma"}));
}

TEST_F(TagPickerTest, AsksForTheNextPageOnlyAfterFullPagesAndAgainAfterAFailure) {
    struct Case {
        int seeded;
        // Requests expected in total, with the first load counted in.
        int requests;
    };
    // 49 tags ask for nothing; 50 for page 2; a page 2 of 50 asks for page 3.
    for (const Case &c : {Case{49, 1}, Case{50, 2}, Case{100, 3}}) {
        SCOPED_TRACE(c.seeded);
        // The tags and the recorded requests are both reset before the picker exists, so that the
        // counts of one case do not run into the next.
        model.tags.clear();
        service.clearRequests();
        seedTags(c.seeded);
        auto *picker = makePicker();
        HourvaneComboBox *box = picker->comboBox();
        ASSERT_TRUE(settle([&] { return rowLabels(box).size() == qMin(c.seeded, 50); }));
        // Reaches the end once more than further pages are due. With 50 tags the first reach
        // fetches an empty page 2 and the second must fetch nothing, so the total stays at 2. With
        // 49 the single reach must already fetch nothing.
        for (int end = 1; end < c.requests + 1; ++end) {
            box->delegate()->comboBoxDidReachEnd(box);
            ASSERT_TRUE(loadEnds(box));
        }
        EXPECT_EQ(requestsTo(tagsPath).size(), c.requests);
        // Deleted before the next case empties the model, so that no earlier picker adds requests
        // to the new count.
        delete picker;
    }

    model.tags.clear();
    service.clearRequests();
    seedTags(60);
    auto *picker = makePicker();
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 50; }));
    // This fixed answer takes precedence over the model's tags until it is removed below.
    service.on("GET", tagsPath, hv::test::Answer::error(500, 500, "Down for a moment"));
    box->delegate()->comboBoxDidReachEnd(box);
    // The request is awaited first, so that the end awaited on the next line is that of the
    // failing load.
    ASSERT_TRUE(settle([&] { return requestsTo(tagsPath).size() == 2; }));
    ASSERT_TRUE(loadEnds(box));
    // The page number may advance only on success. Had it moved to 2 here, the next attempt would
    // ask for page 3 and the last ten tags would be lost.
    EXPECT_EQ(picker->coordinator()->page(), 1);
    EXPECT_EQ(rowLabels(box).size(), 50);
    service.remove("GET", tagsPath);
    box->delegate()->comboBoxDidReachEnd(box);
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 60; }));
    EXPECT_EQ(queryItem(requestsTo(tagsPath).last(), "page"), "2");
}

// The service may list archived tags in a search: the first page leaves them out, yet counts them as delivered.
TEST_F(TagPickerTest, ASearchLeavesArchivedTagsOutOfItsFirstPageAndStillPagesOn) {
    // Builds one page of tags numbered from first, marking as archived those whose number divides
    // by archivedEvery. page(0, 50, 25) archives 0 and 25, and page(50, 10, 5) archives 50 and 55.
    const auto page = [](int first, int count, int archivedEvery) {
        QJsonArray tags;
        for (int i = first; i < first + count; ++i) {
            tags.append(QJsonObject{{"id", QStringLiteral("tag-%1").arg(i)},
                                    {"name", QStringLiteral("Urgent %1").arg(i, 3, 10, QChar(u'0'))},
                                    {"workspaceId", "w1"},
                                    {"archived", i % archivedEvery == 0}});
        }
        return tags;
    };
    service.on("GET", tagsPath, hv::test::StandInService::Route{[&](const hv::test::RecordedRequest &request) {
                   // The load without a search text gets an empty list, so the rows counted below
                   // can only come from the search.
                   if (queryItem(request, "name").isEmpty()) {
                       return hv::test::Answer::json(QJsonArray());
                   }
                   return hv::test::Answer::json(queryItem(request, "page") == "1" ? page(0, 50, 25) : page(50, 10, 5));
               }});
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    type(box, "Urgent");
    // 50 delivered less the archived 0 and 25.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 48; }));
    EXPECT_FALSE(rowLabels(box).contains("Urgent 025"));
    // Only 48 rows are listed, but the page was full with its 50 tags, so page 2 is still due.
    // Judging by the rows would stop the paging here.
    box->delegate()->comboBoxDidReachEnd(box);
    // All ten tags of page 2 are added to the 48, the archived 50 and 55 among them.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 58; }));
    // The text typed as "Urgent" goes out in lower case with the request for page 2.
    EXPECT_EQ(queryItem(requestsTo(tagsPath).last(), "name"), "urgent");
    // Later pages keep what the service sends.
    EXPECT_TRUE(rowLabels(box).contains("Urgent 055"));
}

TEST_F(TagPickerTest, OfflineTheStoreServesTheTagsAndTheSearch) {
    provider->dbAdapter().add(Tag{"t1", "Überstunden", "w1", false});
    provider->dbAdapter().add(Tag{"t2", "Billable", "w1", false});
    provider->dbAdapter().add(Tag{"t3", "Old", "w1", true});
    provider->dbAdapter().add(Tag{"t4", "Elsewhere", "w2", false});
    setReachable(false);
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    // Of the four stored tags the archived "Old" and the one of workspace w2 are left out.
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 2; }));
    EXPECT_EQ(rowLabels(box), QStringList({"Billable", "Überstunden"}));

    // The store's folded column finds the name without regard to case and accents.
    type(box, "UBER");
    ASSERT_TRUE(settle([&] { return rowLabels(box) == QStringList({"Überstunden"}); }));
    // Holds for the whole test: neither the first list nor the search may try the service while it
    // is unreachable.
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TagPickerTest, TheCreateRowNeedsThePermissionAndItsSuccessEmptiesTheFieldAndReloads) {
    addTag("Urgent");
    auto *picker = makePicker();
    show();
    HourvaneComboBox *box = picker->comboBox();
    ASSERT_TRUE(settle([&] { return rowLabels(box).size() == 1; }));
    EXPECT_EQ(box->dropdown()->controller()->button()->text().trimmed(), "Create new tag");
    // A text that equals a listed tag exactly is not proposed, so the proposal carries an empty
    // text. The comparison minds case, so "urgent" is proposed beside "Urgent". It comes last,
    // which leaves text in the field for onSuccess to clear.
    for (const auto &[typed, proposed] : {std::pair("Urgent", ""), std::pair("urgent", "urgent")}) {
        box->setStringValue(typed);
        box->delegate()->comboBoxDidChooseAddProposal(box);
        ASSERT_FALSE(proposals.isEmpty());
        EXPECT_EQ(proposals.last().text, proposed) << typed;
    }
    // Counted at this point because earlier loads are of no interest; onSuccess must add exactly
    // one.
    const qsizetype before = requestsTo(tagsPath).size();
    proposals.last().onSuccess();
    EXPECT_EQ(box->stringValue(), "");
    ASSERT_TRUE(settle([&] { return requestsTo(tagsPath).size() == before + 1; }));
    // The owner adds the new tag to its choice; the picker does not.
    EXPECT_TRUE(choices.isEmpty());

    // Only admins may create tags and the user is none; a picker without onAdd never offers the row.
    changeSettings([](auto &settings) { settings.whoCanCreateTags = hv::Workspace::Settings::PermissionRole::admins; });
    for (TagDropdownView *view : {makePicker(), makePicker({}, false)}) {
        EXPECT_TRUE(view->comboBox()->dropdown()->controller()->button()->isHidden());
    }
}

// MARK: - Create-tag form

class TagFormTest : public hv::test::PickerTest {
protected:
    TagView *makeForm(const QString &name) {
        auto *form = new TagView(
            provider.get(), name,
            [this](const Tag &tag) {
                // Both callbacks write to the same list, so that their order can be checked: the
                // tag is handed over before the form asks to be dismissed.
                events << "save";
                saved.append(tag);
            },
            [this] { events << "dismiss"; });
        layout->addWidget(form);
        return form;
    }

    QStringList events;
    QList<Tag> saved;
};

TEST_F(TagFormTest, CreatesTheTagOnTheServiceStoresItAndHandsItBackOnce) {
    auto *form = makeForm("");
    show();
    EXPECT_EQ(form->nameField()->placeholderText(), "Tag name");
    EXPECT_EQ(form->addButton()->text(), "Add tag");
    // Without a name there is nothing to add, so the button stays disabled until text is typed.
    EXPECT_FALSE(form->addButton()->isEnabled());
    ASSERT_TRUE(settle([&] { return form->nameField()->hasFocus(); }));

    QTest::keyClicks(form->nameField(), "  Urgent ");
    EXPECT_TRUE(form->addButton()->isEnabled());
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // The second click arrives while the first save is under way and must start no second one.
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return events.size() == 2; }));
    // Gives a doubled save or dismissal time to turn up before the events are compared.
    hv::test::spinFor(100);
    EXPECT_EQ(events, QStringList({"save", "dismiss"}));
    ASSERT_EQ(requestsTo(createPath).size(), 1);
    // The blanks typed around the name are removed before it is sent.
    EXPECT_EQ(requestsTo(createPath).first().jsonBody().value("name").toString(), "Urgent");
    // A colon marks a temporary id made offline, as the offline test below shows. The tag handed
    // back must bear the service's id instead.
    EXPECT_FALSE(saved.first().id.contains(':'));
    const auto stored = provider->dbAdapter().getTags(QStringList{saved.first().id});
    ASSERT_TRUE(stored && stored->size() == 1);
    // Nothing may stay marked for creation, or the tag would count as still to be sent although
    // the service has it.
    EXPECT_TRUE(provider->dbAdapter().getTags(OfflineStatus::create).isEmpty());
}

// Only a stored tag of this workspace that is not about to be deleted takes the name; archived ones do.
TEST_F(TagFormTest, RefusesANameThatAStoredTagOfTheWorkspaceBears) {
    provider->dbAdapter().add(Tag{"t1", "Urgent", "w1", false});
    provider->dbAdapter().add(Tag{"t2", "Old", "w1", true});
    provider->dbAdapter().add(Tag{"t3", "Elsewhere", "w2", false});
    provider->dbAdapter().add(Tag{"t4", "Gone", "w1", false}, OfflineStatus::delete_);
    struct Case {
        const char *name;
        bool refused;
    };
    // Names are compared exactly as typed, so another case or a trailing blank gets past the
    // check. An accepted tag is itself stored, so a case added here must not repeat a name
    // accepted before it.
    for (const Case &c : {Case{"Urgent", true}, Case{"Old", true}, Case{"urgent", false}, Case{"Urgent ", false},
                          Case{"Elsewhere", false}, Case{"Gone", false}}) {
        SCOPED_TRACE(c.name);
        alerts.alerts.clear();
        events.clear();
        auto *form = makeForm(c.name);
        QTest::mouseClick(form->addButton(), Qt::LeftButton);
        if (c.refused) {
            // A refusal is the absence of a save, so time has to pass before the empty event list
            // means anything.
            hv::test::spinFor(100);
            ASSERT_EQ(alerts.alerts.size(), 1);
            EXPECT_EQ(alerts.alerts.first().title, "Create tag");
            EXPECT_EQ(alerts.alerts.first().message, "Tag with the same name already exists");
            EXPECT_TRUE(events.isEmpty());
        } else {
            ASSERT_TRUE(settle([&] { return events.size() == 2; }));
        }
        delete form;
    }
}

TEST_F(TagFormTest, OfflineTheTagIsStoredWithItsTemporaryIdForTheNextSynchronisation) {
    setReachable(false);
    auto *form = makeForm(" Urgent");
    show();
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return events.size() == 2; }));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().id.contains(':'));
    const QList<Tag> pending = provider->dbAdapter().getTags(OfflineStatus::create);
    // The stored tag waits under the same temporary id that the owner received, so both refer to
    // one tag.
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().id, saved.first().id);
    // Offline the leading blank is kept, unlike online, where the name is sent trimmed.
    EXPECT_EQ(pending.first().name, " Urgent");
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TagFormTest, ARefusalIsShownAndACancelledSaveReportsNothing) {
    // The local store holds no "Urgent", so the form's own check passes and the refusal comes from
    // the service.
    service.on("POST", createPath, hv::test::Answer::error(400, 501, "Tag with the same name already exists"));
    auto *form = makeForm("Urgent");
    show();
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !alerts.alerts.isEmpty(); }));
    EXPECT_TRUE(events.isEmpty());
    // The form stays usable after a refusal, which the second attempt below depends on.
    EXPECT_TRUE(form->addButton()->isEnabled());

    service.on("POST", createPath,
               hv::test::Answer::json(
                   QJsonObject{{"id", "tag-9"}, {"workspaceId", "w1"}, {"name", "Urgent"}, {"archived", false}}, 201)
                   .delayed(300));
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // Cancels while the answer is still held back for 300 ms.
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    // The refused attempt and the cancelled one: cancelling does not keep the request from
    // reaching the service.
    ASSERT_TRUE(settle([&] { return requestsTo(createPath).size() == 2; }));
    // Longer than the delay of 300 ms, so the answer has arrived by the time the test checks that
    // it caused no "save".
    hv::test::spinFor(500);
    EXPECT_EQ(events, QStringList({"dismiss"}));
    EXPECT_TRUE(saved.isEmpty());
}

} // namespace
