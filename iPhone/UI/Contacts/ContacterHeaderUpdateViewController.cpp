/*
 * Places the built-in pictures in a fixed grid and turns a tap into a pick. Drawing and hit test
 * each compute a square from the list index with the same margin, step and column count, so a
 * change to one formula must be made in the other too. A pick is stored before the observer hears
 * it, and the screen pops last.
 */
#include "iPhone/UI/Contacts/ContacterHeaderUpdateViewController.h"

#include <cstdio>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"

namespace quenta {

ContacterHeaderUpdateViewController::ContacterHeaderUpdateViewController() {
    for (int number = 1; number <= 24; ++number) {
        char name[8];
        std::snprintf(name, sizeof name, "f%02d", number);
        sysHeaderArray_.push_back(name);
    }
    // Being last gives this name index 24, the one that pick turns into number 0.
    sysHeaderArray_.push_back("f00");
}

void ContacterHeaderUpdateViewController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::rgba(0.5, 0.5, 0.5));
    for (size_t i = 0; i < sysHeaderArray_.size(); ++i) {
        auto picture = std::make_shared<UIImageView>(Rect{kMargin + kStep * double(i % kColumns),
                                                          kMargin + kStep * double(i / kColumns), kSide, kSide});
        picture->setImage(UIImage::imageNamed(sysHeaderArray_[i] + ".png"));
        view()->addSubview(picture);
    }
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(this, [this](UIGestureRecognizer& recognizer) {
        pick(indexAtPoint(recognizer.locationInView(view().get())));
    });
    view()->addGestureRecognizer(tap);
    UIViewController::viewDidLoad();
}

int ContacterHeaderUpdateViewController::indexAtPoint(Point point) const {
    for (size_t i = 0; i < sysHeaderArray_.size(); ++i) {
        // Index 7 is column 2, row 1, so its square starts at x 136, y 76.
        const Rect square{kMargin + kStep * double(i % kColumns), kMargin + kStep * double(i / kColumns), kSide, kSide};
        if (square.contains(point)) return static_cast<int>(i);
    }
    return -1;
}

void ContacterHeaderUpdateViewController::pick(int index) {
    if (index < 0 || index >= static_cast<int>(sysHeaderArray_.size())) return;
    selectedImgPath_ = sysHeaderArray_[index];
    // Index 0 gives 1, 23 gives 24, and the last index, 24, gives 0.
    selectedImgIndex_ = index + 1 < static_cast<int>(sysHeaderArray_.size()) ? index + 1 : 0;
    if (observer_) observer_(selectedImgIndex_);
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
