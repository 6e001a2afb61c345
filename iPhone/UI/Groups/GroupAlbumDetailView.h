#pragma once

#include <cstdint>
#include <memory>

#include "Platform/UIKit/UIView.h"

namespace quenta {

class HVDeleteQunMessagesRequest;
class HVModelMessage;
class HVUIImageControl;
class HVWaitingView;
class UIButton;
class UILabel;
class UIScrollView;
class UIViewController;
struct HVRequestDelegate;
struct HVUIImageControlDelegate;

// One page of the photo pager: who sent the picture and when, the text sent with it, the picture
// at most 300 points wide, "保存图片" (to the photo album) and, in edit mode for a message the
// service knows, "云端删除" after a yes/no question. Main thread only.
class GroupAlbumDetailView : public UIView {
public:
    static constexpr double kPictureWidth = 300;
    static constexpr const char* kSavedTitle = "图片已成功存入本地相册";
    static constexpr const char* kDeleteQuestion = "确定删除该图片？";

    GroupAlbumDetailView(Rect frame, std::shared_ptr<HVModelMessage> message, bool editMode);
    ~GroupAlbumDetailView() override;

    // Shows another message in this page.
    void reInitWithMsg(std::shared_ptr<HVModelMessage> message);
    // The picture's frame for a loaded size: 300 wide (scaled down when wider), under the text.
    static Size pictureSize(Size loaded);

    void saveImage();
    void deleteImage();
    void stopWaiting();

    int64_t msgServerId() const { return msgServerId_; }
    uint32_t index() const { return index_; }
    void setIndex(uint32_t index) { index_ = index; }
    void setOwnerController(std::weak_ptr<UIViewController> owner) { ownerController_ = std::move(owner); }
    const std::shared_ptr<HVModelMessage>& message() const { return message_; }
    const std::shared_ptr<HVUIImageControl>& imgController() const { return imgController_; }
    const std::shared_ptr<UIButton>& btnSave() const { return btnSave_; }
    const std::shared_ptr<UIButton>& btnDelete() const { return btnDelete_; }
    const std::shared_ptr<UILabel>& labelName() const { return labelName_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }

private:
    void fill();
    void imageSizeChange(Size size);
    void imageClick();

    std::shared_ptr<HVModelMessage> message_;
    bool editMode_;
    int64_t msgServerId_ = 0;
    uint32_t index_ = 0;
    double textHeight_ = 0;
    std::weak_ptr<UIViewController> ownerController_;
    std::shared_ptr<UIScrollView> scrollview_;
    std::shared_ptr<HVUIImageControl> headerController_;
    std::shared_ptr<HVUIImageControl> imgController_;
    std::shared_ptr<UILabel> labelName_;
    std::shared_ptr<UILabel> labelDate_;
    std::shared_ptr<UILabel> labelMsgText_;
    std::shared_ptr<UIButton> btnSave_;
    std::shared_ptr<UIButton> btnDelete_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<HVDeleteQunMessagesRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestListener_;
    std::shared_ptr<HVUIImageControlDelegate> imageListener_;
};

}  // namespace quenta
