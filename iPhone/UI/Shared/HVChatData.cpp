/*
 * Turns a stored message into a display model whose size is known before any view exists. build
 * copies the fields, settles the message's kind and lays out the text or link card; currSize_ is
 * set by that step, and the attachment, card footer and title line are then added to it. Link
 * content comes from the cache or is fetched in the background, and its arrival is announced by a
 * notification that the bubbles listen for. estimatedHeight follows the same sums without
 * measuring text or loading pictures.
 */
#include "iPhone/UI/Shared/HVChatData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Core/Business/HVLinkContentFetcher.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/Model/AttachmentName.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelURLContent.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/JsonDocument.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Shared/HVChatExtendURLView.h"
#include "iPhone/UI/Shared/HVHypertext.h"

namespace quenta {
namespace {

constexpr double kTextLineHeight = 20;
constexpr double kTextFontSize = 15.5;
constexpr double kVoiceFontSize = 12;
constexpr Size kMinimumTextSize{120, 24};
constexpr double kSystemFontSize = 12;
constexpr double kSystemLineHeight = 15;
constexpr double kMinimumSystemLineHeight = 30;
constexpr double kSystemLineMargin = 10;
// An empty text still counts with the minimum height of 24, so a message that is only an
// attachment gives 20 of it back and keeps 4.
constexpr double kNoTextReduction = 20;
constexpr const char* kNoTime = "00:00";
// The width a byte of text takes on average, between a Chinese character's three bytes and a
// Latin letter's one.
constexpr double kEstimatedWidthPerByte = 5.2;

// The integer after "count=" in the URL's query; 0 without one.
int64_t countInQuery(const std::string& url) {
    const size_t question = url.find('?');
    if (question == std::string::npos) return 0;
    const std::string_view query = std::string_view(url).substr(question + 1);
    const size_t at = query.find("count=");
    if (at == std::string_view::npos) return 0;
    const std::string_view digits = query.substr(at + 6);
    int64_t count = 0;
    // Reading stops at the first character that is not part of the number, so "count=3&type=1"
    // gives 3. No digits or a number too large for int64_t is an error and gives 0.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    return error == std::errc() ? count : 0;
}

// Must name the same categories as kCards in HVChatCellView.cpp, which draws the footer in the
// height reserved on the strength of this test.
bool hasCard(int32_t category) { return category == 1 || category == 2 || category == 3 || category == 4 || category == 7; }

}  // namespace

HVChatData::HVChatData() = default;

HVChatData::~HVChatData() = default;

// build runs on an object already owned by a shared_ptr, not in the constructor, because fetching
// link content takes weak_from_this. A null message gives a null model.
std::shared_ptr<HVChatData> HVChatData::initWithMsg(const std::shared_ptr<const HVModelMessage>& message, double maxWidth) {
    if (!message) return nullptr;
    auto data = std::make_shared<HVChatData>();
    data->build(*message, maxWidth);
    return data;
}

void HVChatData::makeModelsAsMessagesArrive() {
    HVUserMessageBuzManager::defaultDialogMsgCache().setModelMaker(
            [](const std::shared_ptr<HVModelMessage>& message) { return initWithMsg(message); });
}

std::shared_ptr<HVChatData> HVChatData::ofOpenConversation(const std::shared_ptr<HVModelMessage>& message) {
    return HVUserMessageBuzManager::defaultDialogMsgCache().modelOf(
            message, [](const std::shared_ptr<HVModelMessage>& record) { return initWithMsg(record); });
}

std::shared_ptr<HVChatData> HVChatData::madeOfOpenConversation(const std::shared_ptr<HVModelMessage>& message) {
    return HVUserMessageBuzManager::defaultDialogMsgCache().modelOf(message, {});
}

// Has to follow build whenever its sums change, or rows will jump when the true height replaces
// the estimate. A system line is a flat 30 without a title line, and an unknown content type
// counts as the title line alone, as in build.
double HVChatData::estimatedHeight(const HVModelMessage& message) {
    if (message.kind() == MessageKind::group && message.address.value_or("").empty()) return kMinimumSystemLineHeight;
    const int64_t content = message.contentType.value_or(0);
    if (content == kURLContent) return HVChatExtendURLView::sizeOfURLMessageViewWithCount(0).height + kTitleLineHeight;
    if (content != kText && content != kAttachment) return kTitleLineHeight;
    const size_t bytes = std::min(message.msgText.value_or("").size(), ReceivedMessageCheck::kMaxTextBytes);
    const double lines = std::ceil(static_cast<double>(bytes) * kEstimatedWidthPerByte / kDefaultWidth);
    // One estimated line gives 20 and is raised to 24; three lines give 60.
    double height = std::max(lines * kTextLineHeight, kMinimumTextSize.height);
    if (!message.attachResID.value_or("").empty()) {
        const std::string mime = message.mimeType.value_or("");
        // The picture is not loaded here, so it counts as a square of the greatest width, just as
        // addAttachment does when the file cannot be read.
        height += CoreUtils::isImageWithMimeType(message.mimeType) ? kMaxPictureWidth
                  : CoreUtils::isVoiceWithMimeType(mime)        ? kVoiceHeight
                                                                : kFileHeight;
        if (bytes == 0) height -= kNoTextReduction;
    }
    if (hasCard(static_cast<int32_t>(message.category.value_or(0)))) height += kCardFooterHeight;
    return height + kTitleLineHeight;
}

// The order matters: the text, MIME type, width and message kind have to be set before the layout
// steps, which read them from the members.
void HVChatData::build(const HVModelMessage& message, double width) {
    serverID = message.serverID.value_or(0);
    msgText = message.msgText.value_or("");
    // A store may hold a text from before texts were capped: it shows as the capped ones do.
    if (msgText.size() > ReceivedMessageCheck::kMaxTextBytes) msgText = ReceivedMessageCheck::kTooLargeText;
    attachementResID = message.attachResID.value_or("");
    createDate = message.dateStr();
    // No text has been laid out yet, so this only stores the time; a system line takes it up
    // further down.
    setCreateTime(message.timeStr());
    category = static_cast<int32_t>(message.category.value_or(0));
    refId = message.refId.value_or(0);
    attachementResName = message.attachmentName.value_or("");
    mimeType = message.mimeType.value_or("");
    contentType = static_cast<int32_t>(message.contentType.value_or(0));
    // A negative width asks for the default. System lines have a default of their own, set below
    // once the kind is known.
    maxWidth = width < 0 ? kDefaultWidth : width;

    if (message.kind() == MessageKind::group && message.address.value_or("").empty()) {
        type = kSystemLine;
    } else {
        // Only the flag value 2 means received; any other value makes the message an own one.
        type = message.flags == 2 ? kReceived : kOwn;
    }

    if (contentType == kURLContent) {
        layOutLinkContent(message);
    } else if (contentType == kText || contentType == kAttachment) {
        if (type == kSystemLine) {
            if (width < 0) maxWidth = kDefaultSystemLineWidth;
            convertSysMsgToArray();
        } else {
            layOutText();
        }
        if (!attachementResID.empty()) addAttachment();
        if (hasCard(category)) currSize_.height += kCardFooterHeight;
    }
    // System lines show no title or time label, so they get no title line.
    if (type != kSystemLine) currSize_.height += kTitleLineHeight;
}

void HVChatData::layOutText() {
    hyperText_ = std::make_shared<HVHypertext>(msgText);
    hyperText_->setLineHeight(kTextLineHeight);
    if (isVoice()) {
        hyperText_->setFont(UIFont::systemFontOfSize(kVoiceFontSize));
        hyperText_->setTextColor(UIColor::gray());
    } else {
        hyperText_->setFont(UIFont::systemFontOfSize(kTextFontSize));
    }
    hyperText_->wrapHypertextWithWidth(maxWidth);
    currSize_ = hyperText_->curSize();
    // Short texts are raised to the minimum on each side separately: 60 by 20 becomes 120 by 24,
    // and 200 by 20 becomes 200 by 24.
    currSize_.height = std::max(currSize_.height, kMinimumTextSize.height);
    currSize_.width = std::max(currSize_.width, kMinimumTextSize.width);
}

// No value keeps the earlier time. The time is part of a system line's text, so a line already
// laid out has to be composed and measured again.
void HVChatData::setCreateTime(const std::optional<std::string>& time) {
    if (!time) return;
    createTime_ = time;
    if (type == kSystemLine && hyperText_ && hyperText_->itemArray() && !hyperText_->itemArray()->empty()) {
        convertSysMsgToArray();
    }
}

// Sets currSize_ instead of adding to it, so build calls it before the attachment and footer
// heights are added. An empty text makes no hypertext and leaves the size alone.
void HVChatData::convertSysMsgToArray() {
    if (msgText.empty()) return;
    const UIFont font = UIFont::systemFontOfSize(kSystemFontSize);
    if (!createTime_) createTime_ = kNoTime;
    const Size box{maxWidth, 5000};
    std::string line = msgText + "  " + *createTime_;
    // The time stays on the last line if it fits there. If adding it makes the text taller, it
    // gets a line of its own, so that it is not broken across two.
    if (sizeWithFont(line, font, box).height > sizeWithFont(msgText, font, box).height) line = msgText + "\n" + *createTime_;
    hyperText_ = std::make_shared<HVHypertext>(line);
    hyperText_->setLineHeight(kSystemLineHeight);
    hyperText_->setFont(font);
    hyperText_->setTextColor(UIColor::white(0.4));
    hyperText_->wrapHypertextWithWidth(maxWidth);
    currSize_ = hyperText_->curSize();
    // A height of 15 becomes 30, and a height of 30 becomes 40. The margin matches the 10 that
    // layOutSystemLine leaves above the text.
    currSize_.height = currSize_.height < kMinimumSystemLineHeight ? kMinimumSystemLineHeight : currSize_.height + kSystemLineMargin;
}

// Three cases: without a URL the card gets the size for a count of 0, cached content is parsed and
// measured at once, and anything else is sized ahead and fetched.
void HVChatData::layOutLinkContent(const HVModelMessage& message) {
    urlMsgUrl_ = HVUserMessageBuzManager::contentUrlForCurrentMessage(message);
    if (!urlMsgUrl_) {
        currSize_ = HVChatExtendURLView::sizeOfURLMessageViewWithCount(0);
        return;
    }
    if (const auto cached = HVUserMessageBuzManager::jsonStringForURL(*urlMsgUrl_)) {
        if (!urlContent_) urlContent_ = std::make_shared<HVModelURLContent>();
        urlContent_->parseJsonData(JsonDocument::parse(*cached));
        currSize_ = HVChatExtendURLView::sizeOfURLMessageViewWithContent(*urlContent_);
        return;
    }
    // The count in the URL lets the card's room be reserved before the content is there;
    // linkContentArrived does not change the size afterwards.
    currSize_ = HVChatExtendURLView::sizeOfURLMessageViewWithCount(countInQuery(*urlMsgUrl_));
    fetchLinkContent(*urlMsgUrl_);
}

// The job owns a copy of the URL and only a weak pointer to the model, so a closed conversation is
// not kept alive by a slow fetch, while its result still reaches the cache. The model is touched
// only back on the main thread.
void HVChatData::fetchLinkContent(const std::string& url) {
    // A fetch may wait up to its time limit: on the pool for waiting work, never the answer pool.
    Dispatch::waitingQueue().async([url, model = weak_from_this()] {
        auto body = HVLinkContentFetcher::fetch(url);
        // Only JSON is kept; the cache is written before the model hears of the content.
        if (!body || !HVUserMessageBuzManager::saveJsonFileForURL(url, body)) return;
        Dispatch::async_main([model, json = std::move(*body)] {
            if (auto self = model.lock()) self->linkContentArrived(json);
        });
    });
}

// The content is filled in before the notification goes out, because observers read it from the
// model. The model itself is the posted object, by which a bubble knows its own.
void HVChatData::linkContentArrived(const std::string& json) {
    if (!urlContent_) urlContent_ = std::make_shared<HVModelURLContent>();
    urlContent_->parseJsonData(JsonDocument::parse(json));
    HVNotificationCenter::postNotificationName(kURLMessageContentUpdate, shared_from_this());
}

bool HVChatData::hasPicture() const {
    return CoreUtils::isImageWithMimeType(mimeType.empty() ? std::nullopt : std::optional<std::string>(mimeType));
}

bool HVChatData::isVoice() const { return CoreUtils::isVoiceWithMimeType(mimeType); }

// Needs the text's size in currSize_ already: heights are added to it, while the width only grows
// to the wider of the two.
void HVChatData::addAttachment() {
    if (hasPicture()) {
        const auto picture = UIImage::imageWithContentsOfFile(CoreUtils::getMsgImgWithResID(attachementResID));
        if (picture) {
            attachementSize_ = picture->size();
            if (attachementSize_.width > kMaxPictureWidth) {
                // Scales to the greatest width and keeps the proportions, so a picture twice too
                // wide gets half its height. The right side is worked out in full before it is
                // assigned, so the ratio still uses the old width.
                attachementSize_ = {kMaxPictureWidth, kMaxPictureWidth / attachementSize_.width * attachementSize_.height};
            }
        } else {
            attachementSize_ = {kMaxPictureWidth, kMaxPictureWidth};
        }
        currSize_.height += attachementSize_.height;
        currSize_.width = std::max(currSize_.width, attachementSize_.width);
    } else {
        auto attachment = AttachmentName::parse(attachementResName);
        attachFileName_ = std::move(attachment.fileName);
        // When the name yields no size text, the whole attachment name stands in for it.
        attachFileSize_ = attachment.sizeText.value_or(attachementResName);
        currSize_.height += isVoice() ? kVoiceHeight : kFileHeight;
        currSize_.width = std::max(currSize_.width, HVChatExtendURLView::kWidth);
    }
    if (msgText.empty()) currSize_.height -= kNoTextReduction;
}

}  // namespace quenta
