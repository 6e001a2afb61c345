/*
 * Decodes a new header picture, makes two sizes of it under a fresh id, stores both as files and
 * uploads one. The answer to the upload queues the local update, which hands the same id to the
 * card synchronisation, the user's own card and the member directory. An upload error goes to
 * onError instead.
 */
#include "Core/Business/HVModifyMyCardHeaderImgRequest.h"

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVResourceInfo.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ImageHelper.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

void HVModifyMyCardHeaderImgRequest::run(const CallBack&) {
    const auto image = UIImage::imageWithData(resData_);
    // Thrown before an id is made or a file written, so bytes that are no image leave nothing
    // behind.
    if (!image) throw NamedException("upLoadImg", "无效资源");
    const std::string resId = CoreUtils::getUUID();
    Bytes upload = ImageHelper::imageData(image, kUploadSide, kUploadSide);
    const Bytes head = ImageHelper::imageData(image, kHeadSide, kHeadSide);
    // Has to come before the upload call, which moves these bytes away.
    CoreUtils::writeToFileWithData(upload, resId + "_200");
    CoreUtils::writeToFileWithData(head, resId + "_96");
    HVResourceInfo info;
    info.setResID(resId);
    // Both handlers capture this pointer, which keeps the request alive for as long as the record
    // holds them.
    auto self = std::static_pointer_cast<HVModifyMyCardHeaderImgRequest>(shared_from_this());
    auto record = std::make_shared<MessageManagerDelegate>(
        self, [self](const Error& error, const std::any&) { self->onError(error); },
        [self, resId](const std::shared_ptr<ProtocolBase>&, const std::any&) { self->refreshLocalData(resId); },
        std::any());
    ResourceManager::getInstance()->uploadImgWithData(std::move(upload), info, std::move(record));
}

void HVModifyMyCardHeaderImgRequest::refreshLocalData(const std::string& resId) {
    auto self = std::static_pointer_cast<HVModifyMyCardHeaderImgRequest>(shared_from_this());
    HVServiceInit::getInstance()->addDBQueueWithBlock([self, resId] {
        HVSyncSelfCardRequest::getInstance()->syncCardHeaderReq(resId);
        HVMyselfCardDataManager().updateMySelfCardPhoto(resId);
        if (const auto directory = HVServiceInit::getInstance()->provided<DirectoryServices>()) {
            directory->updateMemberPhotoResId(HVSettings::getInstance()->loginMobileNumber(), resId);
        }
        // Comes last, so the finish is announced only after the update calls above have returned.
        self->notifyFinish();
    });
}

}  // namespace quenta
