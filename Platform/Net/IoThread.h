#pragma once

#include <asio/io_context.hpp>

namespace quenta {

// The one thread that runs every socket operation of the program. Started on first use and kept
// for the life of the process; socket completions never run user code here, they are posted on.
class IoThread {
public:
    static asio::io_context& context();
};

}  // namespace quenta
