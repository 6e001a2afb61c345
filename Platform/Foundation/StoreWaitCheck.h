#pragma once

#include <string>

namespace quenta::StoreWaitCheck {

// The main thread never waits for a store's write queue: another writer (a catch-up) may hold it
// for seconds, and the window would draw nothing meanwhile. A store calls check() before a wait for
// its write queue; while the check is on (the test programs turn it on), such a wait on the main
// thread, made by the main loop's work (its tasks, timers and window events), prints the store and
// what waited on standard error and aborts the program, unless an Allowance is held on the thread.
// A test's own body, which fills its stores on the main thread before the loop runs, is not checked.
void check(const std::string& store, const char* what);
void setEnabled(bool on);

// A main-thread wait for a store that is known and kept for now, named at its site so that every
// one is found by its name. Scoped to the calling thread.
class Allowance {
public:
    explicit Allowance(const char* why);
    ~Allowance();
    Allowance(const Allowance&) = delete;
    Allowance& operator=(const Allowance&) = delete;
};

}  // namespace quenta::StoreWaitCheck
