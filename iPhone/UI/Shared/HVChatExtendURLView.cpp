/*
 * Builds the card of a link message from its articles and opens the one that is tapped. setContent
 * removes the old views, then makes either a single large card or a headline with rows; the static
 * size functions split on the same count, so a height asked for beforehand fits the views built
 * later. The article views start from articleView, whose button carries its item to itemViewPress,
 * and that hands the finished web page to openScreen_. Positions inside the single card are worked
 * out only when it is built, so the frame or auto-resizing should be set before the content.
 */
#include "iPhone/UI/Shared/HVChatExtendURLView.h"

#include <algorithm>
#include <cctype>

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ImageHelperCategories.h"
#include "Core/Utils/ToastPresenter.h"
#include "Core/Utils/Utils.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/HVChatExtendURLViewButton.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {
namespace {

constexpr double kSeparatorAlpha = 0.3;
constexpr double kPreviewFooterHeight = 31.5;
constexpr double kPreviewCaptionHeight = 35;
// The width is the card's 200 less a margin of 5 on both sides. The height caps the summary, so a
// single card is at most 150 + 210.5 = 360.5 high.
constexpr Size kSummaryBox{190, 150};

double summaryHeight(const HVModelURLContentItem& item) {
    // An article without a summary adds nothing, which leaves its card 210.5 high.
    if (!item.text || item.text->empty()) return 0;
    return sizeWithFont(*item.text, UIFont::systemFontOfSize(HVChatExtendURLView::kSummaryFontSize), kSummaryBox).height;
}

std::shared_ptr<UILabel> previewLabel(Rect frame, const Text& text, const UIFont& font, int lines) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text.value_or(""));
    label->setFont(font);
    label->setNumberOfLines(lines);
    label->setBackgroundColor(std::nullopt);
    // The labels lie in front of the article's button; with interaction off, a touch on the text
    // goes through to that button.
    label->setUserInteractionEnabled(false);
    return label;
}

std::shared_ptr<UIView> separator(Rect frame) {
    auto line = std::make_shared<UIView>(frame);
    line->setBackgroundColor(UIColor::white(0.5, kSeparatorAlpha));
    line->setUserInteractionEnabled(false);
    return line;
}

std::shared_ptr<HVUIImageControl> picture(Rect frame, const Text& url) {
    auto control = HVUIImageControl::initWithFrameImageTypeAndURL(frame, HVUIImageControl::kPictureType, url.value_or(""));
    control->setDisableWhenExist(true);
    return control;
}

std::string lowered(std::string_view text) {
    std::string lower(text);
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes of non-ASCII text can have where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The host of an authority "user@host:port" or of a host setting "host:port".
std::string hostOf(std::string_view authority) {
    // The last '@' ends the user part, so an earlier one inside that part is not taken for the
    // start of the host. "me@Host:8080" gives "host".
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    return lowered(authority.substr(0, authority.find(':')));
}

// Whether the link is an http(s) address of the service's own web host, the only one that may
// learn who the user is.
bool leadsToServiceWebHost(const std::string& link) {
    const std::string lower = lowered(link);
    size_t start = 0;
    if (lower.starts_with("http://")) {
        start = 7;
    } else if (lower.starts_with("https://")) {
        start = 8;
    } else {
        return false;
    }
    const std::string_view rest = std::string_view(link).substr(start);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    return !authority.empty() && hostOf(authority) == hostOf(HVSettings::webHost());
}

// The link with the user's card name and mobile appended as "_ckey".
std::string withIdentity(const std::string& link) {
    const auto card = HVMyselfCardDataManager().findMySelfCard();
    const std::string name = card ? card->alias.value_or("") : "";
    const std::string mobile = HVSettings::getInstance()->loginMobileNumber();
    // Both values are escaped first so that '&' or '=' inside a name cannot break up the pairs.
    // The encoded whole is escaped once more below, because Base64 text can itself contain
    // characters with a meaning in a query. A missing card or alias leaves the name empty.
    const std::string identity =
        "name=" + PercentEscapes::escapeQueryValue(name) + "&telephone=" + PercentEscapes::escapeQueryValue(mobile);
    const std::string key = PercentEscapes::escapeQueryValue(Base64::encode(std::string_view(identity)));
    return link + (link.find('?') == std::string::npos ? "?_ckey=" : "&_ckey=") + key;
}

}  // namespace

Size HVChatExtendURLView::sizeOfURLMessageViewWithCount(int64_t count) {
    if (count < 2) return {kWidth, kSingleHeight};
    // The headline is as tall as two rows, hence the one extra row height: three articles take 120
    // + 2 * 60 = 240, the same as 60 * 3 + 60.
    return {kWidth, kRowHeight * static_cast<double>(count) + kRowHeight};
}

Size HVChatExtendURLView::sizeOfURLMessageViewWithContent(const HVModelURLContent& content) {
    if (content.items.size() >= 2) return sizeOfURLMessageViewWithCount(static_cast<int64_t>(content.items.size()));
    if (content.items.empty()) return {kWidth, kSingleHeight};
    return {kWidth, summaryHeight(*content.items.front()) + kSingleFrameHeight};
}

HVChatExtendURLView::HVChatExtendURLView(Rect frame) : UIView(frame) {}

void HVChatExtendURLView::setContent(std::shared_ptr<const HVModelURLContent> content) {
    // This compares pointers, so changes made inside the same content object do not rebuild the
    // card.
    if (content == content_) return;
    content_ = std::move(content);
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    // Null or empty content leaves the card blank at the height it had.
    if (!content_ || content_->items.empty()) return;
    // The view takes its height before the articles, which resize with it, are added.
    if (autoResize_) setHeight(sizeOfURLMessageViewWithContent(*content_).height);
    const auto& items = content_->items;
    if (items.size() == 1) {
        addSubview(viewForSingleItemContentItem(items.front()));
        return;
    }
    addSubview(viewForHeaderContentItem(items.front()));
    // Rows begin under the headline: the second article stands at y 120, the third at 180.
    double y = kHeadlineHeight;
    for (size_t index = 1; index < items.size(); ++index) {
        auto row = viewForContentItem(items[index]);
        row->setFrame({{0, y}, row->frame().size});
        addSubview(row);
        y += kRowHeight;
    }
}

void HVChatExtendURLView::setAutoResize(bool autoResize) {
    autoResize_ = autoResize;
    // Without content the height waits for setContent. Switching the flag off keeps the current
    // height.
    if (autoResize_ && content_) setHeight(sizeOfURLMessageViewWithContent(*content_).height);
}

void HVChatExtendURLView::setHeight(double height) {
    Rect frame = this->frame();
    frame.size.height = height;
    setFrame(frame);
}

std::shared_ptr<UIView> HVChatExtendURLView::articleView(Rect frame, const std::shared_ptr<const HVModelURLContentItem>& item) {
    auto container = std::make_shared<UIView>(frame);
    container->setBackgroundColor(std::nullopt);
    container->setAutoresizingMask(flexibleWidth | flexibleHeight);
    auto button = std::make_shared<HVChatExtendURLViewButton>(Rect{{0, 0}, frame.size});
    button->content = item;
    button->setBackgroundImage(PureColor::imageWithColor(UIColor::white(1)), UIControl::normal);
    button->setBackgroundImage(PureColor::imageWithColor(UIColor::white(0.85)), UIControl::highlighted);
    button->setAutoresizingMask(flexibleWidth | flexibleHeight);
    // The view owns the button through its subviews, so a strong reference in the handler would
    // keep both alive forever. shared_from_this also requires that a shared_ptr already owns the
    // view when content is set.
    std::weak_ptr<HVChatExtendURLView> weakSelf = std::static_pointer_cast<HVChatExtendURLView>(shared_from_this());
    button->addTarget(
        this,
        [weakSelf](UIControl& sender) {
            if (auto self = weakSelf.lock()) self->itemViewPress(static_cast<const HVChatExtendURLViewButton&>(sender));
        },
        UIControl::touchUpInside);
    container->addSubview(button);
    return container;
}

std::shared_ptr<UIView> HVChatExtendURLView::viewForSingleItemContentItem(const std::shared_ptr<const HVModelURLContentItem>& item) {
    // Without auto-resizing the card fills the frame it was given, and the summary gets what is
    // left: in a frame 280 high, 280 - 210.5 = 69.5.
    const Size size = autoResize_ ? Size{kWidth, summaryHeight(*item) + kSingleFrameHeight} : frame().size;
    const double w = size.width;
    const double h = size.height;
    auto view = articleView({{0, 0}, size}, item);
    const UIFont body = UIFont::systemFontOfSize(kSummaryFontSize);
    view->addSubview(previewLabel({5, 5, w - 10, 44}, item->title, UIFont::boldSystemFontOfSize(kTitleFontSize), 2));
    view->addSubview(picture({5, 54, w - 10, 115}, item->imageUrl));
    // The summary starts at 174, followed by a gap of 5 and the footer of 31.5, which together
    // make the 210.5 of kSingleFrameHeight. Moving one of these parts means changing that constant
    // as well.
    view->addSubview(previewLabel({5, 174, w - 10, h - kSingleFrameHeight}, item->text, body, 0));
    view->addSubview(separator({0, h - kPreviewFooterHeight, kWidth, 1}));
    view->addSubview(previewLabel({5, h - kPreviewFooterHeight, w - 10, kPreviewFooterHeight}, std::string("查看全文"), body, 1));
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("arrow_in.png"));
    // The arrow is centred in the footer: its middle lies at h - 22.75 + 7 = h - 15.75, half of
    // 31.5 above the bottom edge.
    arrow->setFrame({w - 15, h - 22.75, 10, 14});
    view->addSubview(arrow);
    return view;
}

std::shared_ptr<UIView> HVChatExtendURLView::viewForHeaderContentItem(const std::shared_ptr<const HVModelURLContentItem>& item) {
    auto view = articleView({0, 0, kWidth, kHeadlineHeight}, item);
    auto headline = picture({5, 5, 190, 110}, item->imageUrl);
    headline->setTextString(item->title.value_or(""));
    // The caption is a strip along the bottom of the 110 high picture, from y 75, inset by 5 at
    // both sides.
    headline->setCaptionFrame(Rect{5, 110 - kPreviewCaptionHeight, 190 - 10, kPreviewCaptionHeight});
    const auto& caption = headline->imageText();
    caption->setFont(UIFont::boldSystemFontOfSize(kTitleFontSize));
    caption->setTextColor(UIColor::white(1));
    caption->setTextAlignment(UITextAlignment::left);
    caption->setBackgroundColor(UIColor::white(0.25, 0.7));
    view->addSubview(headline);
    return view;
}

std::shared_ptr<UIView> HVChatExtendURLView::viewForContentItem(const std::shared_ptr<const HVModelURLContentItem>& item) {
    auto view = articleView({0, 0, kWidth, kRowHeight}, item);
    view->addSubview(previewLabel({5, 0, 130, kRowHeight}, item->title, UIFont::systemFontOfSize(kSummaryFontSize), 2));
    auto thumbnail = picture({145, 5, 50, 50}, item->imageUrl);
    thumbnail->setAutoresizingMask(flexibleLeftMargin | flexibleTopMargin | flexibleBottomMargin);
    // Types 1 and 2 put a voice or video icon over the thumbnail; other types show the picture
    // alone.
    if (item->type == 1 || item->type == 2) {
        auto overlay = std::make_shared<UIImageView>(UIImage::imageNamed(item->type == 1 ? "icon_voiceBand.png" : "icon_video.png"));
        overlay->setFrame({0, 0, 50, 50});
        thumbnail->setCustomImageView(overlay);
    }
    view->addSubview(thumbnail);
    view->addSubview(separator({0, 0, kWidth, 1}));
    return view;
}

void HVChatExtendURLView::itemViewPress(const HVChatExtendURLViewButton& button) {
    if (!Utils::connectedToNetwork()) {
        ToastPresenter::show(kNoNetwork, ToastPresenter::kDefaultDuration, ToastPresenter::kPositionCenter);
        return;
    }
    if (!button.content) return;
    std::string link = button.content->url.value_or("");
    // An article that fails either test still opens, only without the key.
    if (button.content->flag == 1 && leadsToServiceWebHost(link)) link = withIdentity(link);
    if (!openScreen_) return;
    auto web = ScreenNavigation::current().webPage("", link);
    if (!web) return;
    // UIKit reads this flag when the page is pushed, so it has to be set before the page is handed
    // over.
    web->setHidesBottomBarWhenPushed(true);
    openScreen_(std::move(web));
}

}  // namespace quenta
