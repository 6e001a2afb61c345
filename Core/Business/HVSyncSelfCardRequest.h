#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Core/Model/RecordTypes.h"
#include "Core/Utils/Outcome.h"

namespace quenta {

class ProtocolBase;
struct HVPTModelSyncPhotoInfoCmd;

// Synchronises the user's own card (4104) and its head photo (4105) with the service. Each answer
// is announced with its Outcome (the text empty when it has none), a refused one too; a successful card answer
// stores the cards it carries and the service time, then synchronises the head photo. Without a
// session nothing is sent; a transport failure announces nothing. Any thread.
class HVSyncSelfCardRequest : public std::enable_shared_from_this<HVSyncSelfCardRequest> {
public:
    static constexpr const char* kSyncMySelfCardKey = "syncMySelfCard";
    static constexpr const char* kSyncCardHeaderTimeKey = "syncCardHeaderTime";
    static constexpr const char* kSelfCardRefresh = "HVNOTIFY_SELFCARD_REFRESH";
    static constexpr const char* kSelfCardHeaderRefresh = "HVNOTIFY_SELFCARD_HEADER_REFRESH";

    static std::shared_ptr<HVSyncSelfCardRequest> getInstance();
    static void resetInstance();

    // Sends the own card's unsent change, if any, with the stored "syncMySelfCard" time.
    void syncMySelfCardReq();
    void sendSyncSelfCardReq(int64_t lastSyncTime);
    // Sends the head photo `resId` of the own card (none: asks only for the service's changes).
    void syncCardHeaderReq(const Text& resId = std::nullopt);

private:
    void syncSelfCardCallBack(const std::shared_ptr<ProtocolBase>& packet);
    void syncCardHeaderCallBack(const std::shared_ptr<ProtocolBase>& packet);
    // Sets the own card's photo from a head-photo command naming the own card.
    void updateMySelfCardHeaderImgWithSyncCmd(const HVPTModelSyncPhotoInfoCmd& command);
    static void announce(const char* name, const Outcome& outcome);
};

}  // namespace quenta
