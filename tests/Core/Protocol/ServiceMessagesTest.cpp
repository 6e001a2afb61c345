/*
 * Checks the general service messages: random number, transfer servers, update query, feedback and
 * advertisements. Requests are sent from a table whose expected bodies mostly contain the client
 * info of the device that DeviceFixture installs. Replies go through read(), often several times
 * into one message, to show that a new reply replaces what an earlier one left.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolGetRandom.h"
#include "Core/Protocol/ProtocolGetTransServers.h"
#include "Core/Protocol/ProtocolQueryAdInfos.h"
#include "Core/Protocol/ProtocolQueryUpdatePackage.h"
#include "Core/Protocol/ProtocolSubmitFeedback.h"
#include "tests/Core/Protocol/SessionMessageFrames.h"

namespace quenta {
namespace {

using nlohmann::json;

class ServiceMessagesTest : public test::DeviceFixture {};

// Each lambda builds its own message and runs only when expectRequests() calls it, inside the
// trace that names the row. The table has to be a plain array, because that function deduces its
// length from the argument's type.
TEST_F(ServiceMessagesTest, RequestBodies) {
    const test::SentRequestCase cases[] = {
        {"random number always with the default client info",
         [] {
             ProtocolGetRandom random;
             random.setLoginName("13800000001");
             auto own = std::make_shared<HVPTModelClientInfo>();
             // The type 9 set here must not be sent: the expected body has the default client
             // info, whose clientType is 1.
             own->clientType = 9;
             random.setClientInfo(own);
             return test::sent(random);
         },
         7101, test::withClientInfo({{"loginName", "13800000001"}})},
        {"transfer servers under the random number's code",
         [] {
             ProtocolGetTransServers servers;
             servers.setSessionID("S-1");
             servers.setResID("R-1");
             // This message has values it cannot go without, so it is packed through
             // packFailure(). It shares code 7101 with the random number; only the body, which has
             // no "clientInfo", tells the two apart.
             return test::sentChecked(servers);
         },
         7101,
         {{"sessionId", "S-1"}, {"resourceId", "R-1"}}},
        {"update query always carries edition 1",
         [] {
             // No edition is set here, so the 1 in the body comes from the message itself. The
             // next row shows that it is sent without a login name too.
             ProtocolQueryUpdatePackage update;
             update.setLoginName("13800000001");
             return test::sent(update);
         },
         7102, test::withClientInfo({{"loginName", "13800000001"}, {"edition", 1}})},
        {"update query without a login name",
         [] {
             ProtocolQueryUpdatePackage update;
             return test::sent(update);
         },
         7102, test::withClientInfo({{"edition", 1}})},
        {"feedback",
         [] {
             ProtocolSubmitFeedback feedback;
             feedback.setLoginName("13800000001");
             feedback.setContent("很好用");
             return test::sent(feedback);
         },
         7103, test::withClientInfo({{"loginName", "13800000001"}, {"content", "很好用"}})},
        {"advertisements",
         [] {
             ProtocolQueryAdInfos ads;
             ads.setLoginName("13800000001");
             return test::sent(ads);
         },
         7106, test::withClientInfo({{"loginName", "13800000001"}})},
    };
    test::expectRequests(cases);
}

TEST_F(ServiceMessagesTest, TransferServersCannotBePackedWithoutItsValues) {
    ProtocolGetTransServers noSession;
    noSession.setResID("R-1");
    // Here the session is missing, and below it the resource. Each error has to name its own key,
    // so the two messages are filled the opposite way round.
    const auto error = noSession.packFailure();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "client");
    EXPECT_NE(error->description.find("sessionId"), std::string::npos);
    EXPECT_TRUE(noSession.packingData().empty());

    ProtocolGetTransServers noResource;
    noResource.setSessionID("S-1");
    ASSERT_TRUE(noResource.packFailure());
    EXPECT_NE(noResource.packFailure()->description.find("resourceId"), std::string::npos);
    // Packing through the base class, which returns no error, must also leave nothing to send.
    static_cast<ProtocolBase&>(noResource).pack();
    EXPECT_TRUE(noResource.packingData().empty());
}

TEST_F(ServiceMessagesTest, Replies) {
    ProtocolGetRandom random;
    // read() parses into a local body that is gone when it returns, so the values checked
    // afterwards must be held by the message itself.
    read(random, R"({"stateCode": 0, "random": "8c1f"})");
    EXPECT_EQ(random.randomNumString(), "8c1f");
    // The second reply has another state and an array where text is expected. The "8c1f" from the
    // first read must not survive it.
    read(random, R"({"stateCode": 1, "stateDesc": "no", "random": ["8c1f"]})");
    EXPECT_EQ(random.stateCode(), 1u);
    EXPECT_EQ(random.randomNumString(), std::nullopt);

    ProtocolQueryUpdatePackage update;
    read(update, R"({"stateCode": 0, "needUpdate": 1, "updatePackageInfo": {"updateType": 1,
                     "packageUrl": "http://example.invalid/p", "versionMajor": "2.1.0", "versionMin": "130",
                     "packageDesc": "修复"}})");
    EXPECT_EQ(update.needUpdate(), 1u);
    EXPECT_EQ(update.updatePackageInfo()->updateType, 1);
    EXPECT_EQ(update.updatePackageInfo()->packageUrl, "http://example.invalid/p");
    EXPECT_EQ(update.updatePackageInfo()->versionMin, "130");
    EXPECT_EQ(update.updatePackageInfo()->packageDesc, "修复");

    ProtocolQueryUpdatePackage bare;
    read(bare, R"({"stateCode": 3, "needUpdate": 1})");
    EXPECT_EQ(bare.stateCode(), 3u);
    // With no "updatePackageInfo" in the reply there is still a record: its texts are unset, while
    // updateType falls back to 0 instead of being optional.
    ASSERT_TRUE(bare.updatePackageInfo());
    EXPECT_EQ(bare.updatePackageInfo()->packageUrl, std::nullopt);
    EXPECT_EQ(bare.updatePackageInfo()->updateType, 0);

    ProtocolQueryAdInfos ads;
    // The list is read although the state is 2, and "x" is dropped because it is not an object:
    // three elements give two advertisements, with the second now at index 1.
    read(ads, R"({"stateCode": 2, "adInfos": [{"id": 1, "title": "春节", "photoResId": "P1"}, "x", {"id": 2}]})");
    ASSERT_EQ(ads.adsArray().size(), 2u);
    EXPECT_EQ(ads.adsArray()[0]->adID, 1);
    EXPECT_EQ(ads.adsArray()[0]->title, "春节");
    EXPECT_EQ(ads.adsArray()[1]->adID, 2);
    // A null list empties the array, so the two advertisements from the previous reply do not
    // linger.
    read(ads, R"({"adInfos": null})");
    EXPECT_TRUE(ads.adsArray().empty());
}

}  // namespace
}  // namespace quenta
