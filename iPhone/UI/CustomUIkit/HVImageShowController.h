#pragma once

#include <filesystem>
#include <memory>

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// A plain full-screen picture viewer pushed on a navigation stack: the picture of a file (filling
// the width) or of bytes (fitted) on black, "保存到相册" to save it to the photo album and "返回" to
// go back.
class HVImageShowController : public UIViewController {
public:
    static std::shared_ptr<HVImageShowController> initWithFileName(const std::filesystem::path& fileName);
    static std::shared_ptr<HVImageShowController> initWithData(const Bytes& data);

    void loadView() override;
    void saveImage();
    void backToPrevious();

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

private:
    HVImageShowController(std::shared_ptr<UIImage> image, UIViewContentMode mode);

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIBarButtonItem> saveButton_;
};

}  // namespace quenta
