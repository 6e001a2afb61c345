/*
 * Drives the screen of a one-to-one conversation and compares three places: what the table shows,
 * what the client has stored and what the service has received. open brings up the conversation of
 * a peer and texts reads its shown messages. Cases in which the service has to agree call signIn
 * first and set its answer before they act, because the answer arrives later and is awaited with
 * waitFor. advance lets screen changes and timers run their course. The last two cases use the
 * organisation account fixture, which adds a directory and account look-ups.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Chat/Conversations/HVUISingleChatDetailControllerTest.h"

namespace quenta::test {
namespace {

// A conversation opens scrolled so that its last message shows whole above the input bar: at the
// first opening the messages come after the screen was loaded, at the second they are there as it loads.
TEST_F(HVUISingleChatDetailControllerTest, AConversationOpensWithItsLastMessageWholeAboveTheInputBar) {
    const std::string peer = "13900000005";
    // The first round stores messages 1 to 12 and the second 13 to 24, so the second opening finds
    // the first twelve already there.
    for (int count : {12, 24}) {
        // The dates rise with n across both rounds, so the newest message is also the last one in
        // the table.
        for (int n = count - 11; n <= count; ++n) receive(peer, "单聊 " + std::to_string(n), 1000 + n * 1000);
        const auto chat = open(peer);
        ASSERT_EQ(texts(*chat).size(), static_cast<size_t>(count));
        EXPECT_EQ(texts(*chat).back(), "单聊 " + std::to_string(count));
        const auto& table = *chat->detailTableView();
        // Each message has a section of its own with one row, so the last one is row 0 of section
        // count - 1.
        const Rect last = table.rectForRowAtIndexPath({count - 1, 0});
        EXPECT_GE(last.minY(), table.contentOffset().y) << count;
        // Turns the row's bottom from table coordinates into those of the screen: with the table
        // at y 0, a row ending at 1400 and an offset of 1000, it lies at 400.
        const double lastBottomInView = table.frame().minY() + last.maxY() - table.contentOffset().y;
        EXPECT_LE(lastBottomInView, chat->msgTextField()->frame().minY()) << count;
        // Leaving the conversation makes the next round open a new screen instead of adding to
        // this one.
        navigation->popToRootViewControllerAnimated(false);
        settleBackgroundWork();
    }
}

// Pulling the table down past its top and letting go loads the older page; the message that was
// first stays in sight and the header closes after its two seconds.
TEST_F(HVUISingleChatDetailControllerTest, APullDownLoadsTheOlderPageAndKeepsTheFirstMessageInSight) {
    const int64_t now = CoreUtils::getLongFormatWithNowDate();
    // The messages lie a second apart, from 30 seconds ago for m0 to one second ago for m29.
    for (int i = 0; i < 30; ++i) receive(kPeer, "m" + std::to_string(i), now - (30 - i) * 1000);
    const auto chat = open(kPeer);
    waitFor([&] { return texts(*chat).size() == HVUserMessageBuzManager::kHistoryPageSize; }, "the first page");
    // With m5 first and m29 last, the first page holds the newest 25 of the 30.
    EXPECT_EQ(texts(*chat).front(), "m5");

    auto& table = *chat->detailTableView();
    // The drag alone only pulls the table past its top; the load is asked for when the finger is
    // lifted.
    driver.drag(table, {0, -70});
    driver.endDrag(table);
    waitFor([&] { return texts(*chat).size() == 30; }, "the older page");
    settleBackgroundWork();
    EXPECT_EQ(texts(*chat).front(), "m0");
    // Five older messages now stand in front, so the one that was first has moved from section 0
    // to section 5. Its top must lie within the height of the table.
    const double firstShownTop = table.rectForRowAtIndexPath({5, 0}).origin.y - table.contentOffset().y;
    EXPECT_GE(firstShownTop, 0);
    EXPECT_LT(firstShownTop, table.frame().size.height);
    EXPECT_TRUE(chat->plrRefreshTableHeaderDataSourceIsLoading(*chat->refreshHeaderView()));
    // One millisecond short of two seconds the header must still be open, and at 2000 ms it must
    // be closed, which pins the delay from both sides.
    advance(std::chrono::milliseconds(1999));
    loop().runPending();
    EXPECT_TRUE(chat->plrRefreshTableHeaderDataSourceIsLoading(*chat->refreshHeaderView()));
    advance(std::chrono::milliseconds(1));
    loop().runPending();
    EXPECT_FALSE(chat->plrRefreshTableHeaderDataSourceIsLoading(*chat->refreshHeaderView()));
}

TEST_F(HVUISingleChatDetailControllerTest, ATapOnAPictureOpensTheViewerShowingIt) {
    // A red picture of 40 by 30 is encoded and written to local storage first, so the message can
    // refer to a resource that is already on the device.
    GraphicsContext context(Size{40, 30}, 1);
    context.fillRect(Rect{0, 0, 40, 30}, UIColor::rgba(1, 0, 0));
    const auto resourceId = CoreUtils::writeImageToLocalWithData(context.makeImage()->jpegData(0.8));
    ASSERT_TRUE(resourceId);
    receive(kPeer, "", 1000, [&](HVModelMessage& message) {
        message.contentType = 1;
        message.attachResID = *resourceId;
        message.mimeType = "image/jpeg";
    });
    const auto chat = open(kPeer);
    const auto bubble = chat->bubbleAt(0);
    ASSERT_TRUE(bubble && bubble->attachementPhoto());
    ASSERT_TRUE(driver.tap(*bubble->attachementPhoto()));
    advance(1s);
    // The viewer comes up over the tabs inside a navigation controller of its own, so it is looked
    // for there and not on the conversation's stack.
    const auto shown = std::dynamic_pointer_cast<UINavigationController>(tabs->presentedViewController());
    ASSERT_TRUE(shown) << "no viewer presented";
    const auto viewer = std::dynamic_pointer_cast<RQImageScrollViewController>(shown->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->imgResourceID(), *resourceId);
    const auto picture = viewer->scrollView()->getCurrImage();
    ASSERT_TRUE(picture);
    // The width of 40 shows that the viewer holds the picture written above.
    EXPECT_EQ(picture->size().width, 40);
}

TEST_F(HVUISingleChatDetailControllerTest, LeavingTheConversationStopsTheVoiceMessageThatPlays) {
    // The player writes into this recording sink in place of a sound device.
    const auto sink = std::make_shared<RecordingAudioSink>();
    AudioDevices::installSinkFactory([sink] { return sink; });
    // A shared_ptr runs its deleter even for a null pointer, so this cleans up when the case ends,
    // also when an assertion returns early. The player is reset before the factory it was given is
    // taken away.
    const std::shared_ptr<void> silence(nullptr, [](void*) {
        AudioPlayer::resetInstance();
        AudioDevices::installSinkFactory(nullptr);
    });
    const std::string resourceId = "7a0c5e2a-0000-4000-8000-000000000068";
    // The resource's id, type and name lead to the file path used below. The message must carry
    // the same id and name for the bubble to find the file.
    HVResourceInfo info;
    info.setResID(resourceId);
    info.setResMimeType("voice");
    info.setResName("demo.amr");
    // Five seconds of silence at 16 kHz.
    ASSERT_GT(AmrFiles::amrEncodePcmData(Bytes(5 * 16000 * 2, 0), 16, CoreUtils::getDocFileNameWithResInfo(info)), 0);
    // The attachment name holds the file name and, after the comma, the length of 5 seconds. That
    // agrees with the 160000 bytes of silence encoded above: 5 s of 16000 samples with 2 bytes
    // each.
    receive(kPeer, "", 1000, [&](HVModelMessage& message) {
        message.contentType = 1;
        message.attachResID = resourceId;
        message.mimeType = "voice";
        message.attachmentName = "demo.amr,5";
    });
    const auto chat = open(kPeer);
    const auto bubble = chat->bubbleAt(0);
    ASSERT_TRUE(bubble && bubble->voiceControl());
    ASSERT_TRUE(driver.tap(*bubble->voiceControl()));
    // The voice must be heard to start; otherwise the last check would hold without anything
    // having been stopped.
    waitFor([] { return !AudioPlayer::getInstance()->noPlaying(); }, "the voice playing");

    chat->backToRootViewController();
    advance(1s);
    EXPECT_EQ(top(), list);
    EXPECT_TRUE(AudioPlayer::getInstance()->noPlaying());
}

// The same rule as in the list applies on this screen: the menu button and picture 3 belong to
// mobile numbers, with or without +86. Other peers get no button and picture 9. None of them has a
// stored name, so the title is the address itself.
TEST_F(HVUISingleChatDetailControllerTest, OnlyAMobileNumberPeerGetsThePeerMenuAndThePersonHeadPicture) {
    struct Case {
        const char* peer;
        bool mobileNumber;
    };
    const Case cases[] = {{"13900000005", true}, {"+8613900000005", true}, {"139000000051", false}, {"zhangsan", false}};
    // Each message gets a date of its own, from 1000 to 1003.
    int64_t date = 1000;
    for (const auto& c : cases) {
        receive(c.peer, "你好", date++);
        const auto chat = open(c.peer);
        EXPECT_EQ(chat->navigationItem().rightBarButtonItem() != nullptr, c.mobileNumber) << c.peer;
        const auto bubble = chat->bubbleAt(0);
        ASSERT_TRUE(bubble) << c.peer;
        EXPECT_EQ(bubble->headerPhoto()->imageType(), c.mobileNumber ? 3 : 9) << c.peer;
        EXPECT_EQ(chat->titleNameLabel()->text(), c.peer);
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
}

// Opening a peer without messages adds a row to the list at once; leaving without having written
// anything takes it away again.
TEST_F(HVUISingleChatDetailControllerTest, LeavingAnEmptyConversationRemovesItFromTheList) {
    showList();
    const auto empty = open("13900000007");
    EXPECT_EQ(empty->detailTableView()->numberOfSections(), 0);
    EXPECT_EQ(listNames(), (std::vector<std::string>{"13900000007", "Quenta使"}));
    empty->backToRootViewController();
    advance(1s);
    EXPECT_EQ(top(), list);
    // The removal is awaited, as it need not be finished when the list is back on top.
    waitFor([&] { return listNames() == std::vector<std::string>{"Quenta使"}; }, "the empty conversation removed");

    // The counterpart: a conversation with one stored message stays in the list after the same way
    // out.
    receive(kPeer, "留着", 1000);
    const auto kept = open(kPeer);
    kept->backToRootViewController();
    advance(1s);
    EXPECT_EQ(listNames(), (std::vector<std::string>{kPeer, "Quenta使"}));
}

// The back button normally leads to the conversation list. Here the stack starts with a plain
// controller, so the screen has to return to that one.
TEST_F(HVUISingleChatDetailControllerTest, WithoutTheListBelowItTheBackButtonReturnsToTheScreenThatOpenedIt) {
    auto detail = std::make_shared<UIViewController>();
    // navigation is replaced before the conversation is opened, so the chat is pushed onto this
    // stack.
    navigation = std::make_shared<UINavigationController>(detail);
    tabs->setViewControllers({navigation});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    receive(kPeer, "你好", 1000);
    const auto chat = open(kPeer);
    chat->backToRootViewController();
    advance(1s);
    EXPECT_EQ(top(), detail);
}

TEST_F(HVUISingleChatDetailControllerTest, OnlyItsOwnDialogsMessagesAndDeletionsChangeTheTable) {
    receive(kPeer, "一", 1000);
    // The two middle records are kept for their ids, which the deletion notices below name.
    const auto first = receive(kPeer, "二", 2000);
    const auto second = receive(kPeer, "三", 3000);
    const auto chat = open(kPeer);
    EXPECT_EQ(texts(*chat), (std::vector<std::string>{"一", "二", "三"}));
    // All three messages fall on one day, so the second section has an empty header text.
    EXPECT_EQ(chat->chatSectionArray()[1], "") << "one date header per day";
    receive("13900000009", "别处", 4000);
    EXPECT_EQ(texts(*chat).size(), 3u);
    receive(kPeer, "四", 5000);
    EXPECT_EQ(texts(*chat), (std::vector<std::string>{"一", "二", "三", "四"}));

    // The ids are those of shown messages, but the dialog is another one. Matching ids alone must
    // not remove a row.
    HVNotificationCenter::postNotificationName(
        HVUserMessageBuzManager::kMessageDelete, {},
        {{"msgIdList", std::vector<int64_t>{*first->msgID, *second->msgID}}, {"dialogId", std::string("13900000009")}});
    EXPECT_EQ(texts(*chat).size(), 4u);
    // With its own dialog named, both messages go at once; the sections shrink along with them to
    // two.
    HVNotificationCenter::postNotificationName(
        HVUserMessageBuzManager::kMessageDelete, {},
        {{"msgIdList", std::vector<int64_t>{*first->msgID, *second->msgID}}, {"dialogId", std::string(kPeer)}});
    EXPECT_EQ(texts(*chat), (std::vector<std::string>{"一", "四"}));
    EXPECT_EQ(chat->detailTableView()->numberOfSections(), 2);
}

// Takes one conversation through a refused deletion, an accepted one, and the deletion of a
// message the service has never seen.
TEST_F(HVUISingleChatDetailControllerTest, ASwipeDeletesOnTheServiceFirstAndAMessageWithoutServerIdOnlyHere) {
    signIn();
    receive(kPeer, "一", 1000);
    receive(kPeer, "二", 2000);
    const auto chat = open(kPeer);
    auto& table = *chat->detailTableView();

    service.on(5110, service::Script::answerState(9, "不能删"));
    ASSERT_TRUE(driver.swipeDelete(table, {0, 0}));
    waitFor([&] { return !toasts().empty(); }, "the refusal");
    EXPECT_EQ(toasts(), std::vector<std::string>{"不能删"});
    EXPECT_EQ(texts(*chat).size(), 2u);
    // The next swipe has to wait until the waiting view of the first request is gone.
    waitFor([&] { return chat->waitingView()->isHidden(); }, "the end of the wait");

    // Replaces the refusal with an agreement for the next request of the same kind.
    service.on(5110, service::Script::answerState(0, ""));
    ASSERT_TRUE(driver.swipeDelete(table, {0, 0}));
    waitFor([&] { return texts(*chat).size() == 1; }, "the deletion");
    EXPECT_EQ(texts(*chat), std::vector<std::string>{"二"});
    // The message must have left the store too, not just the table.
    EXPECT_EQ(storedWith(kPeer).size(), 1u);
    waitFor([&] { return chat->waitingView()->isHidden(); }, "the end of the second wait");

    // Stands for an outgoing message whose sending failed: state -2, as a refused message has, and
    // no server id.
    const auto failed = std::make_shared<HVModelMessage>();
    failed->messageType = 1;
    failed->address = kPeer;
    failed->dialogId = kPeer;
    failed->flags = 1;
    failed->state = -2;
    failed->msgText = "没发出去";
    failed->date = 3000;
    ASSERT_TRUE(userMessages.addMessage(failed, 1));
    // The count is taken before the swipe, so that the final comparison shows whether this
    // deletion sent a request.
    const size_t requests = framesOf(5110);
    ASSERT_EQ(texts(*chat), (std::vector<std::string>{"二", "没发出去"}));
    ASSERT_TRUE(driver.swipeDelete(table, {1, 0}));
    waitFor([&] { return texts(*chat) == std::vector<std::string>{"二"}; }, "the deletion here");
    EXPECT_EQ(framesOf(5110), requests) << "nothing to delete on the service";
}

// Offline the message is neither stored nor sent, and the callback does not run, so the caller
// keeps the typed text. Once signed in, the same screen sends.
TEST_F(HVUISingleChatDetailControllerTest, SendingIsRefusedOfflineAndOtherwiseAddressesThePeer) {
    receive(kPeer, "你好", 1000);
    const auto chat = open(kPeer);
    bool cleared = false;
    chat->sendOutgoing({.text = "离线"}, [&] { cleared = true; });
    ASSERT_TRUE(driver.currentAlert());
    EXPECT_EQ(driver.currentAlert()->message(), HVUISingleChatDetailController::kOfflineAlert);
    // The alert is dismissed before the screen is used again.
    driver.pressAlertButton(0);
    EXPECT_FALSE(cleared);
    EXPECT_EQ(storedWith(kPeer).size(), 1u);

    signIn();
    // The callback sets the same flag as in the offline try, which is still false at this point.
    chat->sendOutgoing({.text = "在线"}, [&] { cleared = true; });
    waitFor([&] { return messages.sentMessages().size() == 1; }, "the message at the service");
    EXPECT_TRUE(cleared);
    const auto sent = messages.sentMessages().front();
    EXPECT_EQ(sent.value("dialogId", ""), kPeer);
    EXPECT_EQ(sent.value("messageType", 0), 1);
    // State 0 is written when the service has answered, so the stored record is read after that.
    waitFor([&] { return storedWith(kPeer).back()->state == 0; }, "the service's answer stored");
    const auto stored = storedWith(kPeer).back();
    EXPECT_EQ(stored->msgText, "在线");
    EXPECT_EQ(stored->address, kPeer);
    EXPECT_EQ(stored->messageType, 1);
    EXPECT_EQ(texts(*chat).back(), "在线");
}

// The service dates the messages it answers 1 ms apart while this device's clock stands still; a
// third message it refuses keeps its own date and must still come last.
TEST_F(HVUISingleChatDetailControllerTest, MessagesKeepTheOrderTheyWereSentInWhenTheLastIsRefused) {
    signIn();
    const auto chat = open(kPeer);
    // Each message has to be stored as answered before the next goes out, so the first two carry
    // dates given by the service.
    for (const char* text : {"一", "二"}) {
        chat->sendOutgoing({.text = text}, {});
        waitFor(
            [&] {
                const auto stored = storedWith(kPeer);
                return !stored.empty() && stored.back()->msgText == text && stored.back()->state == 0;
            },
            "the service's answer stored");
    }
    service.on(service::MessageDesk::kSendMessage, service::Script::answerState(1, "发送失败"));
    // If the answers were dated 1001 and 1002 and the refused message kept 1000, sorting by date
    // alone would put it first.
    chat->sendOutgoing({.text = "三"}, {});
    waitFor(
        [&] {
            const auto stored = storedWith(kPeer);
            // State -2 marks the refused message; waiting for it makes sure the order is compared
            // after the last change.
            return std::any_of(stored.begin(), stored.end(), [](const auto& message) { return message->state == -2; });
        },
        "the refusal stored");
    const std::vector<std::string> written{"一", "二", "三"};
    EXPECT_EQ(texts(*chat), written);
    // The store is compared as well as the table, since a reopened conversation is read from
    // there.
    std::vector<std::string> stored;
    for (const auto& message : storedWith(kPeer)) stored.push_back(message->msgText.value_or(""));
    EXPECT_EQ(stored, written);
}

// Resending leaves the original in place and adds a copy behind it, so the same text shows twice.
TEST_F(HVUISingleChatDetailControllerTest, ResendingSendsANewCopyAndNeverStoresAnEmptyOne) {
    signIn();
    receive(kPeer, "原文", 1000);
    const auto chat = open(kPeer);
    const auto data = chat->chatMsgArray().front()->chatData;
    // The value is 1099511627781. Cut to 32 bits it would be 5, so a narrower field on the way
    // would show.
    data->refId = (int64_t{1} << 40) + 5;
    chat->resendMsg(data);
    waitFor([&] { return messages.sentMessages().size() == 1; }, "the copy at the service");
    EXPECT_EQ(texts(*chat), (std::vector<std::string>{"原文", "原文"}));
    EXPECT_EQ(storedWith(kPeer).back()->refId, (int64_t{1} << 40) + 5) << "64-bit reference kept";
    // The original was received; its copy is stored as an outgoing message.
    EXPECT_EQ(storedWith(kPeer).back()->flags, 1);

    // The data is made with a text and emptied afterwards, so everything but the text is in order.
    const auto empty = HVChatData::initWithMsg(HVModelMessage::msgWithContent("x"));
    empty->msgText.clear();
    chat->resendMsg(empty);
    // Nothing is expected to happen, so there is no event to wait for; settling gives a wrongly
    // stored copy the time to appear.
    settleBackgroundWork();
    EXPECT_EQ(storedWith(kPeer).size(), 2u);
}

// The table shows the stored record while the service is sent a copy of it: the service's answer
// (its id and the sent state) must still reach the shown message, its display model and its
// bubble, for a message and for its resent copy.
TEST_F(HVUISingleChatDetailControllerTest, TheShownMessageAndItsResentCopyLearnTheServicesIdAndState) {
    signIn();
    const auto chat = open(kPeer);
    // The row may not exist yet when this is polled, so the size is checked first. A missing id
    // counts as 0, which means not answered.
    const auto answered = [&](size_t row) {
        return chat->chatMsgArray().size() > row && chat->chatMsgArray()[row]->serverID.value_or(0) > 0;
    };
    chat->sendOutgoing({.text = "在线"}, {});
    waitFor([&] { return answered(0); }, "the answer on the shown message");
    // The first answer must be in before the copy is made, so that the two messages reach the
    // service in the order of the rows.
    chat->resendMsg(chat->chatMsgArray().front()->chatData);
    waitFor([&] { return answered(1); }, "the answer on the shown copy");
    settleBackgroundWork();

    // The service's own records give the expected ids: record 0 belongs to the first row and
    // record 1 to the copy.
    const auto kept = messages.keptFor(kPeer);
    ASSERT_EQ(kept.size(), 2u);
    ASSERT_EQ(chat->chatMsgArray().size(), 2u);
    for (size_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const auto& shown = *chat->chatMsgArray()[row];
        const int64_t serverId = kept[row].value("id", int64_t{0});
        EXPECT_EQ(shown.serverID, serverId);
        EXPECT_EQ(shown.sendState(), SendState::sent);
        ASSERT_TRUE(shown.chatData);
        // The display model holds the id apart from the record, so it is checked separately, and
        // the bubble after it.
        EXPECT_EQ(shown.chatData->serverID, serverId);
        const auto bubble = chat->bubbleAt(static_cast<int>(row));
        ASSERT_TRUE(bubble);
        EXPECT_EQ(bubble->data()->sendState, SendState::sent);
        EXPECT_TRUE(bubble->sendStateImageView()->isHidden()) << "no sending mark left";
    }
}

TEST_F(HVUISingleChatDetailControllerTest, AReplyQuotesTheSenderTheTimeAndTheContent) {
    receive(kPeer, "你好", 1000);
    const auto chat = open(kPeer);
    // The quoted data is made by hand, as replyText reads what it is given and not the stored
    // message.
    HVChatData data;
    data.type = HVChatData::kReceived;
    data.title = "老王";
    data.createDate = "03月04日";
    data.setCreateTime(std::string("12:30"));
    data.msgText = "开会";
    struct Case {
        int32_t category;
        std::string mime;
        std::string resource;
        std::string tail;
    };
    // Category 1 puts a mark before the text, while 7 reads like 0. An attachment adds a line of
    // its own: with a resource and no MIME type it counts as a picture, and with "voice" as a
    // voice message.
    const Case cases[] = {
        {0, "", "", "\n开会"},
        {7, "", "", "\n开会"},
        {1, "", "", "\n[通知]开会"},
        {0, "", "pic", "\n开会\n[图片]"},
        {0, "voice", "v", "\n开会\n[语音]"},
    };
    for (const auto& c : cases) {
        data.category = c.category;
        data.mimeType = c.mime;
        data.attachementResID = c.resource;
        EXPECT_EQ(chat->replyText(data), " \n\n【引文】\n老王   03月04日 12:30" + c.tail) << c.category;
    }
}

// The directory names the peer: the conversation's row and title read that name, whether the
// conversation begins after the directory came or before it (then the download renames it).
TEST_F(OrganisationAccountChatTest, AConversationIsTitledByThePeersDirectoryNameFromTheFirstDownloadOn) {
    signIn();
    showList();
    int downloads = 0;
    // The address of the counter serves as the observer's identity, and the same address is needed
    // to remove it.
    HVNotificationCenter::addObserver(&downloads, [&](const Notification&) { ++downloads; }, HVOrganizaionManager::kDownloaded);
    // Removes the observer when the case ends, also after a failed assertion. Being declared after
    // the counter it is destroyed first, so no notice can reach a counter that is gone.
    const std::shared_ptr<void> stopObserving(nullptr, [&](void*) { HVNotificationCenter::removeObserver(&downloads); });
    for (const bool conversationFirst : {false, true}) {
        SCOPED_TRACE(conversationFirst ? "conversation before the download" : "conversation after the download");
        // Each round has its own peer, because the directory entry from the first round is still
        // there in the second.
        const std::string peer = conversationFirst ? "13900000011" : "13900000012";
        const std::string name = conversationFirst ? "林一" : "林二";
        directory.addToHomeBranch(kMobile, peer, name, "经理");
        const auto download = [&] {
            // The count is read before the request, so that an earlier download cannot be taken
            // for this one.
            const int before = downloads;
            HVOrganizaionManager::getInstance()->getNewestOrgFromServer();
            waitFor([&] { return downloads > before; }, "the directory downloaded");
        };
        // Waits until the message is stored, which in the second round must happen before the
        // directory names the peer.
        const auto converse = [&] {
            messages.send(peer, peerMessage("你好"));
            waitFor([&] { return storedWith(peer).size() == 1; }, "the peer's message");
        };
        if (conversationFirst) {
            converse();
            download();
        } else {
            download();
            converse();
        }
        settleBackgroundWork();
        // Gives the list time for a rebuild that it put off.
        advance(1s);
        const auto rows = rowNames();
        // One row by name and none by number: renaming must change the existing row and not add a
        // second one.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), name), 1) << "the list row";
        EXPECT_EQ(std::count(rows.begin(), rows.end(), peer), 0);
        const auto chat = open(peer);
        EXPECT_EQ(chat->titleNameLabel()->text(), name);
        ASSERT_TRUE(chat->bubbleAt(0));
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
}

TEST_F(OrganisationAccountChatTest, AnUnknownOrRefusedAccountOpensNothingAndOfflineNothingIsAsked) {
    receive("org9999", "您好", 1000);
    const auto chat = open("org9999");
    // Offline, tapping the head picture brings the alert at once, and the service is not asked.
    tapPeerHead(*chat);
    ASSERT_TRUE(driver.currentAlert());
    EXPECT_EQ(driver.currentAlert()->message(), HVUISingleChatDetailController::kOfflineAlert);
    driver.pressAlertButton(0);
    EXPECT_TRUE(lookedUpNames().empty());

    signIn();
    // The service does not know this account. The screen stays where it is, and the second round
    // shows that a finished look-up does not block the next.
    for (size_t asked = 1; asked <= 2; ++asked) {
        tapPeerHead(*chat);
        waitFor([&] { return chat->waitingView()->isHidden(); }, "the answer");
        EXPECT_EQ(lookedUpNames().size(), asked) << "a finished look-up lets the next one go";
        EXPECT_EQ(top(), chat);
    }

    // Unlike the unknown account, a refusal brings a text from the service, which is shown as a
    // toast; again no screen is opened.
    service.on(kAccountLookup, service::Script::answerState(9, "查不到"));
    tapPeerHead(*chat);
    waitFor([&] { return !toasts().empty(); }, "the refusal");
    EXPECT_EQ(toasts(), std::vector<std::string>{"查不到"});
    EXPECT_TRUE(chat->waitingView()->isHidden());
    EXPECT_EQ(top(), chat);
}

}  // namespace
}  // namespace quenta::test
