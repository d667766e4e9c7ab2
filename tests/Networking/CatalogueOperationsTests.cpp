#include "Networking/OperationsFixture.h"
#include "Networking/Printers.h"

#include <QJsonArray>

using hv::Client;
using hv::HourvaneError;
using hv::Project;
using hv::Tag;
using hv::test::Answer;
using Server = HourvaneError::Server;

namespace {

class CatalogueOperations : public hv::test::Operations {};

// Gives a field with its members filled in, so that only the id and the workspace tell two fields
// apart. The JSON key "required" is what the client reads into isRequired.
QJsonObject customField(const char *id, const char *workspaceId) {
    return {{"id", id},         {"workspaceId", workspaceId}, {"name", "Ticket"},          {"placeholder", "No."},
            {"type", "NUMBER"}, {"required", true},           {"onlyAdminCanEdit", false}, {"status", "VISIBLE"}};
}

} // namespace

TEST_F(CatalogueOperations, ClientsArePagedByNameAndCreatedAndDeleted) {
    model.addClient("w1", "Beta");
    model.addClient("w1", "alpha");
    model.addClient("w1", "Gamma", true);
    model.addClient("w2", "Other workspace");
    model.addClient("w1", "a&b Partners");

    // The order ignores case: "alpha" comes before "Beta", where plain character order would put
    // the capital first. The archived "Gamma" and the client of w2 are left out.
    EXPECT_EQ(names(hv::test::await(client.getClients("w1", 1, std::nullopt))),
              (QStringList{"a&b Partners", "alpha", "Beta"}));
    // The doubled v1 is right: the base address ends in /api/v1 and this call adds a /v1 of its
    // own, which the custom field call further down does not.
    EXPECT_EQ(last().path, "/api/v1/v1/workspaces/w1/clients");
    EXPECT_EQ(last().query, "page=1&archived=false");

    // The "&" has to be sent as %26, or it would end the name and start another parameter. Without
    // a search name the parameter is absent, not empty.
    EXPECT_EQ(names(hv::test::await(client.getClients("w1", 1, "a&b"))), QStringList{"a&b Partners"});
    EXPECT_EQ(last().query, "page=1&archived=false&name=a%26b");
    // A page past the end is an empty list, not an error.
    EXPECT_TRUE(hv::test::await(client.getClients("w1", 2, std::nullopt)).isEmpty());

    // Only the name is taken from the client passed in, trimmed of surrounding spaces, tabs and
    // line breaks. The local id and the archived flag stay behind, so the result has an id from
    // the service and is not archived.
    const Client created = hv::test::await(client.createClient("w1", {"local", "w1", " \tNorth Ltd \n", true}));
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().path, "/write/v1/workspaces/w1/clients");
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"name", "North Ltd"}}));
    EXPECT_EQ(created.name, "North Ltd");
    EXPECT_NE(created.id, "local");
    EXPECT_FALSE(created.archived);

    // A blank name is sent as "", and the service's refusal reaches the caller as it is.
    const auto refused = failure(client.createClient("w1", {"", "w1", "   ", false}));
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"name", ""}}));
    EXPECT_TRUE(refused.isServerError(Server::badInput)) << refused.what();

    const Client deleted = hv::test::await(client.deleteClient("w1", created.id));
    EXPECT_EQ(last().method, "DELETE");
    EXPECT_EQ(last().path, "/write/v1/workspaces/w1/clients/" + created.id);
    // Deletion answers with the client that was removed, and repeating it ends in notFound.
    EXPECT_EQ(deleted, created);
    const auto gone = failure(client.deleteClient("w1", created.id));
    EXPECT_TRUE(gone.isServerError(Server::notFound));
}

TEST_F(CatalogueOperations, CustomFieldsOfTheWorkspaceAreRead) {
    model.customFields = {customField("cf1", "w1"), customField("cf2", "w2")};
    const auto fields = hv::test::await(client.getCustomFields("w1"));
    EXPECT_EQ(last().path, "/api/v1/workspaces/w1/custom-field");
    // Both filters are sent even though they are empty.
    EXPECT_EQ(last().query, "name=&status=");
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0].id, "cf1");
    EXPECT_TRUE(fields[0].isRequired);

    // Replaces the model's answer on this path with a field that has nothing but an id. The call
    // fails as a whole and does not return an empty list.
    service.on("GET", "/api/v1/workspaces/w1/custom-field", Answer::json(QJsonArray{QJsonObject{{"id", "cf1"}}}));
    const auto broken = failure(client.getCustomFields("w1"));
    EXPECT_EQ(broken.kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
}

TEST_F(CatalogueOperations, TheProjectListSendsItsTwelveItemsAndComesByClientName) {
    // Zulu and its project are added first, yet Acme's "Audit" has to lead the list below, so the
    // order of adding does not decide it. "Old" is archived and must not appear.
    const QString zulu = model.addClient("w1", "Zulu")["id"].toString();
    const QString acme = model.addClient("w1", "Acme")["id"].toString();
    model.addProject("w1", "Website", zulu);
    model.addProject("w1", "Audit", acme);
    model.addProject("w1", "Old", acme, true);
    const Project single = hv::test::await(client.getProject("w1", model.projects[1]["id"].toString()));
    EXPECT_EQ(single.name, "Audit");
    EXPECT_EQ(single.client->name, "Acme");
    EXPECT_TRUE(failure(client.getProject("w1", "missing")).isServerError(Server::notFound));

    EXPECT_EQ(names(hv::test::await(client.getProjects("w1", 1))), (QStringList{"Audit", "Website"}));
    EXPECT_TRUE(hv::test::await(client.getProjects("w1", 2)).isEmpty());
    EXPECT_EQ(last().path, "/api/v1/v1/workspaces/w1/projects");
    // This is the query of the second call, hence page=2. Filters without a value are still sent,
    // and the whole string is compared, so the order of the items counts too.
    EXPECT_EQ(last().query, "name=&archived=false&billable=&clients=&contains-client=true&users=&contains-user=false&"
                            "sort-column=CLIENT_NAME&sort-order=ASCENDING&hydrated=true&page=2&page-size=50");
}

TEST_F(CatalogueOperations, ThePickerSearchesAndListsFavouritesWithItsQueryInOrder) {
    model.addProject("w1", "a b&c");
    model.addProject("w1", "Caf\u00e9~Bar");
    model.addProject("w1", "Favourite");
    model.favoriteProjectIds = {model.projects[2]["id"].toString()};
    // The call is kept as a function, so each request starts inside the loop and last() belongs to
    // the case being checked.
    struct Case {
        std::function<QCoro::Task<QList<Project>>()> call;
        QByteArray query;
        QStringList names;
    };
    // A space is sent as %20, not "+", and "é" as its two UTF-8 bytes, C3 A9. A search has no
    // favorites item at all, while the other two calls send it as true or false.
    const Case cases[] = {
        {[&] { return client.searchProjects("w1", 1, "a b&c"); }, "page=1&search=a%20b%26c", {"a b&c"}},
        // QUrl writes the unreserved "~" as itself, which the standard makes equal to its escape.
        {[&] { return client.searchProjects("w1", 1, "\u00e9~"); }, "page=1&search=%C3%A9~", {"Caf\u00e9~Bar"}},
        {[&] { return client.getFavoriteProjects("w1", 1); }, "page=1&search=&favorites=true", {"Favourite"}},
        {[&] { return client.getPickerProjects("w1", 3, "", false); }, "page=3&search=&favorites=false", {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(names(hv::test::await(c.call())), c.names) << c.query.toStdString();
        EXPECT_EQ(last().path, "/api/v1/workspaces/w1/project-picker/projects");
        EXPECT_EQ(last().query.toStdString(), c.query.toStdString());
    }
}

TEST_F(CatalogueOperations, TheLastUsedProjectIsTheBodyItselfOrADecodingFailure) {
    const QString id = model.addProject("w1", "Recent")["id"].toString();
    model.lastUsedProjectIds.insert("w1", id);
    EXPECT_EQ(hv::test::await(client.getLastUsedProject("w1")).id, id);
    EXPECT_EQ(last().path, "/api/v1/workspaces/w1/projects/lastUsed");
    EXPECT_EQ(last().query, "type=PROJECT");

    model.lastUsedProjectIds.clear(); // the service answers null
    EXPECT_EQ(failure(client.getLastUsedProject("w1")).kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
    // An object without an id fails in the same way as null and does not become a project with an
    // empty id.
    service.on("GET", "/api/v1/workspaces/w1/projects/lastUsed", Answer::json(QJsonObject{{"name", "no id"}}));
    EXPECT_EQ(failure(client.getLastUsedProject("w1")).kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
}

TEST_F(CatalogueOperations, ACreatedProjectSendsOnlyItsCreationKeys) {
    Project bare;
    // The local id and the archived flag are set here to show that neither reaches the request.
    bare.id = "local:1";
    bare.name = "  Design \n";
    bare.billable = false;
    bare.isPublic = true;
    bare.archived = true;
    const Project created = hv::test::await(client.createProject("w1", bare));
    EXPECT_EQ(last().path, "/write/v1/workspaces/w1/projects");
    // Colour and client were not set, and their keys are left out instead of being sent as null.
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"billable", false}, {"isPublic", true}, {"name", "Design"}}));
    EXPECT_EQ(created.name, "Design");
    EXPECT_NE(created.id, "local:1");

    const QJsonObject owner = model.addClient("w1", "Owner");
    Project withClient = bare;
    withClient.name = "Audit";
    withClient.color = "#FF0000";
    // Only the id of this client is sent, as clientId. The service looks up the rest, which is why
    // the answer says "Owner" and not the name given here.
    withClient.client = Client{owner["id"].toString(), "other", "Name not sent", true};
    withClient.isPublic = false;
    const Project second = hv::test::await(client.createProject("w1", withClient));
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"billable", false},
                                              {"isPublic", false},
                                              {"name", "Audit"},
                                              {"color", "#FF0000"},
                                              {"clientId", owner["id"].toString()}}));
    EXPECT_EQ(second.client->name, "Owner");
    EXPECT_FALSE(second.isPublic);
}

TEST_F(CatalogueOperations, TagsArePagedAndCreated) {
    model.addTag("w1", "urgent");
    model.addTag("w1", "a b");
    model.addTag("w1", "old", true);
    EXPECT_EQ(names(hv::test::await(client.getTags("w1", 1, std::nullopt))), (QStringList{"a b", "urgent"}));
    EXPECT_EQ(last().path, "/api/v1/v1/workspaces/w1/tags");
    EXPECT_EQ(last().query, "archived=false&page=1");
    // "a b" does match a tag, but page 3 lies past the single page of results.
    EXPECT_EQ(names(hv::test::await(client.getTags("w1", 3, "a b"))), QStringList{});
    EXPECT_EQ(last().query, "archived=false&page=3&name=a%20b");

    // The name is the second member of a Tag and the workspace the third, the reverse of Client.
    const Tag tag = hv::test::await(client.createTag("w1", {"local", " review\n", "w1", false}));
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"name", "review"}}));
    EXPECT_EQ(tag.name, "review");
    // A name of nothing but white space is trimmed to "" and still sent; the refusal comes from
    // the service.
    EXPECT_TRUE(failure(client.createTag("w1", {"local", " \n ", "w1", false})).isServerError(Server::badInput));
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"name", ""}}));
}

TEST_F(CatalogueOperations, TasksAreReadByIdsByPickerPageAndByNameAndCreated) {
    const QString project = model.addProject("w1", "Website")["id"].toString();
    const QString design = model.addTask("w1", project, "Design")["id"].toString();
    model.addTask("w1", project, "Build");
    model.addTask("w1", project, "Done already", "DONE");

    // An id the service does not know is left out of the answer without an error. This is a read
    // although it is a POST, so it goes to the read address with the ids in its body.
    EXPECT_EQ(names(hv::test::await(client.getTasks("w1", QStringList{design, "unknown"}))), QStringList{"Design"});
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().path, "/api/v1/workspaces/w1/projects/taskIds");
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"ids", QJsonArray{design, "unknown"}}}));
    // An empty list of ids still makes a request.
    EXPECT_TRUE(hv::test::await(client.getTasks("w1", QStringList{})).isEmpty());
    EXPECT_EQ(last().jsonBody(), (QJsonObject{{"ids", QJsonArray()}}));

    // The picker keeps the order of adding, whereas the paged list below sorts by name. The
    // finished task appears in neither.
    EXPECT_EQ(names(hv::test::await(client.getPickerTasks("w1", project, 1))), (QStringList{"Design", "Build"}));
    EXPECT_EQ(last().path, "/api/v1/workspaces/w1/project-picker/projects/" + project + "/tasks");
    EXPECT_EQ(last().query, "page=1");

    EXPECT_EQ(names(hv::test::await(client.getTasks("w1", project, 1, ""))), (QStringList{"Build", "Design"}));
    EXPECT_EQ(last().path, "/api/v1/v1/workspaces/w1/projects/" + project + "/tasks");
    EXPECT_EQ(last().query, "is-active=true&page=1&name=&sort-column=NAME&sort-order=ASCENDING");
    // The search ignores case: "des" finds "Design".
    EXPECT_EQ(names(hv::test::await(client.getTasks("w1", project, 1, "des"))), QStringList{"Design"});

    Project::Task task;
    // The project id comes from the argument of createTask, not from the task itself.
    task.projectId = "not sent";
    task.name = " Review ";
    task.estimateInHours = 1.5;
    const Project::Task created = hv::test::await(client.createTask("w1", project, task));
    EXPECT_EQ(last().path, "/write/v1/workspaces/w1/projects/" + project + "/tasks/");
    // 1.5 hours become one whole hour and 0.5 × 60 = 30 minutes.
    EXPECT_EQ(last().jsonBody(),
              (QJsonObject{{"projectId", project}, {"name", "Review"}, {"estimate", "PT1H30M0.0S"}}));
    EXPECT_EQ(created.projectId, project);
    EXPECT_DOUBLE_EQ(created.estimateInHours, 1.5);

    // A task whose name was never set sends null, not the "" of a blank name, and a zero estimate
    // is written out in full.
    Project::Task unnamed;
    EXPECT_TRUE(failure(client.createTask("w1", project, unnamed)).isServerError(Server::badInput));
    EXPECT_EQ(last().jsonBody(),
              (QJsonObject{{"projectId", project}, {"name", QJsonValue::Null}, {"estimate", "PT0H0M0.0S"}}));
}
