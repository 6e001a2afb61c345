#include <gtest/gtest.h>

#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "tests/iPhone/UI/Groups/GroupMediaScreensTest.h"

namespace quenta::test {
namespace {

// A document sent with an attachment name without a size part is listed without a name, and opens
// as the file the download stored (opening once looked for it under another name and showed
// "文档下载失败"); opened again, it is read from there without a second download.
TEST_F(GroupMediaScreensTest, ADocumentListedWithoutANameOpensAsTheDownloadedFile) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const std::string text = "第一季度计划";
    resources.store().put("plain-doc", {std::make_shared<const Bytes>(text.begin(), text.end()), "text/plain", "plan.txt"});
    archive.addMessage(id, "13700000001",
                       {{"id", 301}, {"messageType", 2}, {"attachmentType", "doc"}, {"contactInfos", {{{"value", "13700000001"}}}},
                        {"attachmentResId", "plain-doc"}, {"attachmentName", "plan.txt"}, {"mimeType", "text/plain"}});
    auto screen = std::make_shared<HVUIFileController>();
    screen->setMsgGroup(std::make_shared<HVModelMessageGroup>(*stored(id)));
    push(screen);
    waitFor([&] { return screen->arrFiles().size() == 1; }, "the document");
    screen->tableView()->layoutIfNeeded();
    EXPECT_FALSE(findViewWithText(screen->tableView(), "plan.txt")) << "the row keeps its empty name";

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(driver().selectRow(*screen->tableView(), {0, 0}));
        advance(1s);
        const auto viewer = std::dynamic_pointer_cast<WebHalvomeViewController>(topController());
        ASSERT_TRUE(viewer);
        auto& engine = *RecordingWebEngine::of(*viewer->webView());
        waitFor([&] { return !engine.loads().empty(); }, "the document shown");
        EXPECT_EQ(engine.loads().back().kind, RecordingWebEngine::Load::Kind::data);
        EXPECT_EQ(engine.loads().back().content, text);
        EXPECT_TRUE(viewer->navigationItem().rightBarButtonItem()) << "the document can be shared";
        navigation->popViewControllerAnimated(false);
        advance(1s);
    }
    EXPECT_EQ(framesOf(8102), 1u) << "the second opening reads the stored file";
}

}  // namespace
}  // namespace quenta::test
