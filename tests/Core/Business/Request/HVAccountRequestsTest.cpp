/*
 * Runs the account requests against a local service: check code and password reset, password
 * change, contact card, advertisements, update check and resource information. The first three
 * kinds are driven by runToOutcome, which yields the outcomes heard, while the others report to a
 * delegate whose callbacks append to local vectors that the tests wait on. The tests then compare
 * three places: what the request reported, what the service received and what the settings or the
 * store hold afterwards. Refusals are tested next to successes, mostly to show that stored data
 * stays as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Core/Business/HVAdInfoDataManager.h"
#include "Core/Business/Request/HVModifyPasswordRequest.h"
#include "Core/Business/Request/HVQueryAdInfosRequest.h"
#include "Core/Business/Request/HVQueryCardRequest.h"
#include "Core/Business/Request/HVQueryResourceInfoRequest.h"
#include "Core/Business/Request/HVQueryUpdateInfoRequest.h"
#include "Core/Business/Request/HVResetPasswordWithCheckCodeRequest.h"
#include "Core/Business/Request/HVSendSMSCheckCodeRequest.h"
#include "Core/Model/HVModelAdInfo.h"
#include "Core/Model/HVModelContactCard.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/HVPTModelResourceInfo.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/CryptoFun.h"
#include "Core/Utils/CryptoSettings.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tests/Core/Business/Request/SignedInRequestFixture.h"
#include "tools/local-service/AccountDesk.h"

namespace quenta::test {
namespace {
using namespace std::chrono_literals;

class AccountRequestsTest : public SignedInRequestFixture {
protected:
    // The update test registers its observer under this fixture's address, so the registration
    // must not outlive the fixture.
    ~AccountRequestsTest() override { HVNotificationCenter::removeObserver(this); }
    // Stays an optional so that a comparison before and after also holds when no digest is stored.
    static std::optional<Bytes> storedDigest() { return HVSettings::getInstance()->pwdMD5(); }

    service::AccountDesk accounts{service, desk};
};

TEST_F(AccountRequestsTest, CheckCodeThenResetStoresTheNewLoginOnlyWithTheRightCode) {
    // The certificate belongs to the desk's own key, which is what lets digestFromRSA open the
    // received password at the end of this test.
    UserDefaults::standard().setString(CryptoSettings::kCertificateKey,
                                       CryptoFun::base64EncodeData(desk.serviceKey().certificate()));
    desk.addAccount("13700000001", "old");
    auto sms = std::make_shared<HVSendSMSCheckCodeRequest>("13700000001", nullptr);
    // Success shows as the kind "response" with state 0. The text beside it reads like a failure
    // but accompanies the successful outcomes in these tests, so it must not be taken for one.
    EXPECT_EQ(runToOutcome(sms), (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    EXPECT_EQ(sms->checkCode(), accounts.checkCodeOf("13700000001"));
    EXPECT_FALSE(sms->checkCode().empty());
    // An empty number ends as an error with a state and text of its own, not as a response.
    EXPECT_EQ(runToOutcome(std::make_shared<HVSendSMSCheckCodeRequest>("", nullptr)),
              (std::vector<HeardOutcome>{{"error", 7, "手机号码无效"}}));

    // Taken before the wrong code is tried, to show that a refused reset leaves the stored login
    // digest alone.
    const auto before = storedDigest();
    // Relies on the desk not having issued 000000 as the check code; the successful reset below
    // uses the code the SMS request brought back.
    EXPECT_EQ(runToOutcome(std::make_shared<HVResetPasswordWithCheckCodeRequest>("000000", "13700000001", "n3w", nullptr)),
              (std::vector<HeardOutcome>{{"error", 8, "验证码错误"}}));
    EXPECT_EQ(storedDigest(), before);

    EXPECT_EQ(runToOutcome(std::make_shared<HVResetPasswordWithCheckCodeRequest>(sms->checkCode(), "13700000001", "n3w",
                                                                                 nullptr)),
              (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    EXPECT_EQ(HVSettings::getInstance()->loginMobileNumber(), "13700000001");
    EXPECT_EQ(storedDigest(), service::SessionDesk::passwordDigest("n3w"));
    // One entry after two resets: the refused one is not recorded as a change.
    ASSERT_EQ(accounts.passwordChanges().size(), 1u);
    EXPECT_EQ(desk.digestFromRSA(accounts.passwordChanges()[0].newPassword), service::SessionDesk::passwordDigest("n3w"))
        << "the digest, never in clear";
}

TEST_F(AccountRequestsTest, APasswordChangeTravelsUnderTheSessionKeyAndIsKeptForTheNextSignIn) {
    // Read before the change, because the expected ciphertext below has to be made with the key
    // the request used.
    const Bytes key = HVSettings::getInstance()->sessionKey();
    EXPECT_EQ(runToOutcome(std::make_shared<HVModifyPasswordRequest>("better", nullptr)),
              (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    ASSERT_EQ(accounts.passwordChanges().size(), 1u);
    EXPECT_EQ(accounts.passwordChanges()[0].mobile, kMobile);
    // Comparing ciphertexts works only because the same digest and key give the same output each
    // time; a random part in the encryption would call for decrypting instead.
    EXPECT_EQ(accounts.passwordChanges()[0].newPassword,
              service::SessionDesk::aesBase64(service::SessionDesk::passwordDigest("better"), key));
    EXPECT_EQ(HVSettings::getInstance()->loginMobileNumber(), kMobile);
    EXPECT_EQ(storedDigest(), service::SessionDesk::passwordDigest("better"));

    // With the connection closed and the session ended, the next change must fail at once with -1
    // instead of waiting for an answer.
    SessionMaintainer::getInstance()->disConnect();
    SessionManager::getInstance()->logout();
    EXPECT_EQ(runToOutcome(std::make_shared<HVModifyPasswordRequest>("other", nullptr)),
              (std::vector<HeardOutcome>{{"error", -1, "null sessionid"}}));
}

TEST_F(AccountRequestsTest, ACardIsFetchedByMobileAndARefusalLeavesNone) {
    accounts.setCard("13700000001", {{"cardId", 5}, {"firstName", "Li"}, {"mobile", "13700000001"}});
    auto found = std::make_shared<HVQueryCardRequest>("13700000001", nullptr);
    EXPECT_EQ(runToOutcome(found), (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    EXPECT_TRUE(found->card());
    auto missing = std::make_shared<HVQueryCardRequest>("13700000002", nullptr);
    // State 10 comes with the refusal, and card() must then be empty rather than hold a blank
    // card.
    EXPECT_EQ(runToOutcome(missing), (std::vector<HeardOutcome>{{"error", 10, "名片不存在"}}));
    EXPECT_FALSE(missing->card());
}

TEST_F(AccountRequestsTest, AdsReplaceTheStoredOnesAndAnErrorAnswerKeepsThem) {
    accounts.setAds({{{"id", 1}, {"title", "One"}}, {{"id", 2}, {"title", "Two"}}});
    // Holds one entry per answer, the number of ads it delivered, so its size counts answers and
    // its values tell a full one from an empty one.
    std::vector<size_t> told;
    auto delegate = std::make_shared<HVQueryAdInfosDelegate>();
    delegate->onQueryAdInfosResponse = [&](const auto& ads) { told.push_back(ads.size()); };
    auto request = std::make_shared<HVQueryAdInfosRequest>();
    request->setDelegate(delegate);
    request->queryAdInfos();
    waitFor([&] { return told.size() == 1; }, "the ads");
    EXPECT_EQ(told, std::vector<size_t>{2});
    EXPECT_EQ(HVAdInfoDataManager().getAllAds().size(), 2u);

    // Replaces the desk's handler for this command, so the same request object now meets a
    // refusal.
    service.on(7106, service::Script::answerState(500, "服务忙"));
    request->queryAdInfos();
    waitFor([&] { return told.size() == 2; }, "the refused ads");
    // A refusal arrives through the same response callback with an empty list. The delegate hears
    // 0 ads while the store still has 2, so an empty list here does not mean that the stored ads
    // are gone.
    EXPECT_EQ(told[1], 0u);
    EXPECT_EQ(HVAdInfoDataManager().getAllAds().size(), 2u);
}

// The service answers the first query 2 s late, after the second query's answer: the late answer
// holds the ads of before and must not replace the newer ones, on the screen or in the store. A third
// query, sent once the late answer is on its way, is answered behind it on the same connection.
TEST_F(AccountRequestsTest, AnOlderQuerysAnswerThatComesAfterANewerOnesIsDropped) {
    // Fetched before on() replaces it and captured by value, so the new handler can pass queries
    // on to the desk's without calling itself.
    const auto current = service.handlerOf(7106);
    int queries = 0;
    service.on(7106, [&, current](const service::ReceivedFrame& query) {
        auto replies = current(query);
        // The reply is composed when the query arrives and only its delivery is delayed, so it
        // still carries "Before" after the ads have changed.
        if (++queries == 1)
            for (auto& reply : replies) reply.delay += 2s;
        return replies;
    });
    std::vector<std::string> told;
    auto delegate = std::make_shared<HVQueryAdInfosDelegate>();
    delegate->onQueryAdInfosResponse = [&](const auto& ads) {
        for (const auto& ad : ads) told.push_back(ad->title.value_or(""));
    };
    auto request = std::make_shared<HVQueryAdInfosRequest>();
    request->setDelegate(delegate);

    accounts.setAds({{{"id", 1}, {"title", "Before"}}});
    request->queryAdInfos();
    // The ads may change only once the first query has reached the service; otherwise its answer
    // could already hold "After" and there would be no old answer to drop.
    waitFor([&] { return queries == 1; }, "the first query");
    accounts.setAds({{{"id", 2}, {"title", "After"}}});
    request->queryAdInfos();
    waitFor([&] { return told.size() == 1; }, "the second query's ads");
    // Moves the fixture's clock past the delay, which makes the late answer due.
    advance(2s);
    accounts.setAds({{{"id", 3}, {"title", "Third"}}});
    request->queryAdInfos();
    // Waits for the title rather than for a count: if "Before" were wrongly delivered, a count of
    // two would be reached without the third answer. The exact comparison below then catches the
    // extra title.
    waitFor([&] { return std::find(told.begin(), told.end(), "Third") != told.end(); }, "the third query's ads");
    settleBackgroundWork();
    EXPECT_EQ(told, (std::vector<std::string>{"After", "Third"}));
    const auto stored = HVAdInfoDataManager().getAllAds();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front()->title.value_or(""), "Third");
}

TEST_F(AccountRequestsTest, UpdateCheckAnswersNoUpdateOrKeepsThePackageAndAnnouncesIt) {
    std::vector<std::string> answers;
    int announced = 0;
    HVNotificationCenter::addObserver(this, [&](const Notification&) { ++announced; },
                                      SessionManager::kVersionUpdateAnnouncement);
    auto delegate = std::make_shared<HVQueryUpdateInfoDelegate>();
    delegate->onQueryUpdateInfoResponse = [&](const std::string& text) { answers.push_back(text); };
    delegate->onQueryUpdateInfoError = [&](const std::string& text) { answers.push_back("error " + text); };
    // Lets announcements caused by the set-up arrive first and then counts from zero, so the 1
    // awaited below belongs to this test's own query.
    settleBackgroundWork();
    announced = 0;
    // Both flags start opposite to what is expected later, so isForce turning false and needUpdate
    // turning true must come from the answers.
    HVSettings::getInstance()->setIsForce(true);
    HVSettings::getInstance()->setNeedUpdate(false);

    std::make_shared<HVQueryUpdateInfoRequest>(delegate)->queryUpdateInfo();
    waitFor([&] { return answers.size() == 1; }, "no update");
    EXPECT_EQ(answers, std::vector<std::string>{"当前无新版本"});
    EXPECT_FALSE(HVSettings::getInstance()->isForce());

    // A newer package without an address still marks the update and announces it; no answer.
    desk.setUpdatePackage(nlohmann::json{{"versionMajor", "9"}, {"updateType", 1}});
    std::make_shared<HVQueryUpdateInfoRequest>(delegate)->queryUpdateInfo();
    waitFor([&] { return announced == 1; }, "the announcement");
    // Gives an unwanted answer time to show up before the count of answers is checked.
    settleBackgroundWork();
    EXPECT_TRUE(HVSettings::getInstance()->needUpdate());
    EXPECT_FALSE(HVSettings::getInstance()->isForce()) << "package fields unchanged without an address";
    EXPECT_EQ(answers.size(), 1u);

    // A refusal goes to the error callback, whose "error " prefix tells it from a normal answer in
    // the shared vector.
    service.on(7102, service::Script::answerState(3, "会话不存在"));
    std::make_shared<HVQueryUpdateInfoRequest>(delegate)->queryUpdateInfo();
    waitFor([&] { return answers.size() == 2; }, "the refusal");
    EXPECT_EQ(answers[1], "error 会话不存在");
}

TEST_F(AccountRequestsTest, ResourceInformationOrTheServicesText) {
    // Only doc-1 is put in the store, so the query for "nothing" has to end in the service's own
    // text.
    resources.store().put("doc-1", {std::make_shared<const Bytes>(Bytes{1, 2, 3}), "application/pdf", std::string("a.pdf")});
    std::vector<std::string> heardInfo;
    auto delegate = std::make_shared<HVQueryResourceInfoDelegate>();
    // Records a missing info as "none" and a missing type as an empty text, so neither can pass
    // for the expected type.
    delegate->onQueryResourceInfoResponse = [&](const auto& info) { heardInfo.push_back(info ? info->type.value_or("") : "none"); };
    delegate->onQueryResourceInfoError = [&](const std::string& text) { heardInfo.push_back("error " + text); };
    std::make_shared<HVQueryResourceInfoRequest>("doc-1", delegate)->queryResourceInfo();
    std::make_shared<HVQueryResourceInfoRequest>("nothing", delegate)->queryResourceInfo();
    waitFor([&] { return heardInfo.size() == 2; }, "both answers");
    std::sort(heardInfo.begin(), heardInfo.end());  // the two answers may come in either order
    EXPECT_EQ(heardInfo, (std::vector<std::string>{"application/pdf", "error 资源不存在"}));
}

}  // namespace
}  // namespace quenta::test
