/*
 * Builds an album thumbnail from an image message and decides when its picture is held. A load
 * tries the thumbnail the reader already keeps, then a background read of the cached file, then
 * the control's own fetch by resource id. The pictureAsked_ flag makes repeated loads and releases
 * harmless and tells a finishing read whether its picture is still wanted.
 */
#include "iPhone/UI/Groups/HVUIMessagePhoto.h"

#include "Core/Model/HVModelMessage.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Groups/ThumbnailReader.h"

namespace quenta {

std::shared_ptr<HVUIMessagePhoto> HVUIMessagePhoto::msgPhotoFromDBMsg(const std::shared_ptr<HVModelMessage>& message) {
    if (!message) return nullptr;
    auto thumbnail = std::make_shared<HVUIMessagePhoto>();
    thumbnail->messageID_ = message->msgID.value_or(0);
    thumbnail->resourceID_ = message->attachResID.value_or("");
    thumbnail->photo_ = HVUIImageControl::initWithFrameAndImageType(Rect{}, kThumbnailImageType);
    thumbnail->photo_->setImageTagEx(thumbnail->messageID_);
    return thumbnail;
}

void HVUIMessagePhoto::loadPicture() {
    if (pictureAsked_) return;
    pictureAsked_ = true;
    const std::string file = photo_->cacheFileOf(resourceID_);
    if (file.empty()) {
        photo_->setResourceID(resourceID_);
        return;
    }
    const Size shown = photo_->bounds().size;
    if (auto kept = ThumbnailReader::shared().kept(file, shown)) {
        photo_->setImage(std::move(kept));
        return;
    }
    // The read can finish after the album has dropped this thumbnail, so the callback holds it
    // weakly. It also checks pictureAsked_ again, because a release in between must leave the tile
    // showing.
    std::weak_ptr<HVUIMessagePhoto> weak = weak_from_this();
    ThumbnailReader::shared().read(file, shown, [weak](std::shared_ptr<UIImage> thumbnail) {
        const auto self = weak.lock();
        if (!self || !self->pictureAsked_) return;
        if (thumbnail)
            self->photo_->setImage(std::move(thumbnail));
        else
            self->photo_->setResourceID(self->resourceID_);
    });
}

void HVUIMessagePhoto::releasePicture() {
    if (!pictureAsked_) return;
    pictureAsked_ = false;
    photo_->setImageDefault();
}

}  // namespace quenta
