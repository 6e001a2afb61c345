#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quenta {

class HVModelMessage;
class HVUIImageControl;

// One album thumbnail: the 200-pixel copy of an image message's picture, tagged with the message's
// local id so a tap can find the message again. The control shows the grey tile until the
// thumbnail is shown (loadPicture): then the stored copy is read off the main thread, and only a
// copy not stored is fetched by the control. A thumbnail that leaves the screen gives its picture
// up (releasePicture), so an album holds the pictures of the rows shown, not of every row seen.
// Main thread only.
class HVUIMessagePhoto : public std::enable_shared_from_this<HVUIMessagePhoto> {
public:
    static constexpr int kThumbnailImageType = 6;

    // None for no message.
    static std::shared_ptr<HVUIMessagePhoto> msgPhotoFromDBMsg(const std::shared_ptr<HVModelMessage>& message);

    const std::shared_ptr<HVUIImageControl>& photo() const { return photo_; }
    int64_t messageID() const { return messageID_; }
    // Once until released: the kept thumbnail at once, else the stored copy read in the background,
    // else (none stored) the control's download of the message's resource.
    void loadPicture();
    // The grey tile again; a read still running is not shown. The next loadPicture reads anew.
    void releasePicture();

private:
    std::string resourceID_;
    bool pictureAsked_ = false;
    std::shared_ptr<HVUIImageControl> photo_;
    int64_t messageID_ = 0;
};

}  // namespace quenta
