/*
 * Checks how a stored message becomes the model behind a chat bubble: its kind, its texts, the
 * size it asks for and, for link messages, the content fetched from the web. Models come from
 * initWithMsg, and the first cases read them straight away without waiting. The link cases add a
 * local HTTP server and an observer for kURLMessageContentUpdate: creating a model starts the
 * fetch, and the run loop has to turn before the notice arrives. A second model of the same
 * message then shows what the cache supplies.
 */
#include "iPhone/UI/Shared/HVChatData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelURLContent.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIFont.h"
#include "iPhone/UI/Shared/HVHypertext.h"
#include "tests/iPhone/UI/Shared/SharedPartFixture.h"
#include "tests/support/TinyHTTPServer.h"

namespace quenta::test {
namespace {

using HVChatDataTest = SharedPartFixture;

TEST_F(HVChatDataTest, TheKindFollowsTheConversationAndTheDirection) {
    // Message type 2 is the group conversation, and there a missing or empty sender makes a system
    // line whether the flags say 2 or 1. In the one-to-one type 1 a missing sender has no such
    // effect. Otherwise flags 2 means received, while 0, 1 and no flags at all count as own.
    const struct {
        const char* what;
        int64_t messageType;
        Text address;
        Number flags;
        int32_t kind;
    } cases[] = {
        {"group line without sender", 2, std::nullopt, 2, HVChatData::kSystemLine},
        {"group line with an empty sender", 2, std::string(), 1, HVChatData::kSystemLine},
        {"received group message", 2, std::string("13900000002"), 2, HVChatData::kReceived},
        {"received one-to-one message", 1, std::string("13900000002"), 2, HVChatData::kReceived},
        {"own message", 2, std::string("13900000001"), 1, HVChatData::kOwn},
        {"flags 0", 1, std::string("13900000002"), 0, HVChatData::kOwn},
        {"no flags", 1, std::nullopt, std::nullopt, HVChatData::kOwn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto message = ownMessage("hello");
        message->messageType = c.messageType;
        message->address = c.address;
        message->flags = c.flags;
        EXPECT_EQ(HVChatData::initWithMsg(message)->type, c.kind);
    }
    EXPECT_EQ(HVChatData::initWithMsg(nullptr), nullptr);
}

// Sizes with the deterministic metric: a text of 15.5 pt, a line of 20; +30 for the name line.
TEST_F(HVChatDataTest, SizesOfTextsPicturesFilesVoicesAndCards) {
    // Only this resource is in the store, so "absent" below takes the path for a picture without a
    // local file. The 300 x 200 picture is shown at half size, 150 x 100.
    storeMessagePicture("present", 300, 200);
    // A resource ID turns the message into an attachment (contentType 1); with an empty one it
    // stays plain text.
    const auto make = [](const std::string& text, const std::string& resourceID, const std::string& mime,
                         const std::string& name, int64_t category) {
        auto message = ownMessage(text);
        message->contentType = resourceID.empty() ? 0 : 1;
        message->attachResID = resourceID;
        message->mimeType = mime;
        message->attachmentName = name;
        message->category = category;
        return message;
    };
    // A line of text gives 20 + 30 for the name + 4 = 54. A card adds 40 (94) and a file below the
    // text adds 50 (104). The stored picture gives 100 + 30 + 4 = 134, and the one still to be
    // downloaded reserves a 150 x 150 square above the text: 150 + 54 = 204.
    const struct {
        const char* what;
        std::shared_ptr<HVModelMessage> message;
        Size currSize;
        Size attachementSize;
    } cases[] = {
        {"one word", make("hello", "", "", "", 0), {120, 54}, {0, 0}},
        {"a notice card", make("hello", "", "", "", 1), {120, 94}, {0, 0}},
        {"a conference card", make("hello", "", "", "", 7), {120, 94}, {0, 0}},
        {"category 5 draws no card", make("hello", "", "", "", 5), {120, 54}, {0, 0}},
        {"a stored picture without text", make("", "present", "image/png", "", 0), {150, 134}, {150, 100}},
        {"a picture not yet downloaded", make("hello", "absent", "", "", 0), {150, 204}, {150, 150}},
        {"a voice message without text", make("", "v1", "voice", "v.amr,7''", 0), {200, 68}, {0, 0}},
        {"a file with text", make("hello", "f1", "application/msword", "报告.doc,12KB", 0), {200, 104}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = HVChatData::initWithMsg(c.message);
        EXPECT_EQ(data->maxWidth, 200);
        EXPECT_EQ(data->currSize(), c.currSize);
        EXPECT_EQ(data->attachementSize(), c.attachementSize);
    }
}

TEST_F(HVChatDataTest, AttachmentNamesSplitIntoNameAndSizeAndVoiceTextIsSmallAndGrey) {
    // The field is cut at its last comma, so a name may itself contain commas: "a,b,c" gives "a,b"
    // and "c". Without a comma both getters return the whole field.
    const struct {
        std::string field;
        std::string name;
        std::string size;
    } cases[] = {{"报告.doc,12KB", "报告.doc", "12KB"},
                 {"a,b,c", "a,b", "c"},
                 {"报告,终稿.txt,12.00B", "报告,终稿.txt", "12.00B"},
                 {"abc", "abc", "abc"},
                 {"", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto message = ownMessage("");
        message->contentType = 1;
        message->attachResID = "v1";
        message->mimeType = "voice";
        message->attachmentName = c.field;
        const auto data = HVChatData::initWithMsg(message);
        EXPECT_EQ(data->attachFileName(), c.name);
        EXPECT_EQ(data->attachFileSize(), c.size);
        EXPECT_EQ(data->hyperText()->font(), UIFont::systemFontOfSize(12));
        EXPECT_EQ(data->hyperText()->textColor(), UIColor::gray());
    }
}

TEST_F(HVChatDataTest, ASystemLineKeepsItsTimeBesideTheTextWhileTheyFit) {
    const auto shortLine = HVChatData::initWithMsg(systemLine("群已创建"));
    EXPECT_EQ(shortLine->maxWidth, 232);
    // The time is joined to the text with two spaces and becomes part of the hypertext, so
    // whatever changes the time has to rebuild that text.
    EXPECT_EQ(shortLine->hyperText()->text(), "群已创建  " + *shortLine->createTime());
    EXPECT_EQ(shortLine->currSize().height, 30);
    EXPECT_EQ(shortLine->hyperText()->textColor(), UIColor::white(0.4));

    shortLine->setCreateTime("23:59");
    EXPECT_EQ(shortLine->hyperText()->text(), "群已创建  23:59");
    // Passing no time is ignored: the earlier "23:59" stays.
    shortLine->setCreateTime(std::nullopt);
    EXPECT_EQ(shortLine->createTime(), "23:59");

    // 19 wide characters of 12 pt fill 228 of the 232 points; the time no longer fits beside them.
    const std::string text = "一二三四五六七八九十一二三四五六七八九";
    const auto longLine = HVChatData::initWithMsg(systemLine(text));
    longLine->setCreateTime("10:00");
    EXPECT_EQ(longLine->hyperText()->text(), text + "\n10:00");
    // The second line raises the height from 30 to 40, and the width is the full maximum.
    EXPECT_EQ(longLine->currSize(), (Size{232, 40}));

    // The optional second argument replaces the default maximum width of 232.
    EXPECT_EQ(HVChatData::initWithMsg(systemLine("x"), 100)->maxWidth, 100);
}

// A link message whose content is not cached: its size comes from the count in the link.
TEST_F(HVChatDataTest, AnUncachedLinkIsSizedFromItsCount) {
    // Nothing listens on this port, so no content can arrive and the size has to come from the
    // link alone.
    const std::string host = "http://127.0.0.1:" + std::to_string(TinyHTTPServer::closedPort());
    // The first article takes 120 points and each further one 60, plus 30 for the name line:
    // count=3 gives 120 + 2 * 60 + 30 = 270, and count=12 gives 120 + 11 * 60 + 30 = 810. A count
    // of 1, an empty or non-numeric count, a missing count and a text without a link share the
    // single-article height, 280 + 30 = 310.
    const struct {
        std::string text;
        Size size;
    } cases[] = {
        {"no link", {200, 310}},
        {host + "/news/a?count=3", {200, 270}},
        {host + "/news/a?x=1&count=12", {200, 810}},
        {host + "/news/a?count=1", {200, 310}},
        {host + "/news/a?count=", {200, 310}},
        {host + "/news/a?count=x", {200, 310}},
        {host + "/news/a", {200, 310}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto message = ownMessage(c.text);
        message->contentType = 2;
        const auto data = HVChatData::initWithMsg(message);
        EXPECT_EQ(data->currSize(), c.size);
        EXPECT_EQ(data->urlContent(), nullptr);
    }
}

// Records who announces fetched content, in order of arrival. The notice carries the model itself
// as a shared_ptr inside a std::any.
class HVChatDataLinkTest : public SharedPartFixture {
protected:
    HVChatDataLinkTest() {
        HVNotificationCenter::addObserver(
            this,
            [this](const Notification& notification) {
                // An object of another type is recorded as null, so an unexpected notice still
                // shows up when the whole list is compared.
                const auto* model = std::any_cast<std::shared_ptr<HVChatData>>(&notification.object());
                notified.push_back(model ? model->get() : nullptr);
            },
            HVChatData::kURLMessageContentUpdate);
    }
    // The observer captures this, so it has to be gone before the fixture is.
    ~HVChatDataLinkTest() override { HVNotificationCenter::removeObserver(this); }

    std::shared_ptr<HVModelMessage> linkMessage(const std::string& path) {
        auto message = ownMessage("看看 http://127.0.0.1:" + std::to_string(web.port()) + path);
        message->contentType = 2;
        return message;
    }
    // Turns the main loop until this very model has been announced; notices from other models may
    // come in meanwhile.
    bool waitForNotice(const HVChatData& model) {
        return loop().runUntil([&] { return std::count(notified.begin(), notified.end(), &model) > 0; });
    }

    TinyHTTPServer web;
    // Plain pointers, used for identity only, so that recording a notice does not keep a model
    // alive.
    std::vector<const HVChatData*> notified;
    // Two articles, whereas the link below promises three: the different heights tell whether a
    // size came from the count or from the content.
    static constexpr const char* kTwoArticles = R"([{"title":"一","link":"http://a/1"},{"title":"二","link":"http://a/2"}])";
};

TEST_F(HVChatDataLinkTest, AFetchedContentIsAnnouncedOnceAndCachedForTheNextModel) {
    web.answer("/news/json/a", kTwoArticles);
    const auto message = linkMessage("/news/a?count=3");

    const auto fetched = HVChatData::initWithMsg(message);
    EXPECT_EQ(fetched->currSize(), (Size{200, 270}));
    ASSERT_TRUE(waitForNotice(*fetched));
    EXPECT_EQ(notified, std::vector<const HVChatData*>{fetched.get()});
    ASSERT_TRUE(fetched->urlContent());
    EXPECT_EQ(fetched->urlContent()->items.size(), 2u);
    EXPECT_EQ(fetched->currSize(), (Size{200, 270}));  // the space reserved from the count stays

    const auto cached = HVChatData::initWithMsg(message);
    // Now the size follows the two cached articles: 120 + 60 + 30 = 210. The content is there
    // without running the loop again.
    EXPECT_EQ(cached->currSize(), (Size{200, 210}));
    ASSERT_TRUE(cached->urlContent());
    EXPECT_EQ(cached->urlContent()->items.size(), 2u);
    // Still one request after two models, so the second was served from the cache.
    EXPECT_EQ(web.requests().size(), 1u);
    // The fetch address is the link with "json" inserted before the last path component and the
    // query kept.
    EXPECT_EQ(web.requests().front().target, "/news/json/a?count=3");
}

TEST_F(HVChatDataLinkTest, NothingHarmfulIsFetchedAndAReleasedModelHearsNothing) {
    web.answer("/h/json/page", "<html><body>not json</body></html>");
    // An empty JSON array padded with 50 MiB of spaces. It is well-formed, so a syntax error
    // cannot be what gets it dropped.
    web.answer("/h/json/big", "[" + std::string(50 * 1024 * 1024, ' ') + "]");
    web.redirect("/h/json/away", "file:///etc/passwd");
    web.answer("/h/json/gone", kTwoArticles);
    web.answer("/h/json/last", kTwoArticles);

    // Holding these models keeps them able to announce, so their silence below comes from the
    // rejected content and not from their release.
    std::vector<std::shared_ptr<HVChatData>> harmful;
    for (const std::string path : {"/h/page", "/h/big", "/h/away"}) harmful.push_back(HVChatData::initWithMsg(linkMessage(path)));
    // The temporary dies at the end of this statement while its fetch may still be under way. The
    // answer is good JSON, so only the release explains the missing notice.
    HVChatData::initWithMsg(linkMessage("/h/gone"));  // released at once
    const auto last = HVChatData::initWithMsg(linkMessage("/h/last"));
    ASSERT_TRUE(waitForNotice(*last));
    // The fetches run side by side on the pool for waiting work: every one has ended, and what it
    // posted to the main thread has run, before anything is checked.
    ASSERT_TRUE(Dispatch::waitingQueue().waitUntilIdle(std::chrono::seconds(30)));
    RunLoop::main().runPending();

    EXPECT_EQ(notified, std::vector<const HVChatData*>{last.get()});
    for (const auto& model : harmful) {
        SCOPED_TRACE(*model->urlMsgUrl());
        EXPECT_EQ(model->urlContent(), nullptr);
        EXPECT_EQ(model->currSize(), (Size{200, 310}));
        // Rejected content must not reach the cache either, or the next model of the same link
        // would pick it up.
        EXPECT_EQ(HVUserMessageBuzManager::jsonStringForURL(*model->urlMsgUrl()), std::nullopt);
    }
    // One request for each of the five links: a failed fetch is not repeated.
    EXPECT_EQ(web.requests().size(), 5u);
}

}  // namespace
}  // namespace quenta::test
