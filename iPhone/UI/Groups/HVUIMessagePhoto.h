#pragma once

#include <cstdint>
#include <memory>

namespace quenta {

class HVModelMessage;
class HVUIImageControl;

// One album thumbnail: the 200-pixel copy of an image message's picture, tagged with the message's
// local id so a tap can find the message again.
class HVUIMessagePhoto {
public:
    static constexpr int kThumbnailImageType = 6;

    // None for no message.
    static std::shared_ptr<HVUIMessagePhoto> msgPhotoFromDBMsg(const std::shared_ptr<HVModelMessage>& message);

    const std::shared_ptr<HVUIImageControl>& photo() const { return photo_; }
    int64_t messageID() const { return messageID_; }

private:
    std::shared_ptr<HVUIImageControl> photo_;
    int64_t messageID_ = 0;
};

}  // namespace quenta
