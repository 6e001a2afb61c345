#include "Platform/Net/IoThread.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>

#include <asio/executor_work_guard.hpp>

#include "Platform/Foundation/ProgramShutdown.h"

namespace quenta {

namespace {
struct Runner {
    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
    std::atomic<bool> ended{false};
    std::thread thread{[this] {
        while (true) {
            try {
                context.run();
                return;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "io thread: a handler threw: %s\n", e.what());
            }
        }
    }};

    void end() {
        context.stop();
        thread.join();
        ended = true;
    }
};

Runner& runner() {
    // Never destroyed: sockets owned by static objects may outlive every destructor order; what
    // is posted after the thread ended is kept, not run.
    static Runner* const runner = [] {
        auto* made = new Runner;
        ProgramShutdown::add(ProgramShutdown::Step::EndThreads, made, [made] { made->end(); });
        return made;
    }();
    return *runner;
}
}  // namespace

asio::io_context& IoThread::context() { return runner().context; }

bool IoThread::isCurrent() { return runner().context.get_executor().running_in_this_thread(); }

bool IoThread::hasEnded() { return runner().ended.load(); }

}  // namespace quenta
