#include "Platform/Foundation/StopSignals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta::StopSignals {

namespace {
struct Waiter {
    sigset_t signals;
    std::atomic<bool> ending{false};
    std::function<void()> onStop;
    std::thread thread;

    void run() {
        while (true) {
            int signal = 0;
            if (sigwait(&signals, &signal) != 0 || ending.load()) return;
            RunLoop::main().post(onStop);
        }
    }
    void end() {
        ending = true;
        pthread_kill(thread.native_handle(), SIGTERM);
        thread.join();
    }
};

// Never destroyed, as a signal may come while static objects go; held here so that it stays
// reachable after the program's end has joined its thread.
Waiter* waiter = nullptr;
}  // namespace

void install(std::function<void()> onStop) {
    waiter = new Waiter;
    sigemptyset(&waiter->signals);
    sigaddset(&waiter->signals, SIGINT);
    sigaddset(&waiter->signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &waiter->signals, nullptr);  // threads made from now on inherit it
    waiter->onStop = std::move(onStop);
    waiter->thread = std::thread([installed = waiter] { installed->run(); });
    ProgramShutdown::add(ProgramShutdown::Step::EndThreads, waiter, [installed = waiter] { installed->end(); });
}

}  // namespace quenta::StopSignals
