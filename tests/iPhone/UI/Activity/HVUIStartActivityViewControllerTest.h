/*
 * Opens an activity composer, works its editors and buttons, submits it and reads back what was
 * sent, stored or shown. Cases call openComposer first, fill the screen through the helpers and
 * then call submit, which returns when the server's answer has been handled. The recorded kCreate
 * bodies come from the base fixture and serve both submit, which counts them, and the cases, which
 * read the last one.
 */
#pragma once

#include <gtest/gtest.h>
#include <filesystem>
#include <set>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelDocument.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/ImageHelper.h"
#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPickerView.h"
#include "Platform/UIKit/UITextView.h"
#include "iPhone/UI/Activity/HVUIActivityNoticeTableView.h"
#include "iPhone/UI/Activity/HVUIActivityTableViewCell.h"
#include "iPhone/UI/Activity/HVUIActivityVoteTableView.h"
#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIFaceView.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "tests/iPhone/UI/Activity/ActivityScreenFixture.h"

// The fixture of the HVUIStartActivityViewController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Activity that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

constexpr uint32_t kCreate = 10101;
constexpr int32_t kNotice = 1;
constexpr int32_t kVote = 3;

class HVUIStartActivityViewControllerTest : public test::ActivityScreenFixture {
protected:
    // Group id and bottom bar flag are set before the push, so they are in place when the screen
    // appears.
    std::shared_ptr<HVUIStartActivityViewController> openComposer(int32_t type, int64_t qunId) {
        auto screen = HVUIStartActivityViewController::initWithType(type);
        screen->setQunId(qunId);
        screen->setHidesBottomBarWhenPushed(true);
        push(screen);
        return screen;
    }
    // Types into the inner text view through the driver, which also makes this editor the one that
    // receives the next picture.
    void type(HVUIActivityRichTextView& editor, const std::string& text) { driver().typeText(*editor.textViewContent(), text); }
    static std::shared_ptr<UIImage> picture(UIColor colour) { return ImageHelper::colorImage(colour, {0, 0, 600, 900}); }
    // Only for a composer opened with kVote; another kind of table makes the cast throw
    // std::bad_cast.
    static HVUIActivityVoteTableView& voteTable(HVUIStartActivityViewController& screen) {
        return dynamic_cast<HVUIActivityVoteTableView&>(*screen.tableView());
    }
    // The vote's "add" hint, as a person taps it.
    static void addRows(HVUIStartActivityViewController& screen) {
        voteTable(screen).footerViewTips()->sendActionsForControlEvents(UIControl::touchUpInside);
    }
    // Submits and waits until the answer has ended the waiting.
    void submit(HVUIStartActivityViewController& screen) {
        // The count must be read before submitting. The button is still enabled from before, so it
        // can serve as a sign only together with a new request.
        const size_t before = framesOf(kCreate);
        screen.submitActivity();
        waitFor([&] { return framesOf(kCreate) > before && screen.submitButton()->isEnabled(); }, "the creation's answer");
        settle();
    }
    // A body without "options" gives an empty list, and an option without "content" shows as "?",
    // which keeps it apart from an empty text.
    static std::vector<std::string> optionTexts(const nlohmann::json& body) {
        std::vector<std::string> texts;
        for (const auto& option : body.value("options", nlohmann::json::array())) texts.push_back(option.value("content", "?"));
        return texts;
    }
    // Both the normal and the message version must be on disk; one alone is not enough.
    static bool pictureStored(const std::string& id) {
        return std::filesystem::exists(CoreUtils::getNormalImgWithResID(id)) &&
               std::filesystem::exists(CoreUtils::getMsgImgWithResID(id));
    }
    static std::string alertText() {
        const auto alerts = UIAlertView::visibleAlerts();
        return alerts.empty() ? "<none>" : alerts.back()->title() + "|" + alerts.back()->message();
    }
};

}  // namespace quenta::test
