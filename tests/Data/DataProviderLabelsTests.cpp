/*
 * Checks the words for client, project and task that the provider derives from the workspace's
 * labels: singular, plural and the text for having none. A translator of the test's own puts
 * looked-up words in angle brackets, so a word without them was taken from the workspace as
 * written. Each test sets the labels first and then reads the words.
 */
#include "support/DataProviderFixture.h"

#include <QCoreApplication>
#include <QTranslator>

namespace hv::test {
namespace {

// A language of the test's own, so that every text the words go through is seen to be looked up.
class Translation final : public QTranslator {
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override {
        // A null string means this translator has no answer, and Qt goes on to the next one or to
        // the source text.
        if (qstrcmp(context, "Localizable") != 0) {
            return {};
        }
        const QString key = QString::fromUtf8(sourceText);
        if (key.startsWith(QStringLiteral("No "))) {
            // One answer for all the "No ..." texts, with a slot, so the result shows which word
            // was put into it.
            return QStringLiteral("Kein %@");
        }
        return u'<' + key + u'>';
    }
    // Without a loaded file the base class calls itself empty, and installing an empty translator
    // returns false and announces no language change.
    bool isEmpty() const override { return false; }
};

class LabelWords : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        // Installed after the base set-up and removed before the base tear-down, so the fixture's
        // own steps run without it.
        QCoreApplication::installTranslator(&translation);
    }
    void TearDown() override {
        QCoreApplication::removeTranslator(&translation);
        DataProviderTest::TearDown();
    }

    void setLabels(const char *client, const char *project, const char *task) {
        Workspace workspace = provider->workspace();
        workspace.settings.projectGroupingLabel = QString::fromUtf8(client);
        workspace.settings.projectLabel = QString::fromUtf8(project);
        workspace.settings.taskLabel = QString::fromUtf8(task);
        provider->setWorkspace(workspace);
    }

    // Singular, plural and the text for none, label by label; the expected lists below follow this
    // order.
    QStringList words() const {
        return {provider->clientLabel(),  provider->clientLabelPlural(),  provider->noClientText(),
                provider->projectLabel(), provider->projectLabelPlural(), provider->noProjectText(),
                provider->taskLabel(),    provider->taskLabelPlural(),    provider->noTaskText()};
    }

    Translation translation;
};

TEST_F(LabelWords, KnownWordsAreLookedUpAndOthersShownAsWritten) {
    struct Case {
        const char *client;
        const char *project;
        const char *task;
        QStringList expected;
    };
    // Known words match exactly, capitals included: "Department" and "jobArea" in the last case
    // are not known, so their plurals repeat the word unchanged. The text around them is still
    // looked up, which gives "Kein Department".
    const QList<Case> cases{
        {"client",
         "project",
         "task",
         {"<client>", "<clients>", "Kein <client>", "<project>", "<projects>", "Kein <project>", "<task>", "<tasks>",
          "Kein <task>"}},
        {"department",
         "location",
         "activity",
         {"<department>", "<departments>", "Kein <department>", "<location>", "<locations>", "Kein <location>",
          "<activity>", "<activities>", "Kein <activity>"}},
        {"category",
         "job",
         "job area",
         {"<category>", "<categories>", "Kein <category>", "<job>", "<jobs>", "Kein <job>", "<job area>", "<job areas>",
          "Kein <job area>"}},
        {"Department",
         "Baustelle",
         "jobArea",
         {"Department", "Department", "Kein Department", "Baustelle", "Baustelle", "Kein Baustelle", "jobArea",
          "jobArea", "Kein jobArea"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.task);
        setLabels(c.client, c.project, c.task);
        EXPECT_EQ(words(), c.expected);
    }
}

TEST_F(LabelWords, APlaceholderTextWithoutASlotIsShownAsItStands) {
    // A language whose "No client" names no slot for the word.
    class WithoutSlot final : public QTranslator {
    public:
        QString translate(const char *, const char *sourceText, const char *, int) const override {
            return qstrcmp(sourceText, "No client") == 0 ? QStringLiteral("Ohne Kunde") : QString();
        }
        bool isEmpty() const override { return false; }
    } withoutSlot;
    // Qt passes an unanswered text on to the translators installed earlier. Left in place, this
    // one would turn "jobs" into "<jobs>".
    QCoreApplication::removeTranslator(&translation);
    QCoreApplication::installTranslator(&withoutSlot);
    setLabels("department", "job", "Area");
    EXPECT_EQ(provider->noClientText(), QStringLiteral("Ohne Kunde"));
    EXPECT_EQ(provider->taskLabelPlural(), QStringLiteral("Area"));
    EXPECT_EQ(provider->projectLabelPlural(), QStringLiteral("jobs"));
    // It must go before the last check, which wants the source text. The removal in TearDown then
    // finds nothing installed and does no harm.
    QCoreApplication::removeTranslator(&withoutSlot);
    // The English table's own text has the slot.
    EXPECT_EQ(provider->noClientText(), QStringLiteral("No department"));
}

} // namespace
} // namespace hv::test
