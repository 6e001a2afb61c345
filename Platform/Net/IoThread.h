#pragma once

// First: asio chooses its aligned allocation by the C library's version, which this makes known,
// so every file of the program allocates and frees asio's memory the same way.
#include <cstdlib>

#include <asio/io_context.hpp>

namespace quenta {

// The one thread that runs every socket operation of the program. Started on first use; it ends
// in the last step of ProgramShutdown. Socket completions never run user code here, they are
// posted on.
class IoThread {
public:
    static asio::io_context& context();
    // True on the I/O thread itself.
    static bool isCurrent();
    // True once the thread has ended: nothing runs on it any more.
    static bool hasEnded();
};

}  // namespace quenta
