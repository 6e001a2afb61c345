/*
 * Feeds malformed messages to the signed-in client by two routes, first inside the synchronisation
 * answer and then as pushes, and checks what reaches the store and what standard error says. Each
 * route also carries one well-formed message, whose arrival gives the test something to wait for
 * and shows that a bad neighbour does not hold it up. A text over the size cap is the middle case:
 * it is replaced by a fixed line rather than dropped.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/Base64.h"
#include "tests/Core/Business/MessagingFixture.h"

namespace quenta::test {
namespace {

using ReceivedMessageCheckTest = MessagingFixture;

// A message of kPeer to the signed-in user as the service pushes it, with `change` applied.
nlohmann::json pushed(int64_t id, const std::function<void(nlohmann::json&)>& change = {}) {
    // The send time grows with the id, so ids 1, 2 and 11 give 1001, 1002 and 1011; the order of
    // the texts expected at the end follows from this.
    nlohmann::json body = {{"id", id},
                           {"messageType", 1},
                           {"dialogId", "13900000002"},
                           {"sendTime", 1000 + id},
                           {"beenRead", 0},
                           {"message", Base64::encode(std::string_view("hello"))},
                           {"contactInfos", nlohmann::json::array({{{"value", "13900000002"}}})}};
    // The default argument is an empty std::function, and calling one would throw, hence the test.
    if (change) change(body);
    return body;
}

TEST_F(ReceivedMessageCheckTest, HostileMessagesArePushedAndSynchronisedInVainEachNamedOnStandardError) {
    // One byte past the cap, the smallest length that must be refused; the 262145 bytes named in
    // the expected error line are this length.
    const std::string longText(ReceivedMessageCheck::kMaxTextBytes + 1, 'a');
    const std::string longName(ReceivedMessageCheck::kMaxAttachmentNameBytes + 1, 'n');
    struct Case {
        const char* name;
        nlohmann::json message;
        const char* problem;
    };
    // Each case breaks one property of an otherwise valid message, and its last field is a
    // fragment expected on standard error. The id of 23 digits is parsed from text because no C++
    // integer literal holds it; the JSON library turns such a number into a floating-point value,
    // so it is no integer any more.
    const std::vector<Case> cases = {
            {"attachment name over the cap", pushed(12, [&](auto& m) { m["attachmentName"] = longName; }),
             "an attachment name over"},
            {"dialog of letters", pushed(13, [](auto& m) { m["contactInfos"][0]["value"] = "1abcdefghij"; }),
             "neither a mobile number"},
            {"account name with a path", pushed(15, [](auto& m) { m["contactInfos"][0]["value"] = "org/../7001"; }),
             "neither a mobile number"},
            {"account name over the cap",
             pushed(16, [](auto& m) { m["contactInfos"][0]["value"] = std::string(ReceivedMessageCheck::kMaxAccountNameBytes + 1, 'o'); }),
             "neither a mobile number"},
            {"group id of 23 digits",
             pushed(14, [](auto& m) {
                 m["messageType"] = 2;
                 m["dialogId"] = "Qun-12345678901234567890123";
             }),
             "neither a mobile number"},
            {"no id", pushed(0, [](auto& m) { m.erase("id"); }), "no integer id"},
            {"id of 23 digits", pushed(0, [](auto& m) { m["id"] = nlohmann::json::parse("12345678901234567890123"); }),
             "no integer id"},
            {"id as text", pushed(0, [](auto& m) { m["id"] = "15"; }), "no integer id"},
    };
    std::vector<nlohmann::json> commands;
    for (const auto& c : cases) commands.push_back({{"action", 0}, {"userMessage", c.message}});
    // A text over the cap is not silently gone: its conversation keeps a line that says so.
    const nlohmann::json tooLarge = pushed(11, [&](auto& m) { m["message"] = Base64::encode(std::string_view(longText)); });
    commands.push_back({{"action", 0}, {"userMessage", tooLarge}});
    commands.push_back({{"action", 0}, {"userMessage", pushed(1)}});
    // Must be in place before signIn, which sets off the synchronisation that receives these
    // commands.
    service.on(4102, service::Script::answer({{"stateCode", 0},
                                              {"stateDesc", ""},
                                              {"serverSynchTime", 5000},
                                              {"synchUserMessageCmds", commands}}));
    // Counts unread messages only, which covers them all here because each is built with beenRead
    // 0.
    const auto storedCount = [] {
        return HVDatabaseManager::getInstance()->getPersonalMessageDatabase().getUnreadCountByMobile(std::string(kPeer));
    };

    // Starts before the sign-in so that the lines of the synchronised deliveries are captured
    // along with those of the pushes.
    testing::internal::CaptureStderr();
    signIn();
    waitFor([&] { return storedCount() == 2; }, "the sound message and the line of the synchronisation");
    // Each again by push, twice: none is stored, the one without an id not at its second delivery,
    // nor the line again.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) service.push(5201, {{"userMessage", c.message}, {"mute", 0}});
        service.push(5201, {{"userMessage", tooLarge}, {"mute", 0}});
    }
    // Pushed after the bad ones, with an id not used before, so the count can rise from 2 to 3
    // through this message.
    service.push(5201, {{"userMessage", pushed(2)}, {"mute", 0}});
    waitFor([&] { return storedCount() == 3; }, "the sound pushed message");
    settleBackgroundWork();
    const std::string errors = testing::internal::GetCapturedStderr();
    // Checked again once the work has settled: a bad message stored late would make it 4.
    EXPECT_EQ(storedCount(), 3);
    std::vector<std::string> texts;
    for (const auto& message : storedWith(kPeer)) texts.push_back(message->msgText.value_or(""));
    EXPECT_EQ(texts, (std::vector<std::string>{"hello", "hello", ReceivedMessageCheck::kTooLargeText}));  // by send time
    EXPECT_NE(errors.find("a message too large to keep (id 11, from 13900000002 in 13900000002, a text of 262145 bytes)"),
              std::string::npos)
            << errors;
    size_t skipped = 0;
    // Starting one past the last hit finds each occurrence once and ends at npos.
    for (size_t at = errors.find("skipped a message"); at != std::string::npos; at = errors.find("skipped a message", at + 1)) {
        ++skipped;
    }
    // Eight cases at three deliveries make 24 lines; the text over the cap is not among the cases
    // and has a line of its own.
    EXPECT_EQ(skipped, cases.size() * 3) << errors;  // one synchronised and two pushed deliveries each
    for (const auto& c : cases) EXPECT_NE(errors.find(c.problem), std::string::npos) << c.name;
}

}  // namespace
}  // namespace quenta::test
