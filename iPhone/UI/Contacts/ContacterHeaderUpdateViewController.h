#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// A 5 × 5 grid of the built-in head pictures ("f01" to "f24", then "f00"). A tap on a picture
// picks it: the observer hears its number ("f01" to "f24" give 1 to 24, "f00" gives 0) and the
// screen pops; a tap between pictures picks nothing.
class ContacterHeaderUpdateViewController : public UIViewController {
public:
    static constexpr int kColumns = 5;
    static constexpr double kSide = 48;
    static constexpr double kStep = 60;
    static constexpr double kMargin = 16;

    ContacterHeaderUpdateViewController();

    void viewDidLoad() override;
    // The picture under a point of the view; -1 for none.
    int indexAtPoint(Point point) const;
    void pick(int index);

    const std::vector<std::string>& sysHeaderArray() const { return sysHeaderArray_; }
    int selectedImgIndex() const { return selectedImgIndex_; }
    const std::string& selectedImgPath() const { return selectedImgPath_; }
    void setSelectedImgIndexObserver(std::function<void(int)> observer) { observer_ = std::move(observer); }

private:
    std::vector<std::string> sysHeaderArray_;
    int selectedImgIndex_ = 0;
    std::string selectedImgPath_;
    std::function<void(int)> observer_;
};

}  // namespace quenta
