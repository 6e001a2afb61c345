// The main of every test program: blocking waits on the global queue's workers fail loudly, and
// the program ends through the same orderly shutdown as the programs do.
#include <gtest/gtest.h>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/ProgramShutdown.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    quenta::Dispatch::setBlockingWaitCheck(true);
    const int result = RUN_ALL_TESTS();
    quenta::ProgramShutdown::run();
    return result;
}
