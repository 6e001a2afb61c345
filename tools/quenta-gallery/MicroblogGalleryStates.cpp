/*
 * Shows the microblog group's home, comments, composers and settings, and the favourites list with
 * its export screen. Builders push a screen first and then, where it would wait for the server,
 * call its response handler with a made-up answer, so the real display code runs without a
 * request. Such an answer is a success outcome with the result list added and, for posts and
 * comments, the keys that name what was asked for. The group is seeded once; posts, comments and
 * favourites are made afresh and not saved.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVCommentRequest.h"
#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVWeiboRequest.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Model/HVModelFavorite.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Activity/HVUICommentController.h"
#include "iPhone/UI/Activity/HVUIExportFavController.h"
#include "iPhone/UI/Activity/HVUIFavoriteController.h"
#include "iPhone/UI/Activity/HVUIFavoriteTableView.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboSettingController.h"
#include "iPhone/UI/Activity/HVUIStartCommentController.h"
#include "iPhone/UI/Activity/HVUIStartWeiboController.h"
#include "iPhone/UI/Activity/HVUIWeiboTableView.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "tests/support/SignedInStore.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

constexpr int64_t kMicroblogGroupId = 602;
// Posts and the answer given to the home screen both carry this id, so they name the same
// conversation as the seeded group.
constexpr const char* kDialogId = "Qun-602";
// 2026-03-01 09:30 in China.
constexpr int64_t kMicroblogMorning = 1772328600000;
constexpr const char* kMicroblogColleague = "13900000022";
constexpr const char* kMicroblogOther = "13900000023";

std::shared_ptr<HVModelMessageGroupMember> microblogMember(const char* mobile, const char* name) {
    auto made = std::make_shared<HVModelMessageGroupMember>();
    made->setLoginName(mobile);
    made->setName(name);
    made->setGroupID(kMicroblogGroupId);
    made->setStatus(0);
    return made;
}

// The user's microblog group of three.
std::shared_ptr<HVModelMessageGroup> microblogGroup() {
    // Seeds on the first call only; later calls go straight to the lookup at the end. The group is
    // saved before the cache is loaded, so that the cache can take it in. Some builders call this
    // just for the seeding and ignore the result.
    static const bool prepared = [] {
        prepareGalleryStore();
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = kMicroblogGroupId;
        group->converDialogID = kDialogId;
        group->setConverGroupName("产品微博");
        // The mode sets this group apart from an ordinary chat group.
        group->mode = HVModelMessageGroup::kMicroblogMode;
        group->maintainType = 0;
        group->converGroupCreatorLoginName = test::SignedInStore::kMobile;
        group->groupMemberList = {microblogMember(test::SignedInStore::kMobile, "王小明"), microblogMember(kMicroblogColleague, "李明"),
                                  microblogMember(kMicroblogOther, "张华")};
        HVMessageGroupBuzManager().updateOrAddMessageGroupWithMembers({group});
        HVMessageGroupBuzManager::loadMsgGroupData(HVMessageGroupBuzManager::defaultMsgGroupCache());
        return true;
    }();
    (void)prepared;
    return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(kMicroblogGroupId);
}

std::shared_ptr<HVModelMessage> post(int64_t id, const char* author, const std::string& text, int64_t category,
                                     int64_t comments) {
    auto made = std::make_shared<HVModelMessage>();
    made->serverID = id;
    made->messageType = HVWeiboRequest::kPostType;
    made->dialogId = kDialogId;
    made->address = author;
    made->msgText = text;
    made->category = category;
    // Ten minutes back per id, so a higher id is an older post: 1 is at 09:20 and 3 at 09:00.
    made->date = kMicroblogMorning - id * 600000;
    made->commentCount = comments;
    made->contentType = 0;
    return made;
}

// Listed from newest to oldest. The first post has a comment count of 3, the number of comments
// that comments() supplies for it, so change both together.
std::vector<std::shared_ptr<HVModelMessage>> posts() {
    return {post(1, kMicroblogColleague, "新版本的登录页设计稿已上传，大家看看有什么意见[微笑]", 0, 3),
            post(2, kMicroblogOther, "周五下午三点评审会", 1, 0),
            post(3, test::SignedInStore::kMobile, "本周迭代的需求已经排好，请各位认领任务。", 0, 1)};
}

std::shared_ptr<UIWindow> home() {
    auto screen = std::make_shared<HVUIGroupWeiboController>();
    screen->setMsgGroup(microblogGroup());
    // Pushed before the answer is delivered, as the handler belongs to the screen's table view.
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    Dictionary answer = Outcome(Outcome::kSuccessCode, "").dictionary();
    answer["arrResult"] = posts();
    // Made a std::string so that the entry holds the text itself and not a char pointer.
    answer[HVWeiboRequest::kDialogIdKey] = std::string(kDialogId);
    screen->dataTableView()->weiboQueryNewResp(Notification(HVWeiboRequest::kQueryNew, {}, answer));
    return window;
}

std::shared_ptr<HVModelComment> comment(int64_t id, const char* author, const char* text) {
    auto made = std::make_shared<HVModelComment>();
    made->commentID = id;
    made->loginName = std::string(author);
    made->content = std::string(text);
    // Five minutes back per id: comment 1 is at 09:25 and comment 2 at 09:20.
    made->createTime = kMicroblogMorning - id * 300000;
    return made;
}

std::shared_ptr<UIWindow> comments() {
    microblogGroup();
    auto screen = HVUICommentController::initWithSource(posts().front(), kMicroblogGroupId);
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    Dictionary answer = Outcome(Outcome::kSuccessCode, "").dictionary();
    answer["arrResult"] = std::vector<std::shared_ptr<HVModelComment>>{
        comment(1, kMicroblogOther, "按钮的颜色可以再淡一些"), comment(2, test::SignedInStore::kMobile, "同意，另外字号偏小"),
        comment(3, kMicroblogColleague, "好的，我下午改一版[OK]")};
    // The answer has to name the source the screen was opened for: post 1, the front of posts(),
    // in the post category. The explicit type keeps the entry a 64-bit id and not a plain int.
    answer[HVCommentRequest::kSourceIdKey] = int64_t{1};
    answer[HVCommentRequest::kCategoryKey] = HVUICommentController::kPostCategory;
    screen->refreshHistoryComment(Notification(HVCommentRequest::kQueryPre, {}, answer));
    return window;
}

// The optional step runs last, on a screen that is already pushed and has its text, so it can open
// menus or attach pictures.
std::shared_ptr<UIWindow> postComposer(const std::function<void(HVUIStartWeiboController&)>& then = {}) {
    microblogGroup();
    auto screen = std::make_shared<HVUIStartWeiboController>();
    screen->setQunId(kMicroblogGroupId);
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    screen->textView()->setMsgText("今天的站会改到十点半");
    // Calling an empty std::function throws, and the plain composer state passes none.
    if (then) then(*screen);
    return window;
}

// The composer with its menu open and a picture attached (a tall one: its thumbnail is 50 high).
void openMenuWithPicture(HVUIStartWeiboController& screen) {
    Bitmap picture(120, 180);
    for (size_t at = 0; at < picture.rgba.size(); at += 4) {
        picture.rgba[at] = 60;
        // The offset divided by 4 and then by the width of 120 is the row. Halved, rows 0 to 179
        // add 0 to 89, so green runs from 100 at the top to 189 at the bottom and fits a byte.
        picture.rgba[at + 1] = static_cast<uint8_t>(100 + at / 4 / 120 / 2);
        picture.rgba[at + 2] = 170;
        picture.rgba[at + 3] = 255;
    }
    // The text view takes encoded image data, so the bitmap goes through PNG first.
    screen.textView()->addImageWithData(UIImage::imageWithBitmap(std::move(picture))->pngData());
    screen.showMenu();
    // Runs the loop for a full second, as the condition never holds, so that the menu's animation
    // is over when the state is shown.
    RunLoop::main().runUntil([] { return false; }, Clock::current()->now() + std::chrono::seconds(1));
}

std::shared_ptr<UIWindow> commentComposer() {
    microblogGroup();
    // Comments on post 1, with the same category constant that the comment list uses.
    auto screen = HVUIStartCommentController::initWithId(1, HVUICommentController::kPostCategory);
    return pushedInMainWindow(MainTab::conversations, screen);
}

std::shared_ptr<UIWindow> microblogSettings() {
    auto screen = std::make_shared<HVUIGroupWeiboSettingController>();
    screen->setMsgGroup(microblogGroup());
    return pushedInMainWindow(MainTab::conversations, screen);
}

std::shared_ptr<HVModelFavorite> favorite(int64_t id, const char* author, const char* text, const char* title) {
    auto made = std::make_shared<HVModelFavorite>();
    made->favID = id;
    made->title = std::string(title);
    made->authorName = std::string(author);
    made->content = std::string(text);
    // Kept id hours before the base time, its source twice as long before: favourite 2 is from
    // 07:30 and its source from 05:30. For positive ids the source is therefore older than the
    // favourite.
    made->createTime = kMicroblogMorning - id * 3600000;
    made->sourceCreateTime = kMicroblogMorning - id * 7200000;
    return made;
}

std::shared_ptr<UIWindow> favorites(bool selecting) {
    prepareGalleryStore();
    auto screen = std::make_shared<HVUIFavoriteController>();
    // Set before the push, so the list starts out in the wanted mode.
    screen->setCanSelected(selecting);
    auto window = pushedInMainWindow(MainTab::personalCentre, screen);
    Dictionary answer = Outcome(Outcome::kSuccessCode, "").dictionary();
    auto withFile = favorite(2, "张华", "季度报表请查收", "产品微博");
    // Turns this one favourite into a file entry; the attachment name again joins file name and
    // size with a comma.
    withFile->resId = "doc-7";
    withFile->mimeType = "application/vnd.ms-excel";
    withFile->attachmentName = "报表.xls,24K";
    answer["arrResult"] = std::vector<std::shared_ptr<HVModelFavorite>>{
        favorite(3, "李明", "新版本的登录页设计稿已上传，大家看看有什么意见[微笑]", "产品微博"), withFile,
        favorite(1, "王小明", "下周一上午十点全员会议，请准时参加。", "项目组")};
    answer["lastFavID"] = int64_t{0};
    // Hands the answer to the table view as if the query had returned, after the push that sets up
    // the screen.
    screen->dataTableView()->activityQueryPreResp(Notification(HVFavoriteRequest::kQueryPre, {}, answer));
    return window;
}

std::shared_ptr<UIWindow> exportName() {
    prepareGalleryStore();
    auto screen = std::make_shared<HVUIExportFavController>();
    // The ids of the favourites to export must be there before the screen is pushed, while the
    // name is typed afterwards, when the field exists.
    screen->setArrID({1, 3});
    auto window = pushedInMainWindow(MainTab::personalCentre, screen);
    screen->nameField()->setText("三月周报");
    return window;
}

// The menu state reuses the plain composer and passes openMenuWithPicture as its extra step. The
// two favourites states differ only in whether entries can be selected.
const GalleryRegistration microblogRegistration("Microblog", [] {
    return std::vector<GalleryState>{
        {"microblog-home", [] { return home(); }},
        {"microblog-comments", [] { return comments(); }},
        {"microblog-post-composer", [] { return postComposer(); }},
        {"microblog-post-composer-menu-picture", [] { return postComposer(openMenuWithPicture); }},
        {"microblog-comment-composer", [] { return commentComposer(); }},
        {"microblog-settings", [] { return microblogSettings(); }},
        {"favorites", [] { return favorites(false); }},
        {"favorites-selecting", [] { return favorites(true); }},
        {"favorites-export", [] { return exportName(); }},
    };
});

}  // namespace
}  // namespace quenta
