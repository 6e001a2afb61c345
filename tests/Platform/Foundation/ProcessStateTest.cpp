#include "Platform/Foundation/ProcessState.h"

#include <string>

#include <gtest/gtest.h>

namespace quenta {
namespace {

// The registry is process-wide and other registrations share it, so each case looks only at the
// journal of its own keys.
TEST(ProcessStateTest, ResetsRunNewestFirstEveryTimeAndAKindMadeAgainCountsByItsLatestCreation) {
    std::string journal;
    const int a = 0, b = 0, c = 0;
    ProcessState::addReset(&a, [&] { journal += "A-first "; });
    ProcessState::addReset(&b, [&] { journal += "B "; });
    ProcessState::addReset(&c, [&] { journal += "C "; });
    ProcessState::addReset(&a, [&] { journal += "A "; });  // made again after B and C

    ProcessState::resetAll();
    EXPECT_EQ(journal, "A C B ");
    journal.clear();
    ProcessState::resetAll();  // the registrations stay for the next test
    EXPECT_EQ(journal, "A C B ");

    for (const int* key : {&a, &b, &c}) ProcessState::addReset(key, [] {});
}

TEST(ProcessStateTest, AResetThatMakesItsObjectAgainRegistersWithoutWaitingOnTheOthers) {
    int runs = 0;
    const int key = 0;
    ProcessState::addReset(&key, [&] {
        ++runs;
        ProcessState::addReset(&key, [&] { ++runs; });  // as getInstance() does from inside a reset
    });
    ProcessState::resetAll();
    ProcessState::resetAll();
    EXPECT_EQ(runs, 2);
    ProcessState::addReset(&key, [] {});
}

}  // namespace
}  // namespace quenta
