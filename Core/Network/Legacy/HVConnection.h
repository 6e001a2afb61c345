#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Core/Network/Legacy/HTTPPostWorker.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

// Posts an XML text over HTTP and collects the answer. A refining class replaces the two hooks to
// hear the outcome; both run on the main loop. One post runs at a time: a new one cancels the one
// still running, which then reports nothing.
class HVConnection : public std::enable_shared_from_this<HVConnection> {
public:
    static constexpr auto kTimeout = std::chrono::seconds(30);

    // The one instance, created on first use.
    static std::shared_ptr<HVConnection> getInstance();
    // Forgets the instance (tests).
    static void resetInstance();
    virtual ~HVConnection() = default;

    // Posts `theBody` to `url` (percent-escaped first), with "Content-Type" "text/xml".
    void post(const std::string& url, const std::string& theBody);

    // The answer received so far, as bytes and as text.
    Bytes bufData() const;
    void setBufData(Bytes data);
    std::string dataString() const;
    void setDataString(std::string text);

protected:
    HVConnection() = default;

    // The post failed: not connected, timed out, or broken off.
    virtual void connectionDidFailWithError(const Error& error);
    // The whole answer arrived.
    virtual void connectionContentDidFinishLoading(const std::string& content);

private:
    // Events of the running post (main loop).
    void didReceiveResponse();
    void didReceiveData(const Bytes& data);
    void didFailWithError(const Error& error);
    void didFinishLoading();

    mutable std::mutex mutex_;
    std::unique_ptr<HTTPPostWorker> worker_;  // started by the first post
    std::optional<HTTPPostWorker::TransferId> connection_;
    Bytes bufData_;
    std::string dataString_;
};

}  // namespace quenta
