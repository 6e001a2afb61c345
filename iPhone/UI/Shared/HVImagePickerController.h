#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/UIActionSheetDelegate.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// The base of the screens that replace a head image: offers the album (and the camera when there
// is one) in a sheet, runs the picker with cropping, squares the cropped picture on black and
// hands its PNG bytes to updateImage(), which each screen overrides. Main thread only.
class HVImagePickerController : public UIViewController, public UIActionSheetDelegate {
public:
    static constexpr int kSheetTagWithCamera = 7180;
    static constexpr int kSheetTagWithoutCamera = 7181;
    static constexpr const char* kDefaultPickerTitle = "头像修改";

    void viewDidLoad() override;
    void viewDidUnload() override;

    // The choice sheet, shown in the application's first window.
    void showImagePicker();
    void didDismissWithButtonIndex(UIActionSheet& sheet, int32_t index) override;

    // The hook: the PNG bytes of the new picture, none when no picture resulted.
    virtual void updateImage(const std::optional<Bytes>& data) { (void)data; }
    // The PNG of the last picture chosen; none when there is none.
    std::optional<Bytes> getImgData() const;

    void imagePickerControllerDidFinishPickingMedia(UIImagePickerController& picker, const PickedMedia& media);
    void imagePickerControllerDidCancel(UIImagePickerController& picker);

    const std::shared_ptr<UIImage>& selectedImg() const { return selectedImg_; }
    void setSelectedImg(std::shared_ptr<UIImage> image) { selectedImg_ = std::move(image); }
    const std::string& pickerTitle() const { return pickerTitle_; }
    void setPickerTitle(std::string title) { pickerTitle_ = std::move(title); }

    // The picture centred on a black square as wide as its longer side; none for none.
    static std::shared_ptr<UIImage> squaredImage(const std::shared_ptr<UIImage>& picture);

private:
    std::shared_ptr<UIImagePickerControllerDelegate> pickerDelegate();

    std::string pickerTitle_;
    std::shared_ptr<UIImage> selectedImg_;
    std::shared_ptr<UIImagePickerControllerDelegate> pickerDelegate_;
};

}  // namespace quenta
