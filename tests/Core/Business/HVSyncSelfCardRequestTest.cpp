/*
 * Checks how the user's own head photo changes, by a command from the service and by an upload
 * from the client. Both ways use command 4105 and end in a header refresh notification, whose
 * state codes the fixture collects. A test waits for the number of collected codes to grow, lets
 * the remaining work settle and then compares the stored card with what the service sent or
 * received.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVModifyMyCardHeaderImgRequest.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/PNGCodec.h"
#include "tests/Core/Business/Request/SignedInRequestFixture.h"
#include "tests/Core/Business/ScopedServices.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kOwnServerId = 900;

// A signed-in user whose own card the service knows as kOwnServerId; the head-photo announcements
// are recorded with their state codes.
class HVSyncSelfCardRequestTest : public SignedInRequestFixture {
protected:
    // The card must be stored before any synchronisation, because its server id decides whether a
    // photo command applies to it.
    HVSyncSelfCardRequestTest() {
        HVModelMySelfCard card;
        card.serverID = kOwnServerId;
        card.firstName = "Own";
        EXPECT_TRUE(HVMyselfCardDataManager().saveMySelfCard(card));
        HVNotificationCenter::addObserver(
            this,
            [this](const Notification& notification) {
                // any_cast demands the exact type: a state code posted as a plain int would throw
                // here.
                headerRefreshes.push_back(std::any_cast<int64_t>(notification.userInfo().at("stateCode")));
            },
            HVSyncSelfCardRequest::kSelfCardHeaderRefresh);
    }
    ~HVSyncSelfCardRequestTest() override { HVNotificationCenter::removeObserver(this); }
    // Reads the card from the store on each call. The result is empty both without a card and with
    // a card that has no photo.
    static Text ownPhoto() {
        const auto card = HVMyselfCardDataManager().findMySelfCard();
        return card ? card->headerPhotoResID : Text();
    }
    // Later frames overwrite earlier ones, so the newest body wins; the result is a null JSON
    // value if the command was never sent.
    nlohmann::json lastBodyOf(uint32_t command) {
        nlohmann::json body;
        for (const auto& frame : service.receivedFrames()) {
            if (!frame.heartBeat && frame.packet.command == command) body = frame.packet.body;
        }
        return body;
    }

    std::vector<int64_t> headerRefreshes;
};

// The same kind of answer comes twice, first for server id 901 and then for 900. Only the second
// may set the photo, though both are announced.
TEST_F(HVSyncSelfCardRequestTest, APhotoCommandAppliesOnlyToTheOwnCard) {
    // The id goes into serverRecId and cardId alike, so the two never disagree about whose card is
    // meant.
    const auto answerWith = [](int64_t serverId, const char* resId) {
        return nlohmann::json{{"stateCode", 0},
                              {"serverSynchTime", 77},
                              {"synchPhotoInfoCmds",
                               {{{"action", 2},
                                 {"serverRecId", serverId},
                                 {"photoInfo", {{"cardId", serverId}, {"photoType", -1}, {"resourceId", resId}}}}}}};
    };
    service.on(4105, service::Script::answer(answerWith(kOwnServerId + 1, "other")));
    HVSyncSelfCardRequest::getInstance()->syncCardHeaderReq();
    waitFor([&] { return headerRefreshes.size() == 1; }, "the first answer");
    // A photo wrongly stored could still be on its way after the announcement, so the work settles
    // before its absence is checked.
    settleBackgroundWork();
    EXPECT_FALSE(ownPhoto()) << "another card's photo";

    service.on(4105, service::Script::answer(answerWith(kOwnServerId, "mine")));
    HVSyncSelfCardRequest::getInstance()->syncCardHeaderReq();
    waitFor([&] { return headerRefreshes.size() == 2; }, "the second answer");
    settleBackgroundWork();
    EXPECT_EQ(ownPhoto(), "mine");
    // The serverSynchTime of the answer, 77, is kept as text.
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings(HVSyncSelfCardRequest::kSyncCardHeaderTimeKey), "77");
}

// One resource id must turn up in four places: the service's store, the 4105 command, the own card
// and the directory's entry for the user's mobile number.
TEST_F(HVSyncSelfCardRequestTest, ANewHeadPhotoIsUploadedThenSentAndStored) {
    // A directory that records the members' new photos.
    struct PhotoDirectory : DirectoryServices {
        void updateMemberPhotoResId(const std::string& mobile, const std::string& photo) override {
            photos.push_back(mobile + " " + photo);
        }
        std::vector<std::string> photos;
    };
    const auto directory = std::make_shared<PhotoDirectory>();
    const test::ScopedServices<DirectoryServices> directoryInPlace(directory);
    auto change = std::make_shared<HVModifyMyCardHeaderImgRequest>(PNGCodec::encode(Bitmap(120, 120)));
    change->startSync(60s);  // on the main thread, as the head-photo screens wait
    EXPECT_EQ(change->getStatus(), 0);
    waitFor([&] { return headerRefreshes.size() == 1; }, "the photo's synchronisation");
    settleBackgroundWork();
    const Text photo = ownPhoto();
    ASSERT_TRUE(photo);
    EXPECT_TRUE(resources.store().find(*photo));
    const nlohmann::json sent = lastBodyOf(4105)["synchPhotoInfoCmds"][0];
    EXPECT_EQ(sent["serverRecId"], kOwnServerId);
    EXPECT_EQ(sent["photoInfo"]["resourceId"], *photo);
    EXPECT_EQ(directory->photos, std::vector<std::string>{std::string(kMobile) + " " + *photo});

    // Three bytes that do not form an image end in status -1. The status can be read at once,
    // because startSync returns only when the request is over or its time is up.
    auto notAPicture = std::make_shared<HVModifyMyCardHeaderImgRequest>(Bytes{1, 2, 3});
    notAPicture->startSync(60s);
    EXPECT_EQ(notAPicture->getStatus(), -1);
}

}  // namespace
}  // namespace quenta::test
