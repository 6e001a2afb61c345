#pragma once

#include <memory>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

class UIActivityIndicatorView;
class UILabel;

// The "附近" button at the left of the map's callouts (tag 1): its text gives way to a spinner
// while a search from this callout runs.
class MapNearbyButton : public UIButton {
public:
    static constexpr int kTag = 1;

    // Made with make(): its parts join it once it is shared.
    static std::shared_ptr<MapNearbyButton> make();
    MapNearbyButton();

    const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }
    void setSearching(bool searching);

private:
    std::shared_ptr<UILabel> text_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
};

// The right side of a callout whose address is looked up: a spinner, shown only while the lookup
// runs (the holder is then 50 points wide), and the detail button (tag 0).
class MapLookupHolder : public UIView {
public:
    static constexpr int kDetailTag = 0;

    static std::shared_ptr<MapLookupHolder> make();
    MapLookupHolder();

    const std::shared_ptr<UIButton>& detailButton() const { return detail_; }
    const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }
    void setLooking(bool looking);

private:
    std::shared_ptr<UIActivityIndicatorView> spinner_;
    std::shared_ptr<UIButton> detail_;
};

// A plain detail button (tag 0), the right side of the other callouts.
std::shared_ptr<UIButton> makeMapDetailButton();

}  // namespace quenta
