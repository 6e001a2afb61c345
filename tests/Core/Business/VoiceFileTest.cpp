#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Utils/CoreUtils.h"
#include "tests/Core/Business/MessagingFixture.h"

namespace quenta::test {
namespace {

// The voice file of a received voice message, against the local service's resource desk.
using VoiceFileTest = MessagingFixture;

// A voice file is named by its message's attachment name to the last comma, a name with commas of
// its own included: the file kept under that whole name is found and never fetched again, and a
// file not kept is fetched once and kept under it.
TEST_F(VoiceFileTest, AVoiceFileNamedWithCommasIsFoundUnderItsWholeName) {
    const std::string fileName = "晨会,第二段.amr";
    const std::string keptId = CoreUtils::getUUID();
    const std::string newId = CoreUtils::getUUID();
    const auto fileOf = [&](const std::string& resID) {
        HVResourceInfo info;
        info.setResID(resID);
        info.setResName(fileName);
        info.setResMimeType("voice");
        return info;
    };
    const std::string amr = "#!AMR\nvoice";
    const auto bytes = std::make_shared<const Bytes>(amr.begin(), amr.end());
    for (const auto& resID : {keptId, newId}) resources.store().upload(resID, {bytes, "voice", fileName});
    const std::string keptHere = "#!AMR\nkept here";
    ASSERT_TRUE(CoreUtils::writeToDocFileWithData(
            ByteView(reinterpret_cast<const uint8_t*>(keptHere.data()), keptHere.size()), fileOf(keptId)));
    signIn();
    waitFor([&] { return framesOf(4102) >= 1; }, "the start-up synchronisation");
    settleBackgroundWork();

    int64_t id = 500;
    for (const auto& resID : {keptId, newId}) {
        auto body = peerMessage("");
        body["id"] = ++id;
        body["beenRead"] = 0;
        body["contentType"] = 1;
        body["mimeType"] = "voice";
        body["attachmentResId"] = resID;
        body["attachmentName"] = fileName + ",3K";
        body["contactInfos"] = nlohmann::json::array({{{"value", kPeer}}});
        service.push(5201, {{"userMessage", body}, {"mute", 0}});
    }
    waitFor([&] { return CoreUtils::fileIsExist(CoreUtils::getDocFileNameWithResInfo(fileOf(newId))); },
            "the voice file not kept here");
    settleBackgroundWork();
    std::vector<std::string> fetched;
    for (const auto& frame : service.receivedFrames()) {
        if (frame.packet.command == 8102) fetched.push_back(frame.packet.body.value("resourceId", ""));
    }
    EXPECT_EQ(fetched, std::vector<std::string>{newId});
    EXPECT_EQ(CoreUtils::readDataWithFile(fileOf(keptId)), Bytes(keptHere.begin(), keptHere.end()));
}

}  // namespace
}  // namespace quenta::test
