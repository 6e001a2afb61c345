#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class RQImageScrollView;

// The full-screen picture viewer: the picture on black in a zoomable view, a single tap showing or
// hiding the navigation bar, "保存到相册" saving the picture to the photo album and "返回" (or the
// Escape key, whether the bar shows or not) closing the modal presentation. Owners put it in a
// navigation controller of its own and present that; the viewer makes that bar black and
// translucent, with the picture under it, so nothing of the screen below shows where the hidden
// bar was and a tap there reaches the picture. The last source set (resource id, file or picture)
// is shown.
class RQImageScrollViewController : public UIViewController {
public:
    static constexpr double kBarAnimation = 0.4;
    static constexpr Rect kPictureFrame{{0, 0}, {320, 460}};

    RQImageScrollViewController() = default;
    ~RQImageScrollViewController() override;

    // The viewer of a stored picture, in its own navigation controller, presented over the owner.
    static void presentResource(UIViewController& owner, const std::string& resourceID);

    const std::string& imgResourceID() const { return imgResourceID_; }
    void setImgResourceID(const std::string& resourceID);
    const std::string& imgFileName() const { return imgFileName_; }
    void setImgFileName(const std::string& fileName);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void saveImage();
    void popRootViewController();
    void showBar();

    const std::shared_ptr<RQImageScrollView>& scrollView() const { return scrollView_; }
    bool barHidden() const { return barHidden_; }

private:
    enum class Source { picture, file, resource };
    // Hands the source of the recorded kind to the scroll view.
    void showSource();
    // The photo album's answer: the button works again and an alert tells the outcome.
    void didFinishSaving(bool saved);

    std::string imgFileName_;
    std::string imgResourceID_;
    std::shared_ptr<UIImage> image_;
    Source source_ = Source::picture;
    bool barHidden_ = false;
    std::shared_ptr<RQImageScrollView> scrollView_;
    std::shared_ptr<UIBarButtonItem> saveButton_;
};

}  // namespace quenta
