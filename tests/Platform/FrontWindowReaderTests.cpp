/*
 * Checks how the front window and its application are found on X11, from desktop entries and icons
 * up to a full run on a real server. The table tests pass literal input to the parsing functions
 * or to files in a temporary folder. For the full run, TestDesktop acts as both the clients and
 * the window manager on a private Xvfb, while FrontWindowProbe starts a separate process that
 * reads them and queues the JSON lines it prints. Order matters there: a property must have
 * reached the server before the probe is asked. The input monitor tests use an idle time set by
 * hand and a spinning event loop.
 */
#include "Platform/DesktopEntries.h"
#include "Platform/FrontWindowReader.h"
#include "Platform/IdleTime.h"
#include "Platform/InputActivityMonitor.h"
#include "Platform/X11FrontWindowReader.h"
#include "Platform/X11TestSupport.h"

#include "TestPaths.h"
#include "support/CoroutineTest.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace hv::test {

namespace {

// Missing parent folders are made first, since QFile does not create them, and the file is flushed
// and closed when it leaves scope. A failed assertion ends only this helper: the calling test goes
// on with the failure recorded.
void write(const QString &path, const QByteArray &contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Copies the numbers as raw bytes in the machine's own byte order, four to a number, which is how
// xcb takes property data of format 32.
QByteArray cardinals(const QList<quint32> &numbers) {
    return QByteArray(reinterpret_cast<const char *>(numbers.constData()), numbers.size() * 4);
}

// A _NET_WM_ICON image of one colour.
QList<quint32> iconOf(quint32 width, quint32 height, quint32 argb) {
    // The two sizes come first, then one number per pixel: 16 by 16 gives 2 + 256 = 258 numbers.
    // The product is taken in 32 bits before the cast, so the sizes passed here must stay small.
    QList<quint32> value{width, height};
    value.append(QList<quint32>(qsizetype(width * height), argb));
    return value;
}

} // namespace

TEST(DesktopEntry, ReadsTheEntryGroupOfAnApplication) {
    struct Case {
        const char *what;
        QByteArray contents;
        std::optional<DesktopEntry> expected;
    };
    // In order of preference. The first entry has no Name[de_AT], so the lookup falls back to
    // Name[de] and gives "Texteditor", passing over both the plain and the French name.
    const QStringList german{QStringLiteral("de_AT"), QStringLiteral("de")};
    // In the escape row the file holds A\sB\\C: \s stands for a space and the double backslash for
    // one, hence "A B\C". The last row states its length, 13, because it contains a zero byte at
    // which a C string would end.
    const Case cases[] = {
        {"an application",
         "# comment\n[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Texteditor\nName[fr]=Éditeur\n"
         "Icon=accessories-text-editor\nStartupWMClass=Gedit\n[Desktop Action new]\nName=New Window\n",
         DesktopEntry{"org.example.Editor", "Texteditor", "accessories-text-editor", "Gedit"}},
        {"the first value of a key counts, escapes are read",
         "[Desktop Entry]\nName=A\\sB\\\\C\nName=Other\nType=Application\n",
         DesktopEntry{"org.example.Editor", "A B\\C", "", ""}},
        {"keys of other groups do not count", "[Desktop Action x]\nType=Application\nName=X\n", std::nullopt},
        {"a link is no application", "[Desktop Entry]\nType=Link\nName=Site\n", std::nullopt},
        {"a hidden entry", "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n", std::nullopt},
        {"no name", "[Desktop Entry]\nType=Application\nIcon=x\n", std::nullopt},
        {"not an entry at all", QByteArray("\xff\xfe\0garbage=\n[", 13), std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DesktopEntry::parse(QStringLiteral("org.example.Editor"), c.contents, german), c.expected) << c.what;
    }
}

TEST(DesktopEntries, FindTheApplicationOfAWindowClass) {
    QTemporaryDir folders;
    const QString user = folders.filePath(QStringLiteral("user"));
    const QString system = folders.filePath(QStringLiteral("system"));
    // The same file name in both folders gives the same id, so only one of the two names can be
    // found through it.
    write(system + "/org.example.Editor.desktop", "[Desktop Entry]\nType=Application\nName=System Editor\n");
    write(user + "/org.example.Editor.desktop", "[Desktop Entry]\nType=Application\nName=My Editor\n");
    write(system + "/kde/konsole.desktop", "[Desktop Entry]\nType=Application\nName=Konsole\n");
    // The id "browser" shares nothing with the window class, so only StartupWMClass can lead to
    // this entry.
    write(system + "/browser.desktop",
          "[Desktop Entry]\nType=Application\nName=Web Browser\nStartupWMClass=Navigator-Main\n");
    write(system + "/hidden.desktop", "[Desktop Entry]\nType=Application\nName=Hidden\nHidden=true\n");
    // A hidden entry in the first folder has to end the search for its id; if it were merely
    // skipped, the visible system copy would turn up.
    write(user + "/shadowed.desktop", "[Desktop Entry]\nType=Application\nName=Shadow\nHidden=true\n");
    write(system + "/shadowed.desktop", "[Desktop Entry]\nType=Application\nName=Shadowed\n");

    // The order of the folders is their precedence: the user's folder comes before the system's.
    DesktopEntries entries({user, system});
    struct Case {
        QString instance, className;
        std::optional<QString> id;
        QString name;
    };
    // In the first row neither name is the whole id: "Editor" is only the part after its last dot.
    const Case cases[] = {
        {"editor", "Editor", "org.example.Editor", "My Editor"}, // the user's own entry hides the system's
        {"kde-konsole", "", "kde-konsole", "Konsole"},           // subfolders join the id with "-"
        {"x", "Navigator-Main", "browser", "Web Browser"},       // the class the entry names
        {"navigator", "navigator-main", std::nullopt, ""},       // ... exactly
        {"hidden", "Hidden", std::nullopt, ""},
        {"shadowed", "Shadowed", std::nullopt, ""}, // hidden by the user, though the system has it
        {"", "", std::nullopt, ""},
    };
    for (const Case &c : cases) {
        const auto entry = entries.forWindowClass(c.instance, c.className);
        // Reduced to an optional id, so that a missing entry, an unexpected one and a wrong one
        // all fail in the same comparison.
        EXPECT_EQ(entry ? std::optional(entry->id) : std::nullopt, c.id) << c.instance.toStdString();
        if (entry) {
            EXPECT_EQ(entry->name, c.name);
        }
    }
}

TEST(DesktopEntries, TheIconComesFromItsFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("icon.png"));
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path));
    const auto icon = DesktopEntries::icon({"id", "Name", path, ""});
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->size(), QSize(48, 48));
    // A file that cannot be loaded and an entry that names no icon both give no value, rather than
    // an image of size zero.
    EXPECT_EQ(DesktopEntries::icon({"id", "Name", folder.filePath(QStringLiteral("missing.png")), ""}), std::nullopt);
    EXPECT_EQ(DesktopEntries::icon({"id", "Name", "", ""}), std::nullopt);
}

TEST(X11FrontWindowReader, TakesTheWindowIconOfTheBestSize) {
    struct Case {
        const char *what;
        QByteArray value;
        std::optional<QSize> size;
    };
    // The three sizes lie on both sides of the wanted one, and each has its own colour. The 0x80
    // in the middle one is partial alpha, which an opaque colour could not show to be lost.
    const QList<quint32> small = iconOf(16, 16, 0xff0000ff);
    const QList<quint32> big = iconOf(64, 64, 0x80ff0000);
    const QList<quint32> huge = iconOf(128, 128, 0xff00ff00);
    // The first row puts 128 before 64, so taking the first image that is large enough would fail.
    // The cut image has 98 of its 16384 pixels. In the absurd row the product of the sizes wraps
    // to 1 in 32 bits, and three numbers follow, so a check done in 32 bits would accept it. The
    // trailing byte makes 1033 bytes, of which the 258 whole numbers still count.
    const Case cases[] = {
        {"the smallest of those large enough", cardinals(small + huge + big), QSize(64, 64)},
        {"else the largest", cardinals(small + iconOf(32, 24, 0)), QSize(32, 24)},
        {"a cut image ends the list", cardinals(big + iconOf(128, 128, 0).mid(0, 100)), QSize(64, 64)},
        {"nothing whole", cardinals(iconOf(64, 64, 0).mid(0, 50)), std::nullopt},
        {"no size", cardinals({0, 0, 1}), std::nullopt},
        {"absurd sizes", cardinals({0xffffffff, 0xffffffff, 1, 2, 3}), std::nullopt},
        {"a trailing byte", cardinals(small) + 'x', QSize(16, 16)},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case &c : cases) {
        const auto icon = X11FrontWindowReader::iconFromProperty(c.value);
        EXPECT_EQ(icon ? std::optional(icon->size()) : std::nullopt, c.size) << c.what;
    }
    // The pixels keep their colour and transparency.
    const auto icon = X11FrontWindowReader::iconFromProperty(cardinals(big));
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->pixel(10, 10), 0x80ff0000);
}

TEST(InputActivityMonitor, InputShowsAsADropOfTheIdleTime) {
    ManualIdleTime idle;
    idle.setIdleTime(100.0);
    // With 20 ms between askings, the 150 ms below cover several of them, all of which see a long
    // idle time.
    IdleTimeInputActivityMonitor monitor(idle, 20);
    int heard = 0;
    // The returned handle keeps the watch going until it is reset or destroyed. The counter is
    // declared before it and so outlives the callback that refers to it.
    auto watch = monitor.addMonitor([&] { ++heard; });
    spinFor(150);
    EXPECT_EQ(heard, 0);
    // Input a moment ago: heard at the next asking, and at every asking while the input goes on.
    idle.setIdleTime(0.005);
    ASSERT_TRUE(spinUntil([&] { return heard >= 2; }));
    // An idle time that is not known must not be taken for input.
    idle.setIdleTime(std::nullopt);
    const int before = heard;
    spinFor(100);
    EXPECT_EQ(heard, before);
    // Without the watch, nothing is heard.
    idle.setIdleTime(0.005);
    // The idle time stays short here, so the silence that follows can come only from the ended
    // watch.
    watch.reset();
    spinFor(100);
    EXPECT_EQ(heard, before);
}

// A monitor that waits for the user's return asks often until it hears the first input, then at its own pace.
TEST(InputActivityMonitor, TheFirstInputIsHeardPromptlyWhenAskedFor) {
    ManualIdleTime idle;
    idle.setIdleTime(700.0);
    // The usual interval is a minute; the 10 ms apply only while the first input is awaited.
    IdleTimeInputActivityMonitor monitor(idle, 60'000, 10);
    int heard = 0;
    auto watch = monitor.addMonitor([&] { ++heard; }, InputActivityMonitor::Hearing::firstInputPromptly);
    spinFor(50);
    EXPECT_EQ(heard, 0) << "a long idle time is no input";
    idle.setIdleTime(0.001);
    ASSERT_TRUE(spinUntil([&] { return heard == 1; })) << "not heard before the minute's asking";
    // At 10 ms this would be time for some twenty askings, so a count that stays at 1 shows that
    // the quick pace has ended.
    spinFor(200);
    EXPECT_EQ(heard, 1) << "after the first input it asks once a minute again";
}

// A source that answers with what it heard a turn ago never shows an idle time shorter than the asking's
// interval; the input shows as an idle time that grew less than the time went by.
TEST(InputActivityMonitor, InputSeenATurnLateIsHeard) {
    ManualIdleTime idle;
    idle.setIdleTime(700.0);
    IdleTimeInputActivityMonitor monitor(idle, 20);
    int heard = 0;
    auto watch = monitor.addMonitor([&] { ++heard; });
    spinFor(100);
    EXPECT_EQ(heard, 0);
    // 0.8 seconds is far longer than the 20 ms interval, so comparing the idle time with the
    // interval alone would miss this input; the fall from 700 gives it away.
    idle.setIdleTime(0.8);
    EXPECT_TRUE(spinUntil([&] { return heard >= 1; }));
}

TEST(FrontWindowReader, OnlyAnX11SessionShowsOtherWindows) {
    struct Case {
        std::optional<QByteArray> sessionType, display;
        QString reason;
    };
    // The first row is an X11 session with a display, yet Qt in the test process draws offscreen
    // and so has no X11 connection to read over.
    const Case cases[] = {
        {"x11", freeDisplay(), QStringLiteral("not X11 (Qt runs on the \"offscreen\" platform)")},
        {"wayland", freeDisplay(), QStringLiteral("a Wayland session shows no application the windows of others")},
        {std::nullopt, std::nullopt, QStringLiteral("no display")},
    };
    for (const Case &c : cases) {
        ScopedSessionEnvironment environment;
        // A row sets only two variables, so whatever the machine's own session defines has to go
        // first.
        environment.clearSession();
        environment.set("XDG_SESSION_TYPE", c.sessionType);
        environment.set("DISPLAY", c.display);
        const auto reader = FrontWindowReader::forCurrentSession();
        EXPECT_FALSE(reader->isAvailable());
        EXPECT_EQ(reader->unavailableReason(), c.reason);
        // Asking an unavailable reader is allowed and gives no window.
        EXPECT_EQ(reader->frontWindow(QStringLiteral("org.example.Editor")), std::nullopt);
    }
}

// Client windows on a server of the test's own, and the properties a window manager keeps on its root.
class TestDesktop {
public:
    explicit TestDesktop(const QByteArray &display) : m_connection(xcb_connect(display.constData(), nullptr)) {
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        for (const char *name : {"_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST_STACKING", "_NET_WM_NAME", "_NET_WM_PID",
                                 "_NET_WM_ICON", "UTF8_STRING"}) {
            // The 0 asks the server to create an atom that does not exist yet: on a fresh server
            // no window manager has made these names known. Replies are allocated by xcb and freed
            // by the caller.
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
                m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
            m_atoms.insert(QByteArray(name), reply->atom);
            std::free(reply);
        }
    }
    // The server destroys a client's windows when its connection closes, so this object has to
    // outlive the probe that reads them.
    ~TestDesktop() { xcb_disconnect(m_connection); }

    // The window is never mapped: the reader needs only its properties. WM_CLASS holds the
    // instance and the class, each ended by a zero byte.
    xcb_window_t window(const QByteArray &instance, const QByteArray &className, quint32 pid) {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0, nullptr);
        set(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, instance + '\0' + className + '\0');
        set(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, cardinals({pid}));
        // Only the local list grows here. The root window's property shows the new window at the
        // next activate().
        m_stacking.append(window);
        return window;
    }
    void setTitle(xcb_window_t window, const QString &title) {
        set(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, title.toUtf8());
    }
    // Sets the older property, in Latin-1. A window given only this title makes the reader fall
    // back from _NET_WM_NAME.
    void setLegacyTitle(xcb_window_t window, const QString &title) {
        set(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.toLatin1());
    }
    void setIcon(xcb_window_t window, const QList<quint32> &value) {
        set(window, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32, cardinals(value));
    }
    // What a window manager does when the window gets the focus: it goes on top and becomes the active one.
    void activate(xcb_window_t window) {
        // Zero stands for no active window: the stacking stays as it was and only the active
        // window is cleared. The stacking is written before the active window, so whoever reacts
        // to the change of focus finds the new order in place.
        if (window) {
            m_stacking.removeAll(window);
            m_stacking.append(window);
        }
        set(m_screen->root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 32, cardinals(m_stacking));
        set(m_screen->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, cardinals({window}));
    }

private:
    // The name must be one of those interned in the constructor; any other gives 0, which is no
    // atom.
    xcb_atom_t atom(const char *name) const { return m_atoms.value(QByteArray(name)); }
    // The server counts elements, not bytes: 12 bytes in format 32 are 3 elements, while in format
    // 8 the two counts are the same.
    void set(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint8_t format, const QByteArray &data) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, format,
                            std::uint32_t(data.size() / (format / 8)), data.constData());
        // A round trip: the server has made the change before the reader is asked, not merely been sent it.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t *const m_connection;
    // Points into the connection's setup data, so it is valid only until the connection is closed.
    xcb_screen_t *m_screen = nullptr;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    // From bottom to top, as _NET_CLIENT_LIST_STACKING has it, so the last window is the topmost.
    QList<quint32> m_stacking;
};

// The probe program, which runs the reader on the test's server and reports in JSON lines.
class FrontWindowProbe {
public:
    explicit FrontWindowProbe(const QProcessEnvironment &environment) {
        m_process.setProcessEnvironment(environment);
        // Connected before the start, so that no output can arrive unheard.
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            // One signal may bring several lines or part of one. An unfinished line stays in the
            // process's buffer until its rest arrives.
            while (m_process.canReadLine()) {
                m_lines.append(QJsonDocument::fromJson(m_process.readLine()).object());
            }
        });
        m_process.start(QStringLiteral(HV_FRONT_WINDOW_PROBE), QStringList());
    }
    ~FrontWindowProbe() {
        // The end of its input tells the probe to finish. If it has not done so within 10 seconds
        // it is killed and waited for, so that QProcess is not destroyed with the program still
        // running.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The next line it printed; an empty object when none comes.
    QJsonObject next() {
        if (!spinUntil([this] { return !m_lines.isEmpty(); }, 20000)) {
            // After 20 seconds without a line, the probe's error output takes its place, so that
            // the failed comparison prints it.
            return {{"stderr", QString::fromUtf8(m_process.readAllStandardError())}};
        }
        // Lines are taken strictly in the order they were printed. An activation nobody expected
        // is therefore not lost but fails the next comparison.
        return m_lines.takeFirst();
    }
    // The answer is simply the next line, so every event printed before must have been taken
    // already.
    QJsonObject window(const QByteArray &bundleId) {
        m_process.write("window " + bundleId + '\n');
        return next();
    }

private:
    QProcess m_process;
    QList<QJsonObject> m_lines;
};

// The icon is given as its size in text, such as "48x48".
QJsonObject activated(const QString &name, const QString &bundleId, int pid, const QString &icon) {
    return {{"event", "activated"}, {"name", name}, {"bundleId", bundleId}, {"pid", pid}, {"icon", icon}};
}

QJsonObject window(const QString &title) {
    return {{"event", "window"}, {"title", title}, {"document", ""}};
}

TEST(X11FrontWindowReader, HearsActivationsOfOtherApplicationsAndReadsTheirWindows) {
    Xvfb server;
    if (!server.start({})) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    QTemporaryDir data;
    const QString iconPath = data.filePath(QStringLiteral("editor.png"));
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(iconPath));
    write(data.filePath(QStringLiteral("share/applications/org.example.HvEditor.desktop")),
          "[Desktop Entry]\nType=Application\nName=Test Editor\nStartupWMClass=HvEditor\nIcon=" + iconPath.toUtf8() +
              "\n");

    TestDesktop desktop(server.display());
    // Both editor windows carry the same class and process id, which makes them two windows of one
    // application.
    const xcb_window_t report = desktop.window("hveditor", "HvEditor", 1001);
    desktop.setTitle(report, QStringLiteral("Report – Editor"));
    const xcb_window_t draft = desktop.window("hveditor", "HvEditor", 1001);
    desktop.setTitle(draft, QStringLiteral("Draft"));
    const xcb_window_t terminal = desktop.window("hvterm", "HvTerm", 1002);
    desktop.setLegacyTitle(terminal, QStringLiteral("term: ~"));
    // Of the two images the 64 by 64 one is expected below.
    desktop.setIcon(terminal, iconOf(16, 16, 0xff000000) + iconOf(64, 64, 0xffffffff));
    const xcb_window_t own = desktop.window("hvprobe", "org.example.HvProbe", 1003);
    desktop.setIcon(own, iconOf(16, 16, 0xff0000ff));
    desktop.activate(report); // in front before the reader starts

    QProcessEnvironment environment = server.clientEnvironment();
    // This folder is never created, so entries of the user who runs the test cannot mix with the
    // one written above.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), data.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    FrontWindowProbe probe(environment);
    // Waiting for this line ensures that the probe is listening before the focus changes. The
    // window already in front causes no event, as the next line has to be the terminal's.
    ASSERT_EQ(probe.next(), (QJsonObject{{"event", "ready"}}));

    // Without a desktop entry: the class names the application, and the window's icon is its icon.
    desktop.activate(terminal);
    EXPECT_EQ(probe.next(), activated("HvTerm", "HvTerm", 1002, "64x64"));
    // With one: its name, id and icon.
    desktop.activate(report);
    EXPECT_EQ(probe.next(), activated("Test Editor", "org.example.HvEditor", 1001, "48x48"));
    // Another window of the same application, or no window at all, is no activation.
    desktop.activate(draft);
    desktop.activate(0);
    // Seen from the bottom, the stacking is now own, report, draft, terminal, so the editor's
    // topmost window is the draft. Had either of the two calls before caused an event, that event
    // would be taken next instead of the terminal's.
    desktop.activate(terminal);
    EXPECT_EQ(probe.next(), activated("HvTerm", "HvTerm", 1002, "64x64"));

    EXPECT_EQ(probe.window("HvTerm"), window("term: ~"));
    // Not in front: its topmost window.
    EXPECT_EQ(probe.window("org.example.HvEditor"), window("Draft"));
    // The title is changed without any new activation, so the reader has to fetch it when asked
    // and not keep the earlier one.
    desktop.setTitle(draft, QStringLiteral("Draft – 2"));
    EXPECT_EQ(probe.window("org.example.HvEditor"), window("Draft – 2"));
    EXPECT_EQ(probe.window("org.example.Missing"), (QJsonObject{{"event", "window"}, {"none", true}}));
    // A window of the reading program itself goes by the program's name, not its identifier.
    desktop.activate(own);
    EXPECT_EQ(probe.next(), activated("Hv Probe", "org.example.HvProbe", 1003, "16x16"));
}

} // namespace hv::test
