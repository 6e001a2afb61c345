#include "Platform/Net/IoThread.h"

#include <cstdio>
#include <exception>
#include <thread>

#include <asio/executor_work_guard.hpp>

namespace quenta {

namespace {
struct Runner {
    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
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
};
}  // namespace

asio::io_context& IoThread::context() {
    // Never destroyed: sockets owned by other static objects may outlive every destructor order.
    static Runner* runner = new Runner;
    return runner->context;
}

}  // namespace quenta
