#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"

namespace quenta {

class HVUIImageControl;

// Posted on the default notification centre, without an object, by a single tap on a zoomable
// picture view: the full-screen viewers show or hide their bars.
inline constexpr const char* kShowNotification = "Show";

// A picture on black that zooms: pinching between 0.5 and 2.5 (springing back to at least 1 when
// let go), a double tap toggling between 1 and 2, a single tap posting "Show" after 0.4 s unless a
// second tap follows. The picture is a full-picture image control that takes no taps once it shows
// a picture (so taps reach this view) and retries a failed download on a tap. Made with
// initWithFrame.
class RQImageScrollView : public UIScrollView, public UIScrollViewDelegate {
public:
    static constexpr double kMinimumZoom = 0.5;
    static constexpr double kMaximumZoom = 2.5;
    static constexpr double kSingleTapDelay = 0.4;
    static constexpr double kZoomAnimation = 0.3;

    static std::shared_ptr<RQImageScrollView> initWithFrame(Rect frame);
    ~RQImageScrollView() override;

    const std::shared_ptr<HVUIImageControl>& imageControl() const { return imageControl_; }
    void setImage(std::shared_ptr<UIImage> image);
    void setFileName(const std::filesystem::path& fileName);
    // The full-size picture of the resource: its cached file, else downloaded.
    void setResourceID(const std::string& resourceID);
    std::shared_ptr<UIImage> getCurrImage() const;

    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override;
    void scrollViewDidEndZooming(UIScrollView&, const std::shared_ptr<UIView>& view, double scale) override;

    void touchesBegan(const UITouch& touch) override;
    void singleTag();
    void doubleTag();

private:
    explicit RQImageScrollView(Rect frame) : UIScrollView(frame) {}
    void build();

    std::shared_ptr<HVUIImageControl> imageControl_;
    TimerId pendingSingleTap_ = 0;
};

}  // namespace quenta
