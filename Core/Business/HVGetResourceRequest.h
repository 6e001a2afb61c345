#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Business/GuardedDelegate.h"
#include "Core/Business/HVBaseRequest.h"
#include "Platform/Foundation/Bytes.h"

namespace quenta {

// Who hears of a resource fetch, on the main loop. Operations left empty are not called.
struct NSGetResourceDelegate {
    std::function<void(const Bytes& data)> onResponse;
    std::function<void(const std::string& text)> onError;
    std::function<void(int32_t percentage)> onProgress;
};

// Fetches one resource into the resource cache (the resource manager picks the file by the type:
// "1" full picture, "0" 96-pixel copy, "2" 200-pixel copy, otherwise a document) and hands its
// bytes to the delegate. Fetches of one id that run together share one transfer. The delegate gets
// exactly one outcome: the bytes, or the error's text (also "timeout" when startSync() ran out; the
// file may still land in the cache later). The delegate is not kept alive.
class HVGetResourceRequest : public HVBaseRequest {
public:
    HVGetResourceRequest(std::string resId, std::optional<std::string> resType);

    void setDelegate(const std::shared_ptr<NSGetResourceDelegate>& delegate) { delegate_.set(delegate); }
    // The fetched bytes, once fetched.
    std::optional<Bytes> getData() const;

protected:
    void run(const CallBack& callBack) override;
    void requestCallBack(const std::shared_ptr<ProtocolBase>& answer) override;
    void onProgress(float percentage) override;
    void onFailure(const std::string& text) override;

private:
    // Calls the delegate on the main loop, once per request for an outcome.
    void deliver(std::function<void(NSGetResourceDelegate&)> call, bool outcome);

    const std::string resId_;
    const std::optional<std::string> resType_;
    GuardedDelegate<std::weak_ptr<NSGetResourceDelegate>> delegate_;
    mutable std::mutex dataMutex_;
    std::optional<Bytes> data_;
    std::atomic<bool> delivered_{false};
};

}  // namespace quenta
