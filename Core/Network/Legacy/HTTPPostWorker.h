#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

// HTTP POST transfers run by libcurl on a worker thread of its own, so no caller waits for the
// network. What happens to a transfer reaches its listener on the main loop: the response, each
// piece of the answer, then either the end or a failure. A cancelled transfer reports nothing more.
class HTTPPostWorker {
public:
    static constexpr const char* kErrorDomain = "http";

    struct Request {
        std::string url;
        std::vector<std::string> headers;  // "Name: value"
        Bytes body;
        // Connecting, and any stretch without a byte moving, may last this long.
        std::chrono::seconds idleTimeout{30};
    };
    struct Listener {
        std::function<void()> didReceiveResponse;
        std::function<void(const Bytes& data)> didReceiveData;
        std::function<void()> didFinishLoading;
        std::function<void(const Error& error)> didFailWithError;
    };
    using TransferId = uint64_t;

    HTTPPostWorker();
    // Cancels every transfer and waits for the worker thread.
    ~HTTPPostWorker();
    HTTPPostWorker(const HTTPPostWorker&) = delete;
    HTTPPostWorker& operator=(const HTTPPostWorker&) = delete;

    TransferId start(Request request, Listener listener);
    // Call on the main loop (or make sure no event of the transfer runs meanwhile).
    void cancel(TransferId id);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace quenta
