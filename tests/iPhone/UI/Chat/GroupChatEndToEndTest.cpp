// Two members of a group against the local service: what one sends from the window's screen, the
// other's screen shows once, in order, with the sender and the state; a failed send shows its mark
// and goes again as a new copy.
#include <algorithm>
#include <fstream>
#include <mutex>

#include <gtest/gtest.h>

#include "Core/Model/HVModelDocument.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Chat/HVImageProcessController.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/Shared/HVChatCellView.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Chat/HVFacePanel.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Chat/GroupChatFixture.h"

namespace quenta::test {
namespace {

constexpr uint32_t kSendMessage = 5101;

class GroupChatEndToEndTest : public GroupChatFixture {
protected:
    // A document of the user's document cache, as the document chooser hands it to the bar.
    static HVModelDocument storedDocument(const std::string& name, const std::string& mime,
                                          const std::string& content) {
        HVResourceInfo info;
        // The fresh id ties the parts together: the content is written under this info, the size
        // is asked for through it after the write, and the document carries the same id for the
        // bar to find the file.
        info.setResID(CoreUtils::getUUID());
        info.setResName(name);
        info.setResMimeType(mime);
        CoreUtils::writeToDocFileWithData(ByteView(reinterpret_cast<const uint8_t*>(content.data()), content.size()),
                                          info);
        HVModelDocument document;
        document.documentName = name;
        document.mimeType = mime;
        document.resourceId = info.resID();
        document.showSize = CoreUtils::getDocFileSizeNameWithResInfo(info);
        return document;
    }
    void sendFromBar(HVUIGroupChatDetailController& screen) {
        // Counted before the tap, so the helper works for the first send as well as the fourth. It
        // returns once the frame has reached the service, which says nothing yet about the answer;
        // callers wait for the send state themselves.
        const size_t sends = framesOf(kSendMessage);
        ASSERT_TRUE(driver.tap(*screen.msgTextField()->btnSend()));
        waitFor([&] { return framesOf(kSendMessage) == sends + 1; }, "the message on its way");
    }
    // An empty screen also counts as all sent, so a wait for a first message has to check the
    // number of rows too.
    static bool allSent(const HVUIGroupChatDetailController& screen) {
        for (int row = 0; row < screen.rows().size(); ++row)
            if (screen.rows().at(row).message->sendState() != SendState::sent) return false;
        return true;
    }
};

TEST_F(GroupChatEndToEndTest, WhatOneMemberSendsFromTheWindowTheOtherSeesOnceInOrderWithSenderAndState) {
    // The other member creates the group, so both accounts belong to it and the same id can be
    // opened again after the switch of user.
    const int64_t group = makeGroup(kPeer, {kMobile});
    auto mine = open(group);
    auto& bar = *mine->msgTextField();

    driver.typeText(*bar.textViewContent(), "hello team");
    sendFromBar(*mine);
    bar.addImageWithData(UIImage::imageWithBitmap(Bitmap(8, 8))->pngData());
    sendFromBar(*mine);
    bar.addFile(storedDocument("plan.pdf", "application/pdf", "%PDF-1.4 plan"));
    sendFromBar(*mine);
    bar.addFile(storedDocument("hello.amr", "voice", "#!AMR\nvoice"));
    sendFromBar(*mine);
    // The four sends waited just for their frames; the answers that turn the rows to sent may
    // still be under way here.
    waitFor([&] { return mine->rows().size() == 4 && allSent(*mine); }, "the four answers");
    EXPECT_TRUE(bar.getSendMsgText().empty());
    EXPECT_EQ(framesOf(kSendMessage), 4u);
    for (int row = 0; row < 4; ++row) {
        // A row learns its sender when it is shown; the first may be above the view by now.
        mine->detailTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0),
                                                        UITableView::ScrollPosition::none, false);
        EXPECT_EQ(mine->rows().at(row).message->chatData->title, "我");
    }
    // The first user's screen is taken off the stack and released before the account changes. The
    // bar reference points into that screen and must not be used after this.
    navigation->popToRootViewControllerAnimated(false);
    mine.reset();

    switchTo(kPeer, kPeerPassword);
    const auto theirs = open(group);
    waitFor([&] { return theirs->rows().size() == 4; }, "the member's copies");
    // The wait above ends as soon as four rows are there. Letting the remaining work finish and
    // counting again catches a copy that is delivered twice and would arrive as a fifth row.
    settleBackgroundWork();
    EXPECT_EQ(theirs->rows().size(), 4);
    // Pairs of text and MIME type in the order of sending. The picture went into the bar as PNG
    // data and is expected as image/jpeg; attachments have no text.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"hello team", ""}, {"", "image/jpeg"}, {"", "application/pdf"}, {"", "voice"}};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // Shown, as for the sender: the first rows may lie above the view.
        theirs->detailTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0),
                                                          UITableView::ScrollPosition::none, false);
        const auto& message = *theirs->rows().at(row).message;
        EXPECT_EQ(message.msgText.value_or(""), expected[static_cast<size_t>(row)].first);
        EXPECT_EQ(message.mimeType.value_or(""), expected[static_cast<size_t>(row)].second);
        EXPECT_EQ(message.address, kMobile);
        EXPECT_EQ(message.sendState(), SendState::sent);
        EXPECT_EQ(message.chatData->type, HVChatData::kReceived);
        // makeGroup gives each member the display name "name-" plus the login name, so this checks
        // that the sender was looked up among the members.
        EXPECT_EQ(message.chatData->title, "name-" + std::string(kMobile));
    }
}

// The upload ring of a picture sent into the group shows while the message goes and is gone once
// its stored send state is 0, in the bubble the row keeps (it once stayed until the conversation
// was opened again).
TEST_F(GroupChatEndToEndTest, ThePicturesUploadRingGoesWhenItsSendEndsWithoutReopening) {
    using namespace std::chrono_literals;
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    // The real handler still answers, but five seconds late, which leaves a stretch where the
    // message is on its way and the ring can be examined. The advance by the same five seconds
    // below lets the answer through.
    service.on(kSendMessage, service::Script::delayed(5s, service.handlerOf(kSendMessage)));
    screen->msgTextField()->addImageWithData(UIImage::imageWithBitmap(Bitmap(64, 64))->pngData());
    sendFromBar(*screen);
    settleBackgroundWork();
    // The cell is looked up afresh on each call, after a layout pass, so that the control examined
    // is the one the table shows at that moment. The result is null when the cell has no image
    // control of the picture type.
    const auto picture = [&]() -> std::shared_ptr<HVUIImageControl> {
        screen->detailTableView()->layoutIfNeeded();
        const auto cell = screen->detailTableView()->cellForRowAtIndexPath({0, 0});
        for (const auto& control : findViews<HVUIImageControl>(cell))
            if (control->imageType() == HVUIImageControl::kPictureType) return control;
        return nullptr;
    };
    ASSERT_TRUE(picture());
    // Makes sure the answer is still held back; otherwise the check of the ring below would be
    // made on a finished send.
    EXPECT_EQ(screen->rows().at(0).message->sendState(), SendState::sending);
    EXPECT_EQ(picture()->loadingView()->alpha(), 1) << "the upload's ring while the message goes";

    advance(5s);
    waitFor([&] { return allSent(*screen); }, "the answer");
    settleBackgroundWork();
    ASSERT_TRUE(picture());
    EXPECT_EQ(picture()->loadingView()->alpha(), 0) << "no ring once sent";
}

TEST_F(GroupChatEndToEndTest, AFailedSendShowsItsMarkAndGoesAgainAsANewCopy) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    // Kept before the script below takes its place, so that the resend later in the test can be
    // answered normally.
    const auto sending = service.handlerOf(kSendMessage);
    service.on(kSendMessage, service::Script::answerState(1, "发送失败"));
    driver.typeText(*screen->msgTextField()->textViewContent(), "try this");
    sendFromBar(*screen);
    // sendFromBar returns when the frame is out, so the refusal needs a wait of its own. The row
    // count is tested first because at(0) needs a row.
    waitFor(
        [&] { return screen->rows().size() == 1 && screen->rows().at(0).message->sendState() == SendState::failed; },
        "the refusal");
    settleBackgroundWork();
    const auto cell = screen->detailTableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    const auto bubbles = findViews<HVChatCellView>(cell);
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_FALSE(bubbles[0]->sendStateImageView()->isHidden());

    service.on(kSendMessage, sending);
    // Resending leaves the failed row as it was and appends a second one with the same text. The
    // checks below hold both halves: row 0 stays failed while row 1 becomes sent.
    screen->resendMsg(screen->rows().at(0).message->chatData);
    waitFor([&] { return screen->rows().size() == 2 && screen->rows().at(1).message->sendState() == SendState::sent; },
            "the new copy's answer");
    EXPECT_EQ(screen->rows().at(0).message->sendState(), SendState::failed);
    EXPECT_EQ(texts(*screen), (std::vector<std::string>{"try this", "try this"}));
}

// The row shows the stored record while the service is sent a copy of it: the service's answer
// (its id and the sent state) must still reach the row, its display model and its bubble, for a
// message and for its resent copy.
TEST_F(GroupChatEndToEndTest, TheShownMessageAndItsResentCopyLearnTheServicesIdAndState) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    // A row counts as answered once it has a positive service id; a missing id is read as 0. The
    // size is compared first so that at(row) is not asked for a row that is not there yet.
    const auto answered = [&](int row) {
        return screen->rows().size() > row && screen->rows().at(row).message->serverID.value_or(0) > 0;
    };
    driver.typeText(*screen->msgTextField()->textViewContent(), "hello team");
    sendFromBar(*screen);
    waitFor([&] { return answered(0); }, "the answer on the shown message");
    // Sent after the first answer has arrived, so the service keeps the original before its copy
    // and the two kept messages can be compared with the rows index by index.
    screen->resendMsg(screen->rows().at(0).message->chatData);
    waitFor([&] { return answered(1); }, "the answer on the shown copy");
    settleBackgroundWork();

    const auto kept = messages.keptFor(kPeer);
    ASSERT_EQ(kept.size(), 2u);
    ASSERT_EQ(screen->rows().size(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const auto& shown = *screen->rows().at(row).message;
        // A kept message without an id would give 0 here and fail the comparison, since both rows
        // were waited for until their id was above 0.
        const int64_t serverId = kept[static_cast<size_t>(row)].value("id", int64_t{0});
        EXPECT_EQ(shown.serverID, serverId);
        EXPECT_EQ(shown.sendState(), SendState::sent);
        ASSERT_TRUE(shown.chatData);
        EXPECT_EQ(shown.chatData->serverID, serverId);
        const auto cell = screen->detailTableView()->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        const auto bubbles = findViews<HVChatCellView>(cell);
        ASSERT_EQ(bubbles.size(), 1u);
        // The state is held in three places, the message, its display model and the model the
        // bubble draws from, and a bubble left with an old model would show up here even when the
        // row is right.
        EXPECT_EQ(bubbles[0]->data()->sendState, SendState::sent);
        EXPECT_TRUE(bubbles[0]->sendStateImageView()->isHidden()) << "no sending mark left";
    }
}

// The library button of the face panel, tapped: the picker it presents.
std::shared_ptr<UIImagePickerController> openLibrary(ScreenDriver& driver, HVUIGroupChatDetailController& screen,
                                                     UITabBarController& tabs) {
    // The face view has to be pushed first, because the button is found by its tag inside it. Null
    // is returned when the button is missing, the tap does not land or something other than a
    // picker is presented, so callers assert the result before use.
    screen.pushFaceView();
    const auto library = std::dynamic_pointer_cast<UIButton>(screen.faceView()->viewWithTag(HVFacePanel::kLibrarySource));
    if (!library || !driver.tap(*library)) return nullptr;
    return std::dynamic_pointer_cast<UIImagePickerController>(tabs.presentedViewController());
}

TEST_F(GroupChatEndToEndTest, APickedPictureIsPreviewedAndTheReducedPictureIsSentFromTheBar) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    const auto picker = openLibrary(driver, *screen, *tabs);
    ASSERT_TRUE(picker);
    // Drawn at scale 1, so the image is 1200 wide in points as well as in pixels and can be
    // compared directly with the width of the picture in the bar below.
    GraphicsContext context(Size{1200, 1800}, 1);
    context.fillRect(Rect{0, 0, 1200, 1800}, UIColor::rgba(0.2, 0.5, 0.8));
    picker->choose(context.makeImage());
    advance(std::chrono::seconds(1));
    const auto preview = std::dynamic_pointer_cast<HVImageProcessController>(navigation->topViewController());
    ASSERT_TRUE(preview) << "the picture goes to the bar without its preview";
    // The preview's send button hands the picture to the bar and returns to the conversation; the
    // message itself leaves with sendFromBar further down.
    ASSERT_TRUE(driver.tap(*preview->sendButton()));
    advance(std::chrono::seconds(1));
    EXPECT_EQ(navigation->topViewController(), screen);
    const auto inBar = screen->msgTextField()->getSendMsgImgData();
    ASSERT_TRUE(inBar);
    EXPECT_LT(UIImage::imageWithData(*inBar)->size().width, 1200) << "sent reduced";

    sendFromBar(*screen);
    waitFor([&] { return screen->rows().size() == 1 && allSent(*screen); }, "the picture sent");
    EXPECT_EQ(screen->rows().at(0).message->mimeType, "image/jpeg");
}

TEST_F(GroupChatEndToEndTest, AFilmPickedFromTheLibraryIsSentAsAFileNamedByItsURL) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    const auto film = home() / "holiday trip.mp4";
    std::ofstream(film, std::ios::binary) << "....ftypisom film";
    const auto picker = openLibrary(driver, *screen, *tabs);
    ASSERT_TRUE(picker);
    // A file that does not exist is refused and leaves the picker open, so the same picker can
    // take the real film on the next line.
    EXPECT_FALSE(picker->chooseFile(home() / "missing.mp4"));
    ASSERT_TRUE(picker->chooseFile(film));
    advance(std::chrono::seconds(1));
    EXPECT_FALSE(tabs->presentedViewController());
    const auto& file = screen->msgTextField()->fileControl();
    ASSERT_TRUE(file) << "the film was dropped";
    // The name may be followed by a comma and more text, so just the part before the first comma
    // is compared. Without a comma, find gives npos and substr keeps the whole name.
    EXPECT_EQ(file->attachmentName().substr(0, file->attachmentName().find(',')), "holiday trip.mp4");

    sendFromBar(*screen);
    waitFor([&] { return screen->rows().size() == 1 && allSent(*screen); }, "the film sent");
    const auto& sent = *screen->rows().at(0).message;
    EXPECT_EQ(sent.contentType, 1);
    EXPECT_EQ(sent.mimeType, "video/mp4");
    EXPECT_EQ(sent.attachmentName.value_or("").substr(0, sent.attachmentName.value_or("").find(',')), "holiday trip.mp4");
    // Rebuilt from the sent message's resource id, the name and the type, to read the film back
    // from the document store.
    HVResourceInfo info;
    info.setResID(sent.attachResID);
    info.setResName("holiday trip.mp4");
    info.setResMimeType("video/mp4");
    EXPECT_EQ(CoreUtils::readDataWithFile(info), Bytes(std::string_view("....ftypisom film").begin(),
                                                       std::string_view("....ftypisom film").end()));
}

// A text typed and sent right after a picture, before anything else ran, is stored after the
// picture's message, as a message of its own without the picture.
TEST_F(GroupChatEndToEndTest, ATextSentRightAfterAPictureIsStoredAfterItWithoutThePicture) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    auto& bar = *screen->msgTextField();
    bar.addImageWithData(UIImage::imageWithBitmap(Bitmap(8, 8))->pngData());
    // Tapped directly instead of through sendFromBar, whose wait for the frame would let the
    // picture's work run before the text is typed.
    ASSERT_TRUE(driver.tap(*bar.btnSend()));
    driver.typeText(*bar.textViewContent(), "right after");
    ASSERT_TRUE(driver.tap(*bar.btnSend()));
    waitFor([&] { return screen->rows().size() == 2 && allSent(*screen); }, "both sent");
    std::vector<std::shared_ptr<HVModelMessage>> stored;
    for (int row = 0; row < 2; ++row) stored.push_back(screen->rows().at(row).message);
    // The local id is the order of storing; the rows follow the service's times.
    std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a->msgID < b->msgID; });
    EXPECT_EQ(stored[0]->mimeType, "image/jpeg");
    EXPECT_EQ(stored[0]->msgText.value_or(""), "");
    EXPECT_EQ(stored[1]->msgText, "right after");
    // The first send must have emptied the bar of its picture, or the second message would carry
    // the same resource id.
    EXPECT_EQ(stored[1]->attachResID.value_or(""), "") << "the text carried the picture again";
    EXPECT_EQ(stored[1]->contentType, 0);
}

// While another writer (a catch-up) holds the store, two quick sends return at once and show as
// being sent; once it lets go they are stored and reach the service in the order they were sent.
TEST_F(GroupChatEndToEndTest, SendsWhileTheStoreIsHeldShowAtOnceAndGoOutInTheirOrderOnceItIsFree) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    const size_t sends = framesOf(kSendMessage);
    std::vector<std::string> events;
    std::mutex eventsLock;
    // Called from here and handed to the other writer too, so the list is guarded by a mutex.
    const auto record = [&](std::string event) {
        std::lock_guard lock(eventsLock);
        events.push_back(std::move(event));
    };
    // Declared after the list, the lock and the callback it uses, so it is destroyed before them.
    // The store is held from here until letGo().
    test::OtherStoreWriter writer(record);
    for (const char* text : {"一", "二"}) {
        driver.typeText(*screen->msgTextField()->textViewContent(), text);
        ASSERT_TRUE(driver.tap(*screen->msgTextField()->btnSend()));
    }
    // Noted once both taps have returned. Had a tap waited for the store, the writer's own entry
    // would come first in the list.
    record("sent");
    EXPECT_EQ(texts(*screen), (std::vector<std::string>{"一", "二"})) << "shown at once";
    for (int row = 0; row < screen->rows().size(); ++row)
        EXPECT_EQ(screen->rows().at(row).message->sendState(), SendState::sending);
    EXPECT_EQ(framesOf(kSendMessage), sends) << "handed to the sender before it was stored";
    writer.letGo();

    EXPECT_EQ(events, (std::vector<std::string>{"sent", "the other writer let go"}));
    waitFor([&] { return screen->rows().size() == 2 && allSent(*screen); }, "both answered");
    EXPECT_EQ(texts(*screen), (std::vector<std::string>{"一", "二"}));
    const auto kept = messages.keptFor(kPeer);
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> atTheService;
    // The service keeps texts in Base64. One that cannot be decoded becomes an empty string, so it
    // fails the comparison below instead of being left out.
    for (const auto& message : kept) {
        const auto text = Base64::decode(message.value("message", ""));
        atTheService.emplace_back(text ? std::string(text->begin(), text->end()) : std::string());
    }
    EXPECT_EQ(atTheService, (std::vector<std::string>{"一", "二"}));
}

TEST_F(GroupChatEndToEndTest, OfflineSendingIsRefusedAndKeepsTheText) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    driver.typeText(*screen->msgTextField()->textViewContent(), "later");
    // The text is typed while still online, and the disconnect is allowed to settle before
    // sending, so that sendMsg() meets a client that already knows it is offline.
    SessionMaintainer::getInstance()->disConnect();
    settleBackgroundWork();
    screen->sendMsg();
    EXPECT_EQ(alertText(), HVUIGroupChatDetailController::kOfflineSend);
    EXPECT_EQ(screen->msgTextField()->getSendMsgText(), "later");
    // The refusal comes before a row is made: the text stays in the bar and the conversation stays
    // empty.
    EXPECT_EQ(screen->rows().size(), 0);
}

}  // namespace
}  // namespace quenta::test
