#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"
#include "iPhone/UI/Shared/HVHypertext.h"
#include "iPhone/UI/Shared/ScreenOpener.h"

namespace quenta {

class UIButton;

// A clear view that draws a laid-out hypertext: text runs, faces and pins are drawn; each link and
// place piece is a button (tagged with the piece's index) over its rectangle, made afresh whenever
// the hypertext or its layout is set. A tapped link is handed to the application's openURL (never
// to a shell); a tapped place opens the map screen through the owner's opener. Main thread only.
class HVHypertextView : public UIView {
public:
    explicit HVHypertextView(Rect frame = {});

    const std::shared_ptr<HVHypertext>& hypertext() const { return hypertext_; }
    void setHypertext(std::shared_ptr<HVHypertext> hypertext);
    // Lays the hypertext out again when its width differs, takes its size (origin kept) and
    // answers it; zero without a hypertext.
    Size fixSizeWithWidth(double width);
    // Where a tapped place's map is opened.
    void setOpenScreen(ScreenOpener openScreen) { openScreen_ = std::move(openScreen); }

    // The actions of the link and place buttons.
    void urlClicked(const UIButton& button);
    void locationClick(const UIButton& button);

protected:
    void drawContent(Canvas& canvas) const override;

private:
    void makeButtons();
    // The parsed link or place whose piece the button covers; none without a URL.
    const HVHypertextItem* itemOf(const UIButton& button) const;

    std::shared_ptr<HVHypertext> hypertext_;
    ScreenOpener openScreen_;
};

}  // namespace quenta
