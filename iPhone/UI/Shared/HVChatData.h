#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Model/MessageKinds.h"
#include "Platform/UIKit/Geometry.h"

namespace quenta {

class HVHypertext;
class HVModelMessage;
class HVModelURLContent;

// The display model of one chat message, made once from a stored message and a width: the side
// and style of the message (own on the right, received on the left, a grey system line centred),
// its text laid out as hypertext, the display size of an attached picture, the name and size of an
// attached file or voice message, the card category, and the size of the bubble's content (whose
// height is the message's row height). A link message (content type 2) takes its link's content
// from the cache, or fetches it once in the background (off the pool that delivers the service's
// answers; http and https only, bounded in time and size) and then posts
// "HVNOTIFY_CHATDATA_URLMESSAGE_CONTENT_UPDATE" with the model as object; nothing reaches a
// released model. The screens set the sender's name, head picture, send state and time texts.
// Made on any thread (the open conversation's messages as they arrive, off the main thread), then
// used on the main thread.
class HVChatData : public std::enable_shared_from_this<HVChatData> {
public:
    static constexpr const char* kURLMessageContentUpdate = "HVNOTIFY_CHATDATA_URLMESSAGE_CONTENT_UPDATE";
    // Display kinds.
    static constexpr int32_t kOwn = 1;
    static constexpr int32_t kReceived = 2;
    static constexpr int32_t kSystemLine = 3;
    // Content types.
    static constexpr int32_t kText = 0;
    static constexpr int32_t kAttachment = 1;
    static constexpr int32_t kURLContent = 2;

    static constexpr double kDefaultWidth = 200;
    static constexpr double kDefaultSystemLineWidth = 232;
    static constexpr double kMaxPictureWidth = 150;
    // Room above the bubble's content for the name and time line.
    static constexpr double kTitleLineHeight = 30;
    static constexpr double kCardFooterHeight = 40;
    static constexpr double kVoiceHeight = 34;
    static constexpr double kFileHeight = 50;

    // The model of a message for the width (negative: the default widths); null for no message.
    static std::shared_ptr<HVChatData> initWithMsg(const std::shared_ptr<const HVModelMessage>& message,
                                                   double maxWidth = -1);
    // Has the open conversation's cache make the model of each message it takes, at the default
    // widths, on its layout queue.
    static void makeModelsAsMessagesArrive();
    // The model of a message of the open conversation, for its screen (main thread), as the
    // open-dialog cache sets it on the record: the one the layout queue made, or one made here when
    // that is not ready.
    static std::shared_ptr<HVChatData> ofOpenConversation(const std::shared_ptr<HVModelMessage>& message);
    // The same when it is made already (here or by the layout queue); none otherwise.
    static std::shared_ptr<HVChatData> madeOfOpenConversation(const std::shared_ptr<HVModelMessage>& message);
    // A stand-in for the height of the model of the message at the default widths, from its
    // fields' sizes alone: a row out of view stands at it until its model comes.
    static double estimatedHeight(const HVModelMessage& message);
    // A plain holder whose fields the screens set.
    HVChatData();
    ~HVChatData();
    HVChatData(const HVChatData&) = delete;
    HVChatData& operator=(const HVChatData&) = delete;

    int64_t serverID = 0;
    int32_t type = kOwn;
    SendState sendState = SendState::sent;
    bool isChecked = false;
    std::string msgText;
    std::string title;
    std::string createDate;
    // The sender's head picture; none: no head picture.
    std::optional<std::string> headerImage;
    std::string attachementResID;
    double maxWidth = kDefaultWidth;
    int64_t refId = 0;
    // 0 none, 1 notice, 2 activity, 3 vote, 4 survey, 7 telephone conference.
    int32_t category = 0;
    std::string mimeType;
    // "name,size".
    std::string attachementResName;
    int32_t contentType = kText;

    const std::optional<std::string>& createTime() const { return createTime_; }
    // Ignores none; a system line already laid out is laid out again with the new time.
    void setCreateTime(const std::optional<std::string>& time);
    // Lays out the system line: the text and the time on one line, or the time on a line of its own
    // when they do not fit together.
    void convertSysMsgToArray();

    Size attachementSize() const { return attachementSize_; }
    Size currSize() const { return currSize_; }
    const std::string& attachFileName() const { return attachFileName_; }
    const std::string& attachFileSize() const { return attachFileSize_; }
    const std::shared_ptr<HVHypertext>& hyperText() const { return hyperText_; }
    const std::optional<std::string>& urlMsgUrl() const { return urlMsgUrl_; }
    // The link's content once cached or fetched; null until then.
    const std::shared_ptr<HVModelURLContent>& urlContent() const { return urlContent_; }

    // Whether the MIME type shows a picture (also an empty type), a voice message, or another file.
    bool hasPicture() const;
    bool isVoice() const;

private:
    void build(const HVModelMessage& message, double width);
    void layOutText();
    void layOutLinkContent(const HVModelMessage& message);
    void addAttachment();
    void fetchLinkContent(const std::string& url);
    void linkContentArrived(const std::string& json);

    std::optional<std::string> createTime_;
    Size attachementSize_;
    Size currSize_;
    std::string attachFileName_;
    std::string attachFileSize_;
    std::shared_ptr<HVHypertext> hyperText_;
    std::optional<std::string> urlMsgUrl_;
    std::shared_ptr<HVModelURLContent> urlContent_;
};

}  // namespace quenta
