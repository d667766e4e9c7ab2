/*
 * Checks how a global hot key matches key events, and that none is made where Qt does not run on
 * X11. Matching is tested by calling keyPressed() directly; real grabs need a server, so a probe
 * process makes them on a private Xvfb.
 */
#include "X11TestSupport.h"

#include "Platform/GlobalHotKeys.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

TEST(GlobalHotKey, TakesEveryLockKeyVariantAndMatchesWhateverLocksAreOn) {
    using K = GlobalHotKey;
    const std::uint16_t shortcut = K::controlMask | K::mod1Mask;
    // Two locks, each on or off, give four masks. The lock bit passed in is dropped first, which
    // is why the bare shortcut leads the list.
    EXPECT_EQ(
        K::grabbedMasks(shortcut | K::lockMask),
        (QList<std::uint16_t>{shortcut, std::uint16_t(shortcut | K::lockMask), std::uint16_t(shortcut | K::mod2Mask),
                              std::uint16_t(shortcut | K::lockMask | K::mod2Mask)}));
    K key(28, shortcut);
    struct Row {
        std::uint32_t keyCode;
        std::uint16_t state;
        bool matches;
    };
    const QList<Row> rows{
        {28, shortcut, true},        {28, std::uint16_t(shortcut | K::lockMask | K::mod2Mask), true},
        {28, K::controlMask, false}, {28, std::uint16_t(shortcut | K::shiftMask), false},
        {29, shortcut, false},
    };
    int presses = 0;
    key.setKeyDownHandler([&presses] { ++presses; });
    int expected = 0;
    for (const Row &row : rows) {
        EXPECT_EQ(key.keyPressed(row.keyCode, row.state), row.matches) << row.keyCode << ' ' << row.state;
        expected += row.matches ? 1 : 0;
    }
    // Two of the five rows match, so the handler must have run exactly twice.
    EXPECT_EQ(presses, expected);
}

TEST(GlobalHotKey, OffX11NoneIsRegistered) {
    EXPECT_EQ(GlobalHotKey::make(28, GlobalHotKey::controlMask), nullptr);
}

TEST(GlobalHotKey, OnAnXServerGrabsReleasesAndYieldsToAnotherClient) {
    Xvfb server;
    if (!server.start({})) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    EXPECT_EQ(server.probe(QStringLiteral(HV_GLOBAL_HOT_KEY_PROBE)).first,
              QStringLiteral("taken=4 presses=1 released=0 refused=1"));
}

} // namespace
} // namespace hv::test
