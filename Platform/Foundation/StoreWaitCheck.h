#pragma once

#include <string>

namespace quenta::StoreWaitCheck {

// The main thread never waits for a store's write queue: another writer (a catch-up) may hold it
// for seconds, and the window would draw nothing meanwhile. A store calls check() before a wait for
// its write queue; while the check is on (the test programs turn it on), such a wait on the main
// thread, made by the main loop's work (its tasks, timers and window events, a test's taps among
// them, and every screen's load, appearance and layout), prints the store and what waited on
// standard error and aborts the program, unless an Allowance is held on the thread. A test's own
// body, which fills its stores on the main thread before the loop runs, is not checked.
void check(const std::string& store, const char* what);
void setEnabled(bool on);

// A main-thread wait for a store that cannot move, named at its site with why, so that every one
// is found by its name. Scoped to the calling thread. Each wait it lets through on the main loop's
// work is counted under its name.
class Allowance {
public:
    explicit Allowance(const char* why);
    ~Allowance();
    Allowance(const Allowance&) = delete;
    Allowance& operator=(const Allowance&) = delete;
};

// Prints on standard error how many main-loop waits each allowance let through (a test program's end).
void reportAllowed();

}  // namespace quenta::StoreWaitCheck
