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
    RequestSending::send(std::move(message), [self](const std::shared_ptr<ProtocolBase>& packet) { self->queryAdInfoCallback(packet); }, {}, self);
}

void HVQueryAdInfosRequest::queryAdInfoCallback(const std::shared_ptr<ProtocolBase>& packet) {
    if (!packet || packet->getProtocolType() != static_cast<int32_t>(ProtocolQueryAdInfos::kCode)) return;
    ProtocolQueryAdInfos answer;
    answer.parseBody(packet->body());
    const auto ads = answer.adsArray();
    HVAdInfoDataManager().resetAllAds(ads);
    Dispatch::async_main([delegate = delegate_.get(), ads] {
        if (delegate && delegate->onQueryAdInfosResponse) delegate->onQueryAdInfosResponse(ads);
    });
}

}  // namespace quenta
