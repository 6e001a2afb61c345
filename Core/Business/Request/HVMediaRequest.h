#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

class HVModelMessage;

// Pages through a group's media library of one attachment type ("image" for the album, "doc" for
// group files). Older items come from the local table first and from the service (5104) only for
// what the table lacks; newer items always from the service (5105). What is loaded goes into the
// media library, which announces it. One load at a time: a start while one runs is ignored and has
// no outcome of its own.
class HVMediaRequest : public HVRequest {
public:
    static constexpr size_t kPageSize = 24;
    static constexpr int32_t kMediaMessageType = 1;

    HVMediaRequest(int64_t groupId, std::string mediaType, const std::shared_ptr<HVRequestDelegate>& delegate);

    void getMoreHistoryMedia();
    void getMoreNewMedia();

    int64_t groupId() const { return groupId_; }
    bool isHistory() const { return isHistory_.load(); }
    // The rows of the loads: a load the table satisfied replaces them, the service's are appended.
    std::vector<std::shared_ptr<HVModelMessage>> resultArray() const;

private:
    void queryMoreHistory(size_t count, int64_t lastMediaId);
    void queryNewMedia(size_t count, int64_t firstMediaId);
    void query(bool history, size_t count, int64_t mediaId);
    void onAnswer(const std::shared_ptr<ProtocolBase>& packet, bool history);

    const int64_t groupId_;
    const std::string mediaType_;
    const std::string dialogId_;
    std::atomic<bool> isHistory_{false};
    mutable std::mutex resultMutex_;
    std::vector<std::shared_ptr<HVModelMessage>> resultArray_;
};

}  // namespace quenta
