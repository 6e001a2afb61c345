/*
 * Prepares a new group picture before the settings change itself goes out. One freshly generated
 * resource id ties together the cached files, the group record and the upload. The inherited
 * sendUpdate() runs at once when there are no picture bytes, otherwise from the upload's answer
 * callback.
 */
#include "Core/Business/Request/HVConverGroupUpdateRequest.h"

#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVResourceInfo.h"
#include "Core/Utils/ImageHelper.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

void HVConverGroupUpdateRequest::startAsyn() {
    if (!messageGroup_->updateConverGroupImgData) return sendUpdate();
    const auto image = UIImage::imageWithData(*messageGroup_->updateConverGroupImgData);
    if (!image) return onError(Error{"upLoadImg", 0, "无效资源"});
    const std::string resId = CoreUtils::getUUID();
    // The same bytes are written to the cache and then uploaded, so they are kept in a variable
    // and moved away only in the last call.
    Bytes upload = ImageHelper::imageData(image, kUploadSide, kUploadSide);
    CoreUtils::writeToFileWithData(upload, resId);
    CoreUtils::writeToFileWithData(ImageHelper::imageData(image, kHeadSide, kHeadSide), resId + "_96");
    messageGroup_->converGroupHeaderResourceID = resId;
    HVResourceInfo info;
    info.setResID(resId);
    // Both callbacks capture this pointer, which keeps the request alive until the upload's
    // outcome reaches it.
    auto self = std::static_pointer_cast<HVConverGroupUpdateRequest>(shared_from_this());
    // The resource manager reports only accepted uploads (0 or 801) as answers.
    auto record = std::make_shared<MessageManagerDelegate>(
        self, [self](const Error& error, const std::any&) { self->onError(error); },
        [self](const std::shared_ptr<ProtocolBase>&, const std::any&) { self->sendUpdate(); }, std::any());
    ResourceManager::getInstance()->uploadImgWithData(std::move(upload), info, std::move(record));
}

}  // namespace quenta
