#pragma once

#include <string>

namespace quenta {

class UIView;

// A view hosted by the department tab's root, one per segment.
class ContacterView {
public:
    virtual ~ContacterView() = default;
    // The view's title.
    virtual std::string nameOfContacterView() const = 0;
    // The tab root is about to appear.
    virtual void onViewWillAppear() = 0;
    // The department tab was selected (true).
    virtual void onControllerShow(bool show) = 0;
};

// The department tab's root as its hosted views see it: a view asks for its current title to be
// shown; a view that is not hosted is ignored.
class HVUIContactListController {
public:
    virtual ~HVUIContactListController() = default;
    virtual void updateViewTitle(const ContacterView& view) = 0;
};

}  // namespace quenta
