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
}  // namespace

void install(std::function<void()> onStop) {
    auto* waiter = new Waiter;  // never destroyed: a signal may come while static objects go
    sigemptyset(&waiter->signals);
    sigaddset(&waiter->signals, SIGINT);
    sigaddset(&waiter->signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &waiter->signals, nullptr);  // threads made from now on inherit it
    waiter->onStop = std::move(onStop);
    waiter->thread = std::thread([waiter] { waiter->run(); });
    ProgramShutdown::add(ProgramShutdown::Step::EndThreads, waiter, [waiter] { waiter->end(); });
}

}  // namespace quenta::StopSignals
