/*
 * Drives the microblog composer against a scripted service and checks the record it builds, the
 * frames it sends and the screen left on top. The tests get the composer from openComposer, which
 * opens the group's home screen first and keeps it in home, so a test can check that the user
 * lands back there. A submission passes from the text view through an upload, if a picture is
 * attached, to the send command, then to a notification and a reload of the home list. The
 * fixture's await and waitFor hold a test until the stage it wants to inspect. The last two tests
 * check drawing and layout instead of traffic.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVWeiboRequest.h"
#include "Core/Model/HVModelDocument.h"
#include "Core/Model/HVModelMessage.h"
#include <fstream>

#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"
#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"
#include "iPhone/UI/Activity/HVUIStartWeiboController.h"
#include "iPhone/UI/Activity/HVUIWeiboTableView.h"
#include "iPhone/UI/Base/StandInViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "tests/iPhone/UI/Activity/MicroblogScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// Command numbers by which the tests pick recorded frames. A zero count for kUpload shows that a
// post went out without transferring attachment data.
constexpr uint32_t kSend = 5101;
constexpr uint32_t kUpload = 8101;

class HVUIStartWeiboControllerTest : public test::MicroblogScreenFixture {
protected:
    // Goes through the home screen rather than pushing a composer directly, so the navigation
    // stack is the one a user would have. A failed cast is only a non-fatal failure here, because
    // ASSERT macros need a void function; callers therefore assert the returned pointer before
    // using it.
    std::shared_ptr<HVUIStartWeiboController> openComposer() {
        home = openHome();
        passLoadingTimes();
        home->pushToCreateWeiboController();
        settle();
        auto composer = std::dynamic_pointer_cast<HVUIStartWeiboController>(topController());
        EXPECT_TRUE(composer);
        return composer;
    }
    // The name and the size text both matter to the tests: a post joins them with a comma into its
    // attachment name, "plan.pdf,12K".
    static HVModelDocument document() {
        HVModelDocument file;
        file.documentName = "plan.pdf";
        file.showSize = "12K";
        file.mimeType = "application/pdf";
        file.resourceId = "doc-1";
        return file;
    }

    // Set by openComposer and null before it; tests compare it with the top controller after a
    // submission or a pop.
    std::shared_ptr<HVUIGroupWeiboController> home;
};

// Walks one composer through a chain of attachments and checks the record after each step. No
// request is sent; makeMessage is called directly.
TEST_F(HVUIStartWeiboControllerTest, ThePostRecordCarriesItsOneAttachment) {
    const auto composer = openComposer();
    ASSERT_TRUE(composer);
    struct Case {
        const char* name;
        std::function<void()> attach;
        int64_t contentType;
        std::optional<std::string> mimeType;
        bool hasResource;
    };
    const auto& text = composer->textView();
    const Bytes picture = UIImage::imageWithBitmap(Bitmap(8, 8))->pngData();
    // The order of the cases matters, since they share one composer and nothing is cleared between
    // them. The third case adds a file while the picture is still attached and expects just the
    // file, and the fourth does the reverse, so a later attachment must replace the earlier one.
    // Content type is 1 with a picture and 0 otherwise, which means 0 alone does not tell a file
    // from no attachment; the MIME type does.
    const std::vector<Case> cases{
        {"none", [] {}, 0, std::nullopt, false},
        {"picture", [&] { text->addImageWithData(picture); }, 1, "image/jpeg", true},
        {"file after the picture", [&] { text->addFile(document()); }, 0, "application/pdf", true},
        {"picture after the file", [&] { text->addImageWithData(picture); }, 1, "image/jpeg", true},
    };
    for (const auto& c : cases) {
        // Attaching has to come before makeMessage, which reads the text view's current
        // attachment.
        c.attach();
        const auto message = composer->makeMessage("hello");
        EXPECT_EQ(message->groupID, group) << c.name;
        EXPECT_EQ(message->address, kMobile) << c.name;
        EXPECT_EQ(message->selfMobile, kMobile) << c.name;
        EXPECT_EQ(message->messageType, 3) << c.name;
        EXPECT_EQ(message->category, 0) << c.name;
        EXPECT_EQ(message->flags, 1) << c.name;
        EXPECT_EQ(message->state, 1) << c.name;
        EXPECT_EQ(message->readed, 0) << c.name;
        EXPECT_EQ(message->contentType, c.contentType) << c.name;
        EXPECT_EQ(message->mimeType, c.mimeType) << c.name;
        EXPECT_EQ(message->attachResID.has_value(), c.hasResource) << c.name;
    }
    // The last case left a picture attached, so it is dropped before the file's own fields are
    // checked.
    text->removeImgCell();
    text->addFile(document());
    const auto withFile = composer->makeMessage("x");
    EXPECT_EQ(withFile->attachResID, "doc-1");
    EXPECT_EQ(withFile->attachmentName, "plan.pdf,12K");
}

TEST_F(HVUIStartWeiboControllerTest, APictureIsUploadedThenThePostIsSentToTheGroupAndTheListReloads) {
    const auto composer = openComposer();
    ASSERT_TRUE(composer);
    // Spaces and line breaks alone count as empty text. The alert must be dismissed before the
    // real submission, and the single sent body expected further down also shows that this attempt
    // sent nothing.
    composer->textView()->setMsgText(" \n ");
    composer->submitWeibo();
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), "微博内容不能为空！");
    driver().pressAlertButton(0);

    composer->textView()->setMsgText("team photo");
    composer->textView()->addImageWithData(UIImage::imageWithBitmap(Bitmap(8, 8))->pngData());
    // The reload notification comes last in the chain of upload, send and reload, so once it is
    // heard the frames of the earlier stages are recorded and can be counted.
    await(HVWeiboRequest::kQueryNew, [&] {
        composer->submitWeibo();
        // Checked inside the action, straight after submitWeibo returns, because the button must
        // be disabled while the answer is still pending to stop a second post.
        EXPECT_FALSE(composer->sendButton()->isEnabled());
    });
    EXPECT_GT(framesOf(kUpload), 0u);
    const auto sent = bodiesOf(kSend);
    ASSERT_EQ(sent.size(), 1u);
    const auto& message = sent[0]["userMessage"];
    EXPECT_EQ(message.value("dialogId", ""), dialogId());
    EXPECT_EQ(message.value("messageType", 0), 3);
    EXPECT_EQ(message.value("contentType", 0), 1);
    EXPECT_EQ(message.value("mimeType", ""), "image/jpeg");
    // The id in the post must be one the store already holds, so the upload has to finish before
    // the post is built.
    EXPECT_TRUE(resources.store().contains(message.value("attachmentResId", "")));
    EXPECT_EQ(topController(), home);
    ASSERT_EQ(home->dataTableView()->weiboArray().size(), 1u);
    EXPECT_EQ(home->dataTableView()->weiboArray()[0]->msgText, "team photo");
}

// A document of 我的文档 is held by the service already: the post names it and nothing is uploaded.
TEST_F(HVUIStartWeiboControllerTest, ADocumentIsPostedByItsResourceIdWithoutAnUpload) {
    // The document is put into the store under the same id that document() carries. The entry
    // found now is compared after the post, so an upload that replaced it would be noticed.
    resources.store().put("doc-1", {std::make_shared<const Bytes>(Bytes{'%', 'P', 'D', 'F'}), "application/pdf", "plan.pdf"});
    const auto stored = resources.store().find("doc-1");
    const auto composer = openComposer();
    ASSERT_TRUE(composer);
    composer->textView()->setMsgText("季度计划");
    composer->textView()->addFile(document());
    // Waits for the creation notice rather than the reload, so the home list may still be loading
    // afterwards; that is why the list is polled with waitFor below.
    await(HVWeiboRequest::kCreate, [&] { composer->submitWeibo(); });
    // The streamed message is evaluated only when the assertion fails, that is, when an alert
    // exists, so the pointer is not dereferenced when there is none.
    ASSERT_FALSE(driver().currentAlert()) << driver().currentAlert()->message();
    EXPECT_EQ(framesOf(kUpload), 0u);
    EXPECT_EQ(resources.store().find("doc-1"), stored) << "the document stays as the service holds it";
    const auto sent = bodiesOf(kSend);
    ASSERT_EQ(sent.size(), 1u);
    const auto& message = sent[0]["userMessage"];
    EXPECT_EQ(message.value("attachmentResId", ""), "doc-1");
    EXPECT_EQ(message.value("attachmentName", ""), "plan.pdf,12K");
    // The default is -1 because the expected value is 0: a missing field would otherwise pass.
    EXPECT_EQ(message.value("contentType", -1), 0);
    EXPECT_EQ(topController(), home);
    waitFor([&] { return home->dataTableView()->weiboArray().size() == 1; }, "the post in the reloaded list");
    EXPECT_EQ(home->dataTableView()->weiboArray()[0]->attachResID, "doc-1");
}

TEST_F(HVUIStartWeiboControllerTest, ARefusalKeepsTheInputAndAnAnswerWhileCoveredStillEndsTheWait) {
    const auto composer = openComposer();
    ASSERT_TRUE(composer);
    // The two-second delay leaves room to push another screen between the request and its refusal.
    service.on(kSend, service::Script::delayed(2s, service::Script::answerState(9, "禁止发言")));
    composer->textView()->setMsgText("hello");
    composer->submitWeibo();
    // The post must have reached the service before the composer is covered; otherwise the test
    // would not show an answer arriving at a covered screen.
    waitFor([&] { return framesOf(kSend) == 1; }, "the post");
    // A screen covers the composer before the answer comes.
    push(std::make_shared<StandInViewController>("地图"));
    // A refusal raises the creation notification too, so the same wait serves for success and
    // failure. The count is taken before the clock moves, so the answer cannot be missed.
    await(HVWeiboRequest::kCreate, [&] { advance(2s); });
    EXPECT_TRUE(composer->sendButton()->isEnabled());
    EXPECT_TRUE(composer->waitingView()->isHidden());
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->title(), "发起失败");
    EXPECT_EQ(driver().currentAlert()->message(), "禁止发言");
    // The text survives the refusal, so the user can send it again without retyping.
    EXPECT_EQ(composer->textView()->getSendMsgText(), "hello");
}

TEST_F(HVUIStartWeiboControllerTest, AMenuChoiceReplacesTheComposerSoBackLeadsHome) {
    const auto composer = openComposer();
    ASSERT_TRUE(composer);
    composer->showMenu();
    EXPECT_EQ(composer->menuView()->frame().origin.y, 0);
    composer->gotoQuestionController();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIStartActivityViewController>(topController()));
    // Three controllers are one below home, home itself and the new screen. Had the composer
    // stayed in the stack there would be four, and the pop below would return to it instead of
    // home.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(topController(), home);
}

// The menu is its picture, 62 points high as the panel: dark under the white labels down to its
// bottom edge, not a 30-point strip over the text input.
TEST_F(HVUIStartWeiboControllerTest, TheMenuIsDarkUnderItsWhiteLabelsDownToItsBottom) {
    const auto composer = openComposer();
    ASSERT_TRUE(composer);
    composer->showMenu();
    const auto& menu = composer->menuView();
    EXPECT_EQ(menu->frame(), (Rect{0, 0, 320, 62}));
    EXPECT_GE(UIImage::imageNamed("top_more_bg")->size().height, 62);
    // A scale of 1 makes one point one pixel, so the sample points can be used directly as bitmap
    // coordinates.
    GraphicsContext context(menu->bounds().size, 1);
    menu->renderInContext(context);
    // All three points lie below y = 30, where a short strip would leave the panel uncovered, and
    // they are spread from the left to the right edge.
    for (const Point at : {Point{10, 49}, Point{80, 55}, Point{300, 60}}) {
        const uint8_t* pixel = context.bitmap().pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        // Weighted brightness from 0 to 1, with green counting most. An even grey of 63 gives
        // about 0.247 and passes the limit of 0.25, while 64 gives about 0.251 and fails.
        const double lightness = (0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2]) / 255;
        // Opacity is checked as well because an untouched pixel of all zeros would also measure as
        // dark.
        EXPECT_EQ(pixel[3], 255) << at.x << "," << at.y << " is covered";
        EXPECT_LT(lightness, 0.25) << at.x << "," << at.y << " is dark under white text";
    }
}

// The camera button wears a picture of its own, not the album's; a picked picture shows as its
// thumbnail at the top left of the text box, 50 points high.
TEST_F(HVUIStartWeiboControllerTest, ThePickedPictureShowsAsAThumbnailInTheTextBox) {
    EXPECT_NE(UIImage::imageNamed("ic_photo")->pngData(), UIImage::imageNamed("ic_pic")->pngData());
    const auto composer = openComposer();
    ASSERT_TRUE(composer);
    composer->getImage();
    settle();
    // The picker is presented by the outermost container, not by the composer, so the parents are
    // followed up to the one that has none.
    auto presenter = std::static_pointer_cast<UIViewController>(composer);
    while (presenter->parentViewController()) presenter = presenter->parentViewController();
    const auto picker = std::dynamic_pointer_cast<UIImagePickerController>(presenter->presentedViewController());
    ASSERT_TRUE(picker);
    const auto path = test::ManualClockTest::home() / "tall.png";
    {
        const Bytes png = UIImage::imageWithBitmap(Bitmap(200, 400))->pngData();
        // The stream is a temporary that ends with this statement, which flushes and closes the
        // file before the picker reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    ASSERT_TRUE(picker->chooseFile(path));
    settle();
    const auto& text = composer->textView();
    ASSERT_TRUE(text->hasImage());
    // The 200 by 400 picture is scaled to a height of 50, a factor of 0.125, which gives a width
    // of 25 and keeps its proportions.
    EXPECT_EQ(text->imgViewContent()->frame(), (Rect{10, 7, 25, 50}));
    // A frame is relative to the direct parent view, so the bounds are converted to the text box's
    // own coordinates before checking that the thumbnail is not cut off.
    const Rect shown = *text->imgViewContent()->convertRectToView(text->imgViewContent()->bounds(), text.get());
    EXPECT_EQ(shown.size.height, 50);
    EXPECT_GE(shown.minY(), 0);
    EXPECT_LE(shown.maxY(), text->bounds().size.height) << "inside the text box";
}

}  // namespace
}  // namespace quenta
