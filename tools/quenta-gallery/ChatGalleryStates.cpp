/*
 * Draws chat message cells in a bare window, with no controller or stored conversation behind
 * them. A Bubble describes one message; messageOf turns it into a message model, cellOf wraps that
 * in chat data and builds the cell, and conversation stacks the cells from top to bottom. Link
 * messages take the same path, but their cell is given its articles after it is built and before
 * it is stacked.
 */
#include <memory>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelURLContent.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Shared/HVChatCellView.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVChatExtendURLView.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// 2026-03-01 10:24 in China.
constexpr int64_t kSentAt = 1772331840000;

// The helpers below fill this by position, so moving a field or inserting one in the middle means
// changing each of their braced lists.
struct Bubble {
    int32_t kind;  // HVChatData::kOwn, kReceived or kSystemLine
    std::string text;
    SendState sendState = SendState::sent;
    int64_t category = 0;
    int32_t contentType = 0;
    std::string resourceID;
    std::string mimeType;
    std::string attachmentName;
};

Bubble text(int32_t kind, std::string text, SendState sendState = SendState::sent) { return {kind, std::move(text), sendState, 0, 0, {}, {}, {}}; }

Bubble cardBubble(int32_t kind, std::string text, int64_t category) { return {kind, std::move(text), SendState::sent, category, 0, {}, {}, {}}; }

// Differs from the other helpers in setting contentType to kAttachment. The name holds the file
// name, a comma and then a size or length, as in "photo.jpg,120KB".
Bubble attachment(int32_t kind, std::string text, std::string resourceID, std::string mimeType, std::string name) {
    return {kind, std::move(text), SendState::sent, 0, HVChatData::kAttachment, std::move(resourceID), std::move(mimeType), std::move(name)};
}

// The kind is not stored in the message but expressed through address and flags. A received
// message has flags 2, while own messages and system lines both have 1 and differ in their
// address.
std::shared_ptr<HVModelMessage> messageOf(const Bubble& bubble) {
    auto message = std::make_shared<HVModelMessage>();
    message->messageType = 2;
    message->address = bubble.kind == HVChatData::kSystemLine ? "" : "13900000002";
    message->flags = bubble.kind == HVChatData::kReceived ? 2 : 1;
    message->date = kSentAt;
    message->serverID = 1;
    message->msgText = bubble.text;
    message->category = bubble.category;
    message->contentType = bubble.contentType;
    message->attachResID = bubble.resourceID;
    message->mimeType = bubble.mimeType;
    message->attachmentName = bubble.attachmentName;
    return message;
}

// Send state, title and header image are set on the data before the cell is built from it. The
// frame passed in has height 0, and conversation reads the height back afterwards, so the cell has
// to work out its own height or the bubbles would overlap.
std::shared_ptr<HVChatCellView> cellOf(const Bubble& bubble) {
    auto data = HVChatData::initWithMsg(messageOf(bubble));
    data->sendState = bubble.sendState;
    data->title = bubble.kind == HVChatData::kOwn ? "我" : "李明";
    data->headerImage = "";
    return HVChatCellView::initWithFrameChatData({0, 0, 320, 0}, data);
}

// The bubbles one below the other, as a conversation shows them.
std::shared_ptr<UIWindow> conversation(const std::vector<std::shared_ptr<HVChatCellView>>& cells) {
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::rgba(0.93, 0.93, 0.95));
    double y = 28;
    for (const auto& cell : cells) {
        cell->setFrame({0, y, cell->frame().size.width, cell->frame().size.height});
        window->addSubview(cell);
        // Leaves 12 points between cells: a first cell 40 high at y 28 puts the next one at 80.
        y += cell->frame().size.height + 12;
    }
    return window;
}

std::shared_ptr<UIWindow> bubbles(const std::vector<Bubble>& list) {
    std::vector<std::shared_ptr<HVChatCellView>> cells;
    for (const auto& bubble : list) cells.push_back(cellOf(bubble));
    return conversation(cells);
}

// Titles repeat after three articles. Only the third item gets type 2, so a count of 3 gives the
// types 0, 0 and 2, and a count of 1 gives a single 0.
std::shared_ptr<HVModelURLContent> articles(int count) {
    static const char* const kTitles[] = {"季度发布会回顾：新一代协作平台上线", "团队周报模板更新", "春季培训报名开始"};
    auto content = std::make_shared<HVModelURLContent>();
    for (int index = 0; index < count; ++index) {
        auto item = std::make_shared<HVModelURLContentItem>();
        item->title = kTitles[index % 3];
        item->text = "本次发布会介绍了消息、通讯录与文档的新功能。";
        item->url = "http://quenta.example.com/news/" + std::to_string(index);
        item->type = static_cast<uint8_t>(index == 2 ? 2 : 0);
        content->items.push_back(item);
    }
    return content;
}

// A link message whose content arrived: the card shown in the space reserved from its count.
std::shared_ptr<UIWindow> linkBubble(int32_t kind, int count) {
    // The same count goes into the address and to articles below. If they differed, the space
    // reserved when the cell is built would not fit the card.
    Bubble bubble = text(kind, "http://localhost:1/news/a?count=" + std::to_string(count));
    // Must be set before cellOf, which copies it into the message that the cell is built from.
    bubble.contentType = HVChatData::kURLContent;
    auto cell = cellOf(bubble);
    cell->extendView()->setContent(articles(count));
    return conversation({cell});
}

const GalleryRegistration chatRegistration("Chat", [] {
    using D = HVChatData;
    return std::vector<GalleryState>{
        {"chat-bubbles-text", [] {
             // The texts mix bracketed face codes, a web address and a place in braces with two
             // coordinates, so one state covers these inline forms as well as line wrapping.
             return bubbles({text(D::kSystemLine, "李明 邀请 王小明 加入了群聊"),
                             text(D::kReceived, "你好[微笑]，资料在 http://quenta.example.com/docs ，看完回我"),
                             text(D::kOwn, "好的[OK][强]，我在{北京站|39.9,116.4}等你"),
                             text(D::kReceived, "这是一条比较长的消息，用来看看换行之后气泡的高度和文字的位置是否合适。")});
         }},
        {"chat-bubbles-send-states", [] {
             return bubbles({text(D::kOwn, "正在发送的消息", SendState::sending), text(D::kOwn, "发送失败的消息", SendState::failed), text(D::kOwn, "已发送的消息")});
         }},
        {"chat-bubbles-attachments", [] {
             return bubbles({attachment(D::kReceived, "", "gallery-picture", "image/jpeg", "photo.jpg,120KB"),
                             attachment(D::kOwn, "季度报告", "gallery-file", "application/pdf", "季度报告.pdf,1.2MB"),
                             attachment(D::kReceived, "", "gallery-voice", "voice", "voice.amr,7''")});
         }},
        {"chat-bubbles-cards", [] {
             // Only the category, text and side differ between these cards; the content type stays
             // 0.
             return bubbles({cardBubble(D::kReceived, "本周五下午三点全员大会", 1), cardBubble(D::kOwn, "春季徒步活动报名", 2),
                             cardBubble(D::kReceived, "午餐地点投票", 3), cardBubble(D::kReceived, "满意度调查", 4),
                             cardBubble(D::kOwn, "项目例会电话会议", 7)});
         }},
        {"chat-bubble-link-one", [] { return linkBubble(D::kReceived, 1); }},
        {"chat-bubble-link-three", [] { return linkBubble(D::kOwn, 3); }},
    };
});

}  // namespace
}  // namespace quenta
