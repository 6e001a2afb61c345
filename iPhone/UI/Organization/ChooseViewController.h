#pragma once

namespace quenta {

// The contact chooser as its sources see it: it recounts the chosen contacts when told.
class ChooseViewController {
public:
    virtual ~ChooseViewController() = default;
    virtual void updateSelectedCount() = 0;
};

}  // namespace quenta
