#pragma once

#include <string>

namespace quenta {

// A view hosted by the contacts tab root: its title, and what the root tells it.
class ContacterView {
public:
    virtual ~ContacterView() = default;
    virtual std::string nameOfContacterView() const = 0;
    // The root is about to appear.
    virtual void onViewWillAppear() = 0;
    // The department tab was selected (true).
    virtual void onControllerShow(bool show) = 0;
};

}  // namespace quenta
