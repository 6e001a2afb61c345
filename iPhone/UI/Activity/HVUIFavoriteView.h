#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/UIKit/UIView.h"
#include "iPhone/UI/Shared/ScreenOpener.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

class HVModelFavorite;
class UIGestureRecognizer;

// What a favorite view hands to its owner; an unset entry is not called.
struct HVUIFavoriteViewDelegate {
    // "取消收藏", with the favorite's id.
    std::function<void(int64_t favoriteId)> removeFavorite;
    std::function<void(HVUIImageControl& control)> imageClick;
    // Where a tapped place in the text is opened.
    ScreenOpener openScreen;
};

// One favorite: its title and archive time, the author's picture and name, the message's time and
// text, and its attachment (a picture, a voice message or a file). A long press highlights it (one
// highlighted view at a time) and offers "复制" and, unless hidden, "取消收藏". Main thread only.
class HVUIFavoriteView : public UIView {
public:
    static constexpr double kTextWidth = 215;
    static constexpr double kLongPressSeconds = 0.2;

    // The row height of a favorite: its text's height plus 55, plus 105 for a picture or 55 for
    // another attachment; 0 for none.
    static double getViewHeight(const std::shared_ptr<HVModelFavorite>& favorite);
    // Whether the favorite's attachment counts as a picture (an empty MIME type does).
    static bool hasPicture(const HVModelFavorite& favorite);

    static std::shared_ptr<HVUIFavoriteView> initWithFavorite(Rect frame, const std::shared_ptr<HVModelFavorite>& favorite);
    HVUIFavoriteView(Rect frame, std::shared_ptr<HVModelFavorite> favorite);
    ~HVUIFavoriteView() override;

    const std::shared_ptr<HVModelFavorite>& favorite() const { return favorite_; }
    std::shared_ptr<HVUIFavoriteViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HVUIFavoriteViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool hideRemove() const { return hideRemove_; }
    void setHideRemove(bool hide) { hideRemove_ = hide; }
    // The highlighted view of the whole application; none when it is gone.
    static std::shared_ptr<HVUIFavoriteView> highlighted();

    void copyMsg();
    void removeFavMsg();
    void showMenu(UIGestureRecognizer& recognizer);
    bool canPerformAction(const std::string& action, const void* sender) const override;
    void performAction(const std::string& action) override;

private:
    void build();

    std::shared_ptr<HVModelFavorite> favorite_;
    std::weak_ptr<HVUIFavoriteViewDelegate> delegate_;
    bool hideRemove_ = false;
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
};

}  // namespace quenta
