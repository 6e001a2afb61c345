/*
 * Three helpers on top of MicroblogScreenFixture let a case compare a post list and its server
 * traffic with plain vectors. One reads the texts in the list's own model, one narrows the
 * recorded history requests to those asking for posts, and one opens a row as a tap would. None of
 * them keeps state, so they can be called in any order once a list exists.
 */
#pragma once

#include <gtest/gtest.h>

#include "Core/Business/HVCommentRequest.h"
#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVWeiboRequest.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "iPhone/UI/Activity/HVSurveyPage.h"
#include "iPhone/UI/Activity/HVUIActivityDetailController.h"
#include "iPhone/UI/Activity/HVUICommentController.h"
#include "iPhone/UI/Activity/HVUICommentTableViewCell.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboSettingController.h"
#include "iPhone/UI/Activity/HVUIWeiboNoticeTableView.h"
#include "iPhone/UI/Activity/HVUIWeiboTableView.h"
#include "iPhone/UI/Activity/HVUIWeiboView.h"
#include "iPhone/UI/Activity/PullPagedList.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/Shared/HVUIGroupFileListTableView.h"
#include "tests/iPhone/UI/Activity/MicroblogScreenFixture.h"

// The fixture of the HVUIGroupWeiboController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Activity that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

constexpr uint32_t kHistory = 5104;

class HVUIGroupWeiboControllerTest : public test::MicroblogScreenFixture {
protected:
    // Reads the model array, not the cells, so posts scrolled out of view count too. A post
    // without text gives an empty string and keeps its index.
    std::vector<std::string> shownTexts(const HVUIWeiboTableView& list) const {
        std::vector<std::string> texts;
        for (const auto& post : list.weiboArray()) texts.push_back(post->msgText.value_or(""));
        return texts;
    }
    // Bodies stay in the order bodiesOf gives them. One without a "type" reads as 0 instead of
    // throwing.
    std::vector<nlohmann::json> postQueries() const {
        std::vector<nlohmann::json> queries;
        for (const auto& body : bodiesOf(kHistory)) {
            if (body.value("type", 0) == HVWeiboRequest::kPostType) queries.push_back(body);
        }
        return queries;
    }
    // Calls the delegate directly, so the row need not be on screen.
    void tap(HVUIWeiboTableView& list, int row) { list.tableDelegate()->didSelectRowAtIndexPath(list, {0, row}); }
};

}  // namespace quenta::test
