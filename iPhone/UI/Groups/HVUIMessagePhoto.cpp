#include "iPhone/UI/Groups/HVUIMessagePhoto.h"

#include "Core/Model/HVModelMessage.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

std::shared_ptr<HVUIMessagePhoto> HVUIMessagePhoto::msgPhotoFromDBMsg(const std::shared_ptr<HVModelMessage>& message) {
    if (!message) return nullptr;
    auto thumbnail = std::make_shared<HVUIMessagePhoto>();
    thumbnail->messageID_ = message->msgID.value_or(0);
    thumbnail->photo_ = HVUIImageControl::initWithFrameImageTypeAndResourceID(Rect{}, kThumbnailImageType,
                                                                              message->attachResID.value_or(""));
    thumbnail->photo_->setImageTagEx(thumbnail->messageID_);
    return thumbnail;
}

}  // namespace quenta
