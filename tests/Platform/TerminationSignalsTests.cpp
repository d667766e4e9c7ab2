/*
 * Raises SIGTERM and SIGINT in the test process and checks that a live TerminationSignals reports
 * each through its received signal, and that SIGTERM goes back to the handler set before it once
 * the object is destroyed.
 */
#include "Platform/TerminationSignals.h"
#include "support/CoroutineTest.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// A handler can interrupt the program at any point, so the flag has the type the language lets a
// handler write.
volatile std::sig_atomic_t reachedEarlierHandler = 0;

void earlierHandler(int) {
    reachedEarlierHandler = 1;
}

TEST(TerminationSignals, TermAndInterruptReachTheMainLoopAndTheEarlierHandlingComesBackAfter) {
    // A handler of the test's own stands in for the process's default one, which would end the test.
    struct sigaction earlier {};
    earlier.sa_handler = earlierHandler;
    sigemptyset(&earlier.sa_mask);
    struct sigaction savedTerm {};
    struct sigaction savedInt {};
    sigaction(SIGTERM, &earlier, &savedTerm);
    sigaction(SIGINT, &earlier, &savedInt);
    {
        hv::TerminationSignals termination;
        for (const int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(signal);
            // A new spy for each pass, so a count of 1 belongs to this signal alone.
            QSignalSpy received(&termination, &hv::TerminationSignals::received);
            std::raise(signal);
            EXPECT_TRUE(hv::test::spinUntil([&] { return received.count() == 1; }));
        }
        EXPECT_EQ(reachedEarlierHandler, 0);
    }
    std::raise(SIGTERM);
    EXPECT_EQ(reachedEarlierHandler, 1);
    sigaction(SIGTERM, &savedTerm, nullptr);
    sigaction(SIGINT, &savedInt, nullptr);
}

} // namespace
