/*
 * Runs two sources of an attachment through the same steps, as rows of one table. Each row's
 * function creates the record that carries the attachment, opens the screen listing it and returns
 * that screen's table; the loop then finds the file chip, taps it twice and inspects the viewer.
 * The document's bytes go into the resource store before the row opens its screen, so the download
 * has something to fetch. The result is checked at both ends: the cached file equals the stored
 * bytes, and the web engine loaded that file's URL exactly once.
 */
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/UIKit/RecordingWebEngine.h"
#include "iPhone/UI/Activity/HVUIFavoriteController.h"
#include "iPhone/UI/Activity/HVUIFavoriteTableView.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"
#include "iPhone/UI/Activity/HVUIWeiboTableView.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "tests/iPhone/UI/Activity/MicroblogScreenFixture.h"

namespace quenta::test {
namespace {

// A document kept in 存档消息 or attached to a colleague's post: its chip downloads it on the
// first tap and opens it in the document viewer on the next, as a conversation's chip does.
class AttachedDocumentRoadTest : public MicroblogScreenFixture {
protected:
    void storeDocument(const std::string& id) {
        resources.store().put(id, {std::make_shared<const Bytes>(report), "application/pdf", "季度报告.pdf"});
    }
    // Reads the raw bytes without newline translation. A file that cannot be opened gives an empty
    // string, so the comparison fails instead of the read.
    static std::string fileText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Eleven bytes, matching the 11.00B in the attachment's name: eight for %PDF-1.4, then a
    // space, Q and 3.
    const Bytes report{'%', 'P', 'D', 'F', '-', '1', '.', '4', ' ', 'Q', '3'};
};

TEST_F(AttachedDocumentRoadTest, TheChipDownloadsTheDocumentThenOpensItInTheViewer) {
    // The name field carries the file name and the size, joined by a comma; the chip is expected
    // to show only the part before it.
    const nlohmann::json attachment{{"mimeType", "application/pdf"}, {"attachmentName", "季度报告.pdf,11.00B"}};
    const struct {
        const char* where;
        std::string resource;
        std::function<std::shared_ptr<UIView>()> open;
    } rows[]{
        {"存档消息", "kept-report",
         [&] {
             nlohmann::json kept{{"content", "季度报告"}, {"title", "群"}, {"authorName", "Li"}, {"resId", "kept-report"}};
             kept.update(attachment);
             favorites.add(kMobile, kept);
             auto screen = std::make_shared<HVUIFavoriteController>();
             screen->setHidesBottomBarWhenPushed(true);
             // The push is the action handed to await, so the table is read after the query that
             // the screen sends has been dealt with.
             await(HVFavoriteRequest::kQueryPre, [&] { push(screen); });
             return std::static_pointer_cast<UIView>(screen->dataTableView());
         }},
        {"a colleague's post", "posted-report",
         [&] {
             nlohmann::json post{{"dialogId", dialogId()},
                                 {"message", Base64::encode(std::string_view("季度报告"))},
                                 {"selfInfo", kColleague},
                                 {"contentType", 0},
                                 {"attachmentResId", "posted-report"}};
             post.update(attachment);
             microblogs.addPost(post);
             return std::static_pointer_cast<UIView>(openHome()->dataTableView());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        storeDocument(row.resource);
        const auto chips = findViews<HVUIFileControl>(row.open());
        ASSERT_EQ(chips.size(), 1u);
        const auto& chip = chips[0];
        EXPECT_EQ(chip->description(), "季度报告.pdf");

        ASSERT_TRUE(driver().tap(*chip));
        // Leaving the downloading state by failure ends the wait as well; the next check tells the
        // two outcomes apart.
        waitFor([&] { return chip->fileState() != HVUIFileControl::kDownloading; }, "the document's download");
        EXPECT_EQ(chip->fileState(), HVUIFileControl::kOnDevice);
        ASSERT_TRUE(driver().tap(*chip));
        settle();

        const auto viewer = std::dynamic_pointer_cast<WebHalvomeViewController>(topController());
        ASSERT_TRUE(viewer) << "the tap opens the document viewer";
        EXPECT_EQ(viewer->navigationItem().title(), "季度报告.pdf");
        EXPECT_TRUE(viewer->hidesBottomBarWhenPushed());
        ASSERT_TRUE(viewer->resInfo());
        const auto cached = CoreUtils::getDocFileNameWithResInfo(*viewer->resInfo());
        EXPECT_EQ(fileText(cached), std::string(report.begin(), report.end()));
        const auto& loads = RecordingWebEngine::of(*viewer->webView())->loads();
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].content, "file://" + PercentEscapes::escapeURL(cached.string())) << "the downloaded file is shown";
        // Returning to the root makes the next row start from the same stack, so its top
        // controller is its own viewer and not this one.
        navigation->popToRootViewControllerAnimated(false);
        settle();
    }
}

}  // namespace
}  // namespace quenta::test
