#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/UIActionSheetDelegate.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class RQImageScrollView;

// Hears the picture the person chose to send; the call is optional.
struct HVImageProcessControllerDelegate {
    std::function<void(const Bytes& jpeg)> didWithImageResult;
};

// The preview of a picked photo before it goes into a conversation's input bar: the picture on
// black, zoomable, sent whole ("原图发送", JPEG of quality 1) or reduced ("压缩发送" or the send
// button at the bottom: at most 320 x 480 pixels of area, never enlarged, JPEG within 80 KiB). The
// chosen bytes go to the delegate and the screen closes; it sends nothing itself.
class HVImageProcessController : public UIViewController, public UIActionSheetDelegate {
public:
    static constexpr double kBottomBarHeight = 39;
    static constexpr const char* kFullTitle = "原图发送";
    static constexpr const char* kReducedTitle = "压缩发送";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr double kReducedWidth = 320;
    static constexpr double kReducedHeight = 480;

    enum class ResourceType { image = 0, fileName = 1, resourceID = 2 };

    HVImageProcessController() = default;
    ~HVImageProcessController() override;

    void setImage(std::shared_ptr<UIImage> image);
    void setImgFileName(const std::string& fileName);
    void setImgResourceID(const std::string& resourceID);
    ResourceType resourceType() const { return resourceType_; }
    void setDelegate(std::weak_ptr<HVImageProcessControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    // Sends the reduced picture.
    void quickSend();
    // Offers the two ways of sending.
    void saveImage();
    void popRootViewController();
    void clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) override;

    const std::shared_ptr<RQImageScrollView>& imgScrollView() const { return imgScrollView_; }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }
    const std::shared_ptr<UIButton>& moreButton() const { return moreButton_; }

private:
    void showSource();
    void deliver(const Bytes& jpeg);

    std::shared_ptr<RQImageScrollView> imgScrollView_;
    ResourceType resourceType_ = ResourceType::image;
    std::shared_ptr<UIImage> image_;
    std::string imgFileName_;
    std::string imgResourceID_;
    std::weak_ptr<HVImageProcessControllerDelegate> delegate_;
    std::shared_ptr<UIButton> sendButton_;
    std::shared_ptr<UIButton> moreButton_;
};

}  // namespace quenta
