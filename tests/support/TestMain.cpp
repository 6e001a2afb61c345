// The main of every test program: blocking waits on the global queue's workers and the main
// loop's waits for a store's write queue fail loudly (the waits allowed are counted and printed
// at the end), and the program ends through the same orderly shutdown as the programs do.
#include <gtest/gtest.h>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/Foundation/StoreWaitCheck.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    quenta::Dispatch::setBlockingWaitCheck(true);
    quenta::StoreWaitCheck::setEnabled(true);
    const int result = RUN_ALL_TESTS();
    quenta::ProgramShutdown::run();
    quenta::StoreWaitCheck::reportAllowed();
    return result;
}
