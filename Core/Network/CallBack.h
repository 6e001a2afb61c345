#pragma once

#include <any>
#include <functional>
#include <memory>
#include <mutex>

namespace quenta {

// A cancellable callback record: a target kept alive, an error and a response handler, and a
// context argument handed back with each call. After cancel() the target and argument are released
// and further calls do nothing. Safe to call and cancel from different threads.
class CallBack {
public:
    using Handler = std::function<void(const std::any& value, const std::any& arg)>;

    CallBack(std::shared_ptr<void> source, Handler onError, Handler onResponse, std::any arg = {});

    void onError(const std::any& value) const;
    void onResponse(const std::any& value) const;
    void cancel();

private:
    void call(const Handler& handler, const std::any& value) const;

    mutable std::mutex mutex_;
    std::shared_ptr<void> source_;
    Handler onError_;
    Handler onResponse_;
    std::any arg_;
};

}  // namespace quenta
