/*
 * Checks the account and session messages in both directions, without a service. For requests, a
 * message is filled through its setters and packed, and the command number and JSON body are
 * compared with expected ones. For replies, JSON text is read into a message and its getters are
 * checked. The request side shows which keys are forced, left out or written with a default. The
 * reply side shows that missing or mistyped values become 0, nullopt or an empty list instead of
 * errors.
 */
#include <cctype>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolBindSession.h"
#include "Core/Protocol/ProtocolHeartBeat.h"
#include "Core/Protocol/ProtocolIsMobileRegistered.h"
#include "Core/Protocol/ProtocolLogin.h"
#include "Core/Protocol/ProtocolLoginWithToken.h"
#include "Core/Protocol/ProtocolLogout.h"
#include "Core/Protocol/ProtocolModifyPassword.h"
#include "Core/Protocol/ProtocolQueryMobilesRegistered.h"
#include "Core/Protocol/ProtocolQueryUserData.h"
#include "Core/Protocol/ProtocolReconnect.h"
#include "Core/Protocol/ProtocolRegisterWithCheckCode.h"
#include "Core/Protocol/ProtocolResetPasswordWithCheckCode.h"
#include "Core/Protocol/ProtocolSendCheckCodeSMS.h"
#include "Core/Protocol/ProtocolUpdateDeviceToken.h"
#include "Core/Protocol/ProtocolUpdateUserData.h"
#include "Core/Utils/CoreUtils.h"
#include "tests/Core/Protocol/DataItems.h"
#include "tests/Core/Protocol/SessionMessageFrames.h"

namespace quenta {
namespace {

using nlohmann::json;

class AccountSessionMessagesTest : public test::DeviceFixture {};

using test::item;

TEST_F(AccountSessionMessagesTest, RequestBodies) {
    // An entry holds a description, a function that fills and packs a fresh message, the expected
    // command and the expected body. The bodies wrapped in withClientInfo expect the default
    // client info as well; the bare ones expect none.
    const test::SentRequestCase cases[] = {
        {"password login forces allowPush 1 and the default client info",
         [] {
             ProtocolLogin login;
             login.setLoginName("13800000001");
             login.setPwd("c2VjcmV0");
             // Both this 0 and the version "9.9" below are lost: packing writes allowPush 1 and
             // puts the default client info in place of the caller's.
             login.setAllowPush(0);
             auto own = std::make_shared<HVPTModelClientInfo>();
             own->versionMajor = "9.9";
             login.setClientInfo(own);
             return test::sent(login);
         },
         3101, test::withClientInfo({{"loginName", "13800000001"}, {"password", "c2VjcmV0"}, {"allowPush", 1}})},
        {"token login",
         [] {
             ProtocolLoginWithToken login;
             login.setLoginName("13800000001");
             login.setRandom("0B6E5C7A-1111-4222-8333-944455556666");
             // This is more than 32 bits can hold, so the timestamp must stay a 64-bit value all
             // the way into the JSON.
             login.setTimestamp(1362000000123);
             login.setAuthToken("q87dNxBJlZCngm1GASG8dC==");
             return test::sent(login);
         },
         3106,
         test::withClientInfo({{"loginName", "13800000001"},
                               {"random", "0B6E5C7A-1111-4222-8333-944455556666"},
                               {"allowPush", 1},
                               {"timestamp", 1362000000123},
                               {"authToken", "q87dNxBJlZCngm1GASG8dC=="}})},
        {"token login without a login name still writes the keys after it",
         [] {
             ProtocolLoginWithToken login;
             // The login name is not set, and its key is left out instead of being written as null
             // or empty text.
             login.setRandom("R");
             login.setTimestamp(5);
             login.setAuthToken("T");
             return test::sent(login);
         },
         3106, test::withClientInfo({{"random", "R"}, {"allowPush", 1}, {"timestamp", 5}, {"authToken", "T"}})},
        {"reconnect",
         [] {
             ProtocolReconnect reconnect;
             reconnect.setSessionID("S-1");
             reconnect.setRandom("R-2");
             return test::sent(reconnect);
         },
         3102, test::withClientInfo({{"sessionId", "S-1"}, {"random", "R-2"}})},
        {"logout",
         [] {
             ProtocolLogout logout;
             logout.setSessionID("S-1");
             return test::sent(logout);
         },
         3103, test::withClientInfo({{"sessionId", "S-1"}})},
        {"bind by token",
         [] {
             ProtocolBindSession bind;
             bind.setSessionID("S-1");
             bind.setRandom("R-3");
             bind.setTimestamp(1362000000999);
             bind.setAuthToken("TOKEN");
             return test::sent(bind);
         },
         3105,
         test::withClientInfo(
             {{"sessionId", "S-1"}, {"random", "R-3"}, {"timestamp", 1362000000999}, {"authToken", "TOKEN"}})},
        {"bind by random number: timestamp 0, no token",
         [] {
             // Unset fields follow their type: the number is still written, as 0, while the key of
             // the unset text is dropped.
             ProtocolBindSession bind;
             bind.setSessionID("S-1");
             bind.setRandom("ENCRYPTED");
             return test::sent(bind);
         },
         3105, test::withClientInfo({{"sessionId", "S-1"}, {"random", "ENCRYPTED"}, {"timestamp", 0}})},
        {"check code SMS carries no client info",
         [] {
             ProtocolSendCheckCodeSMS sms;
             sms.setMobile("13800000002");
             return test::sent(sms);
         },
         1101,
         {{"mobile", "13800000002"}}},
        {"registration never sends an unset imsi",
         [] {
             // The imsi is left unset here and the name in the next case, so between them each of
             // these two optional keys is seen once present and once absent.
             ProtocolRegisterWithCheckCode registration;
             registration.setMobile("13800000003");
             registration.setPwd("RSA");
             registration.setCode("4711");
             registration.setName("王小明");
             return test::sent(registration);
         },
         1103,
         test::withClientInfo(
             {{"loginName", "13800000003"}, {"password", "RSA"}, {"checkCode", "4711"}, {"name", "王小明"}})},
        {"registration without a name",
         [] {
             ProtocolRegisterWithCheckCode registration;
             registration.setMobile("13800000003");
             registration.setPwd("RSA");
             registration.setCode("4711");
             registration.setImsi("460001234567890");
             return test::sent(registration);
         },
         1103,
         test::withClientInfo(
             {{"loginName", "13800000003"}, {"password", "RSA"}, {"checkCode", "4711"}, {"imsi", "460001234567890"}})},
        {"is mobile registered",
         [] {
             ProtocolIsMobileRegistered query;
             query.setMobile("13800000004");
             return test::sent(query);
         },
         1104, test::withClientInfo({{"mobile", "13800000004"}})},
        {"device token always carries cert 1",
         [] {
             ProtocolUpdateDeviceToken token;
             token.setSessionID("S-1");
             token.setDeviceToken("a1b2c3");
             token.setStatus(1);
             return test::sent(token);
         },
         1106,
         {{"sessionId", "S-1"}, {"token", "a1b2c3"}, {"status", 1}, {"cert", 1}}},
        {"device token without a token",
         [] {
             // The status is written with its default 0 and cert with 1 although neither was set,
             // while the unset token drops its key.
             ProtocolUpdateDeviceToken token;
             token.setSessionID("S-1");
             return test::sent(token);
         },
         1106,
         {{"sessionId", "S-1"}, {"status", 0}, {"cert", 1}}},
        {"query mobiles registered",
         [] {
             ProtocolQueryMobilesRegistered query;
             query.setSessionID("S-1");
             query.setMobileArray(std::vector<std::string>{"13800000005", "13800000006"});
             return test::sent(query);
         },
         1107,
         {{"sessionId", "S-1"}, {"mobiles", {"13800000005", "13800000006"}}}},
        {"reset password",
         [] {
             ProtocolResetPasswordWithCheckCode reset;
             reset.setLoginMobile("13800000007");
             reset.setReCheckCode("1234");
             reset.setReNewPass("NEW");
             return test::sent(reset);
         },
         1109, test::withClientInfo({{"loginName", "13800000007"}, {"checkCode", "1234"}, {"newPassword", "NEW"}})},
        {"modify password",
         [] {
             ProtocolModifyPassword modify;
             modify.setSessionID("S-1");
             modify.setReNewPass("AES");
             return test::sent(modify);
         },
         1110,
         {{"sessionId", "S-1"}, {"newPassword", "AES"}}},
        {"update user data, in list order, empty places skipped",
         [] {
             ProtocolUpdateUserData update;
             update.setSessionID("S-1");
             // The null in the middle has to be passed over without being dereferenced, so three
             // places give two entries. JSON arrays compare in order, so swapped items would fail
             // too.
             update.setDataItemList({item("smsSwitchSetting", "1"), nullptr, item("mute", "0")});
             return test::sent(update);
         },
         1111,
         {{"sessionId", "S-1"},
          {"dataItemList",
           {{{"itemName", "smsSwitchSetting"}, {"itemValue", "1"}}, {{"itemName", "mute"}, {"itemValue", "0"}}}}}},
        {"update user data without items sends an empty list",
         [] {
             // An unset list is written as an empty array, unlike an unset text, whose key is
             // dropped.
             ProtocolUpdateUserData update;
             update.setSessionID("S-1");
             return test::sent(update);
         },
         1111,
         {{"sessionId", "S-1"}, {"dataItemList", json::array()}}},
        {"query user data",
         [] {
             ProtocolQueryUserData query;
             query.setSessionID("S-1");
             query.setDataItemNameList(std::vector<std::string>{"smsSwitchSetting"});
             return test::sent(query);
         },
         1112,
         {{"sessionId", "S-1"}, {"dataItemNames", {"smsSwitchSetting"}}}},
    };
    test::expectRequests(cases);
}

TEST_F(AccountSessionMessagesTest, TokenLoginCarriesElevenKeyClientInfoAndUpperCaseUuid) {
    ProtocolLoginWithToken login;
    login.setLoginName("13800000001");
    login.setRandom(CoreUtils::getUUID());
    login.setTimestamp(1);
    login.setAuthToken("T");
    const json body = test::sent(login).body;

    // The number of keys is written out in addition to the comparison with the helper, so a key
    // removed from both the message and the helper would still be noticed.
    EXPECT_EQ(body["clientInfo"].size(), 11u);
    EXPECT_EQ(body["clientInfo"], test::defaultClientInfo());
    const std::string random = body["random"];
    // 32 hex digits and 4 hyphens. This is asserted before the loop because the positions tested
    // there make sense only for this length.
    ASSERT_EQ(random.size(), 36u);
    for (size_t i = 0; i < random.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 13, 18 and 23.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(random[i], '-');
        } else {
            // isxdigit accepts both cases, so the islower test is what rejects a to f. The cast
            // keeps a negative char away from isxdigit, whose behaviour is undefined for it, and
            // the && lets islower see only hex digits.
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(random[i])) && !std::islower(random[i])) << random;
        }
    }
}

TEST_F(AccountSessionMessagesTest, LoginPackedTwiceGetsAFreshClientInfoAndActionOnlyFromPacking) {
    ProtocolLogin login;
    // Read before the first packing on purpose: at this point the action is still 0.
    EXPECT_EQ(login.packageHeader().msgAction, 0);
    login.setLoginName("13800000001");
    test::sent(login);
    const auto first = login.clientInfo();
    // Set between the two packings to show that the 1 is forced each time, not just given as an
    // initial value that a setter could replace.
    login.setAllowPush(0);
    EXPECT_EQ(test::sent(login).body["allowPush"], 1);
    // Identity is compared here, not content: both hold the same defaults, so they differ only
    // because the second packing made a new object.
    EXPECT_NE(login.clientInfo(), first);
}

TEST_F(AccountSessionMessagesTest, HeartBeatIsFourZeroBytes) {
    ProtocolHeartBeat beat;
    beat.pack();
    EXPECT_EQ(beat.packingData(), (Bytes{0, 0, 0, 0}));
    // Packing again must replace the data and not append to it, which would give 8 bytes.
    beat.pack();
    EXPECT_EQ(beat.packingData().size(), 4u);
}

TEST_F(AccountSessionMessagesTest, LoginRepliesReadTheSameByBothClasses) {
    // The userId is 2^53 + 1, the first whole number that a double cannot hold. Read through a
    // double it would become 9007199254740992.
    const char* reply =
        R"({"stateCode": 0, "stateDesc": "ok", "userId": 9007199254740993, "sessionId": "S-77", "contactSynchFlag": 1})";
    ProtocolLogin password;
    ProtocolLoginWithToken token;
    read(password, reply);
    read(token, reply);
    // The getters are reached through the shared base class, so code that holds a
    // ProtocolLoginBase gets the same answers from either kind of login.
    for (const ProtocolLoginBase* login :
         {static_cast<ProtocolLoginBase*>(&password), static_cast<ProtocolLoginBase*>(&token)}) {
        EXPECT_EQ(login->stateCode(), 0u);
        EXPECT_EQ(login->stateDesc(), "ok");
        EXPECT_EQ(login->userID(), 9007199254740993);
        EXPECT_EQ(login->sessionID(), "S-77");
        EXPECT_EQ(login->contactSynchFlag(), 1u);
    }
}

TEST_F(AccountSessionMessagesTest, RepliesWithMissingOrWrongValues) {
    ProtocolLoginWithToken login;
    // The stateCode is missing and the other values have the wrong type: text getters give nullopt
    // and numeric ones 0. A missing code therefore reads the same as the success code 0, and
    // stateCode() alone cannot tell them apart. This matters because a sign-in needs an explicit
    // code, as OnlyAnExplicitSuccessCodeSignsIn shows.
    read(login, R"({"stateDesc": 3, "userId": "not a number", "sessionId": 12, "contactSynchFlag": [1]})");
    EXPECT_EQ(login.stateCode(), 0u);
    EXPECT_EQ(login.stateDesc(), std::nullopt);
    EXPECT_EQ(login.userID(), 0);
    EXPECT_EQ(login.sessionID(), std::nullopt);
    EXPECT_EQ(login.contactSynchFlag(), 0u);

    ProtocolLoginWithToken fromText;
    // Numbers are read leniently: digits in a text are converted, and a fraction is cut off
    // instead of rounded, so 88.9 gives 88.
    read(fromText, R"({"stateCode": "207", "userId": 88.9})");
    EXPECT_EQ(fromText.stateCode(), 207u);
    EXPECT_EQ(fromText.userID(), 88);

    ProtocolLoginWithToken noBody;
    // A null body must be accepted and leaves the code at 0.
    noBody.parseBody(nullptr);
    EXPECT_EQ(noBody.stateCode(), 0u);

    ProtocolSendCheckCodeSMS sms;
    read(sms, R"({"stateCode": 0, "result": "482913"})");
    EXPECT_EQ(sms.resultCode(), "482913");
    // A number is not turned into text here, even with the same digits. The message is read a
    // second time, so this also shows that the earlier "482913" does not linger when the new reply
    // has no usable result.
    read(sms, R"({"result": 482913})");
    EXPECT_EQ(sms.resultCode(), std::nullopt);

    ProtocolIsMobileRegistered registered;
    read(registered, R"({"stateCode": 5, "stateDesc": "busy", "result": 1})");
    EXPECT_EQ(registered.stateCode(), 5u);
    EXPECT_EQ(registered.stateDesc(), "busy");
    EXPECT_EQ(registered.result(), 1u);
    // An object cannot be read as a number, so the result falls to 0 instead of keeping the 1 of
    // the reply before.
    read(registered, R"({"result": {}})");
    EXPECT_EQ(registered.result(), 0u);
}

TEST_F(AccountSessionMessagesTest, RegisteredMobilesListIsNeverMissing) {
    ProtocolQueryMobilesRegistered query;
    // The getter gives a plain list and not an optional one, so callers can loop over it directly
    // but cannot tell a missing list from an empty one.
    read(query, R"({"stateCode": 0})");
    EXPECT_TRUE(query.registeredMobileArray().empty());
    // A lone text is not taken as a list of one.
    read(query, R"({"registeredMobiles": "13800000005"})");
    EXPECT_TRUE(query.registeredMobileArray().empty());
    // The 7 and the null are skipped and the order of the rest is kept, so four elements give two
    // numbers.
    read(query, R"({"registeredMobiles": ["13800000005", 7, null, "13800000006"]})");
    EXPECT_EQ(query.registeredMobileArray(), (std::vector<std::string>{"13800000005", "13800000006"}));
}

TEST_F(AccountSessionMessagesTest, QueryUserDataReadsItemsOnlyOnSuccess) {
    ProtocolQueryUserData failed;
    // The item is well formed, but the code is 3, so it is ignored and the list stays nullopt.
    read(failed, R"({"stateCode": 3, "dataItemList": [{"itemName": "mute", "itemValue": "1"}]})");
    EXPECT_EQ(failed.dataItemList(), std::nullopt);

    ProtocolQueryUserData ok;
    // There is no stateCode, which reads as 0 and so counts as success. Of the three elements,
    // "junk" is dropped because it is not an object, while the one with a numeric name is kept
    // with its name as nullopt, which leaves two.
    read(ok, R"({"dataItemList": [{"itemName": "smsSwitchSetting", "itemValue": "0"}, "junk", {"itemName": 4}]})");
    ASSERT_TRUE(ok.dataItemList());
    ASSERT_EQ(ok.dataItemList()->size(), 2u);
    EXPECT_EQ((*ok.dataItemList())[0]->name, "smsSwitchSetting");
    EXPECT_EQ((*ok.dataItemList())[0]->value, "0");
    EXPECT_EQ((*ok.dataItemList())[1]->name, std::nullopt);

    // A success without a list gives an empty list, so callers can tell a user without items from
    // a failed query, which gives nullopt.
    ProtocolQueryUserData empty;
    read(empty, R"({"stateCode": 0})");
    ASSERT_TRUE(empty.dataItemList());
    EXPECT_TRUE(empty.dataItemList()->empty());
}

}  // namespace
}  // namespace quenta
