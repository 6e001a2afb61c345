#include "Platform/Foundation/ProgramShutdown.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta {

namespace {
struct ShutdownRegistry {
    std::mutex mutex;
    struct Action {
        const void* key;
        std::function<void()> run;
    };
    std::map<ProgramShutdown::Step, std::vector<Action>> steps;
    std::atomic<bool> begun{false};
};
ShutdownRegistry& shutdownRegistry() {
    static auto* registry = new ShutdownRegistry;  // never destroyed: registrations may come from static objects
    return *registry;
}

// The actions of a step, newest first; taken out, so each runs once.
std::vector<ShutdownRegistry::Action> take(ProgramShutdown::Step step) {
    auto& all = shutdownRegistry();
    std::lock_guard lock(all.mutex);
    auto actions = std::move(all.steps[step]);
    all.steps.erase(step);
    return {actions.rbegin(), actions.rend()};
}

void runStep(ProgramShutdown::Step step) {
    for (const auto& action : take(step)) action.run();
}

// Waits for the tasks running on the pools; a task may need the main loop to end (a reply posted
// to it, a time-out timer), so the loop keeps turning when this is its thread.
void finishRunningTasks() {
    RunLoop& main = RunLoop::main();
    const bool onMainLoop = main.isLoopThread();
    const auto slice = std::chrono::milliseconds(onMainLoop ? 5 : 1000);
    while (!(Dispatch::globalQueue().waitUntilIdle(slice) && Dispatch::waitingQueue().waitUntilIdle(slice))) {
        if (onMainLoop) main.runPending();
    }
    Dispatch::globalQueue().stop();
    Dispatch::waitingQueue().stop();
}
}  // namespace

void ProgramShutdown::add(Step step, const void* key, std::function<void()> action) {
    auto& all = shutdownRegistry();
    std::lock_guard lock(all.mutex);
    auto& actions = all.steps[step];
    std::erase_if(actions, [key](const ShutdownRegistry::Action& each) { return each.key == key; });
    actions.push_back({key, std::move(action)});
}

bool ProgramShutdown::hasBegun() { return shutdownRegistry().begun.load(); }

void ProgramShutdown::run() {
    if (shutdownRegistry().begun.exchange(true)) return;
    Dispatch::globalQueue().close();
    Dispatch::waitingQueue().close();
    runStep(Step::CloseConnections);
    finishRunningTasks();
    Dispatch::waitUntilSerialQueuesIdle();
    runStep(Step::ReleaseServices);
    runStep(Step::EndThreads);
}

}  // namespace quenta
