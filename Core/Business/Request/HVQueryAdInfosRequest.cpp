/*
 * Each call draws a new number, sends one query and hands that number to the answer closure, which
 * also keeps the request alive. The callback checks the packet type, uses the number to settle the
 * order, then stores the list and posts it to the main loop.
 */
#include "Core/Business/Request/HVQueryAdInfosRequest.h"

#include "Core/Business/HVAdInfoDataManager.h"
#include "Core/Business/RequestSending.h"
#include "Core/Protocol/ProtocolQueryAdInfos.h"
#include "Core/Utils/HVSettings.h"

namespace quenta {

void HVQueryAdInfosRequest::queryAdInfos() {
    auto message = std::make_shared<ProtocolQueryAdInfos>();
    message->setLoginName(HVSettings::getInstance()->loginMobileNumber());
    message->pack();
    auto self = shared_from_this();
    const uint64_t query = ++queriesSent_;
    RequestSending::send(
        std::move(message),
        [self, query](const std::shared_ptr<ProtocolBase>& packet) { self->queryAdInfoCallback(query, packet); }, {},
        self);
}

void HVQueryAdInfosRequest::queryAdInfoCallback(uint64_t query, const std::shared_ptr<ProtocolBase>& packet) {
    if (!packet || packet->getProtocolType() != static_cast<int32_t>(ProtocolQueryAdInfos::kCode)) return;
    // Stored and posted under the lock, so two workers' answers reach the store and the main loop in
    // the order of their queries.
    std::lock_guard lock(answerMutex_);
    // With queries 1 and 2 out, the answer to 2 moves the mark to 2, so a late answer to 1 is
    // dropped (1 <= 2), as is a second answer to 2.
    if (query <= newestQueryTaken_) return;
    newestQueryTaken_ = query;
    ProtocolQueryAdInfos answer;
    answer.parseBody(packet->body());
    const auto ads = answer.adsArray();
    HVAdInfoDataManager().resetAllAds(ads);
    // The delegate is read when the answer arrives, not when the query went out, so a setDelegate
    // in between redirects the answer.
    Dispatch::async_main([delegate = delegate_.get(), ads] {
        if (delegate && delegate->onQueryAdInfosResponse) delegate->onQueryAdInfosResponse(ads);
    });
}

}  // namespace quenta
