#pragma once

#include <cstdint>
#include <memory>

#include "Core/Model/HVModelURLContent.h"
#include "Platform/UIKit/UIView.h"
#include "iPhone/UI/Shared/ScreenOpener.h"

namespace quenta {

class HVChatExtendURLViewButton;

// The card of a link message, 200 points wide: one article as a large card (title, picture,
// summary, "查看全文"); several as a headline (the first article's picture with its title) and a
// row per further article. A tap on an article opens its link in the in-application web screen;
// an article that asks for the user's identity gets it ("_ckey") only when its link leads to the
// service's own web host. Main thread only.
class HVChatExtendURLView : public UIView {
public:
    static constexpr double kWidth = 200;
    static constexpr double kSingleHeight = 280;
    static constexpr double kRowHeight = 60;
    static constexpr double kHeadlineHeight = 120;
    // The single article's height without its summary.
    static constexpr double kSingleFrameHeight = 210.5;
    static constexpr double kSummaryFontSize = 15.5;
    static constexpr double kTitleFontSize = 17.5;
    static constexpr const char* kNoNetwork = "手机没有网络";

    // Before the content is known: from the count of articles. 200 x 280 below 2, else 60 n + 60.
    static Size sizeOfURLMessageViewWithCount(int64_t count);
    // Once it is known; one article: its summary's height in 15.5 pt within 190 x 150, plus 210.5.
    static Size sizeOfURLMessageViewWithContent(const HVModelURLContent& content);

    explicit HVChatExtendURLView(Rect frame = {});

    const std::shared_ptr<const HVModelURLContent>& content() const { return content_; }
    // Another content replaces the article views; the same one builds nothing.
    void setContent(std::shared_ptr<const HVModelURLContent> content);
    bool autoResize() const { return autoResize_; }
    // When set, the view takes the height its content needs.
    void setAutoResize(bool autoResize);
    // Where an article's page is opened.
    void setOpenScreen(ScreenOpener openScreen) { openScreen_ = std::move(openScreen); }

    // The tap on an article.
    void itemViewPress(const HVChatExtendURLViewButton& button);

private:
    std::shared_ptr<UIView> viewForSingleItemContentItem(const std::shared_ptr<const HVModelURLContentItem>& item);
    std::shared_ptr<UIView> viewForHeaderContentItem(const std::shared_ptr<const HVModelURLContentItem>& item);
    std::shared_ptr<UIView> viewForContentItem(const std::shared_ptr<const HVModelURLContentItem>& item);
    // A clear container of the size holding the article's button.
    std::shared_ptr<UIView> articleView(Rect frame, const std::shared_ptr<const HVModelURLContentItem>& item);
    void setHeight(double height);

    std::shared_ptr<const HVModelURLContent> content_;
    bool autoResize_ = false;
    ScreenOpener openScreen_;
};

}  // namespace quenta
