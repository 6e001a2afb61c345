// The group conversation's files tab counts what members sent: a picture that came while the
// conversation was open is counted when the person turns to the tab.
#include <gtest/gtest.h>

#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Shared/HVUIGroupFileListTableView.h"
#include "tests/iPhone/UI/Chat/GroupChatFixture.h"

namespace quenta::test {
namespace {

constexpr uint32_t kCountMedia = 5109;

class GroupFilesCountTest : public GroupChatFixture {
protected:
    GroupFilesCountTest() {
        // As the service program wires it: every message sent into a group is kept by its archive.
        messages.setGroupMessageKeeper([this](int64_t groupId, const std::string& sender, const nlohmann::json& copy) {
            archive.keepSent(groupId, sender, copy);
        });
    }
    static std::string pictureCountText(HVUIGroupFileListTableView& table) {
        return findViews<UILabel>(table.dataSource()->cellForRowAtIndexPath(table, {0, 0})).back()->text();
    }
};

TEST_F(GroupFilesCountTest, APictureSentWhileTheConversationIsOpenIsCountedOnTheFilesTab) {
    const int64_t group = makeGroup(kPeer, {kMobile});
    const auto screen = open(group);
    auto& files = *screen->fileListTableView();
    waitFor([&] { return framesOf(kCountMedia) >= 2; }, "the first counts");
    settleBackgroundWork();
    ASSERT_EQ(files.picCount(), 0);

    nlohmann::json picture = peerMessage("", dialog(group));
    picture.update({{"attachmentResId", "pic-9"}, {"mimeType", "image/png"}, {"attachmentName", "a.png"}});
    messages.send(kPeer, picture);
    screen->groupSegment()->setSelectedSegmentIndex(HVUIGroupChatDetailController::kTabFiles);
    screen->segmentedChange();
    waitFor([&] { return files.picCount() == 1; }, "the picture counted");
    EXPECT_EQ(pictureCountText(files), "1张");
}

}  // namespace
}  // namespace quenta::test
