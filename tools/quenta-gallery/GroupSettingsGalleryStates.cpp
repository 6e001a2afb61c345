/*
 * Seeds one sample group with members, documents and pictures, and shows it through the settings,
 * text editor, assistant, document, album and pager screens, with two more states for members
 * without a client and for welcome messages. A builder first makes sure of the seeded data,
 * directly or through group(), then fills its screen and pushes it with pushedOverGroupChat(). The
 * seeding runs once in a process, so the states share one store and one media library. The
 * registration at the end ties state names to builders, which run only when a state is opened.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/PNGCodec.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Groups/HVUIAssistantController.h"
#include "iPhone/UI/Groups/HVUIFileController.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumController.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumDetailControllerNew.h"
#include "iPhone/UI/Groups/HVUIGroupSettingsController.h"
#include "iPhone/UI/Groups/HVUINoClientUserListController.h"
#include "iPhone/UI/Groups/HVUISettingsTextViewController.h"
#include "iPhone/UI/Groups/HVUIWelcomeMessageTableView.h"
#include "tests/support/SignedInStore.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

// Ties the seeded group, its members, its messages and the library lists together; a member or
// message made with another id would not belong to the group the screens look up.
constexpr int64_t kSettingsGroupId = 602;
constexpr const char* kSettingsColleague = "13900000012";
constexpr const char* kSettingsOther = "13900000013";

// The mobile number becomes the login name, which is what assistants() later compares to tell the
// user from the others. Without a role argument the role code is set but empty, so the member
// counts as no manager there. The pointers must not be null, since strings are built from them.
std::shared_ptr<HVModelMessageGroupMember> settingsMember(const char* mobile, const char* name, const char* role = "") {
    auto made = std::make_shared<HVModelMessageGroupMember>();
    made->setLoginName(std::string(mobile));
    made->setName(std::string(name));
    made->setGroupID(kSettingsGroupId);
    made->setRoleCode(std::string(role));
    made->setStatus(0);
    return made;
}

// Makes a message of the group whose date and resource id both follow from its id, so ids must
// differ between messages. Only "doc" gives a PDF without text; any other type, "text" included,
// gets the image type and the caption, which is why welcome() replaces the text and drops the
// resource of its plain messages.
std::shared_ptr<HVModelMessage> media(int64_t id, const std::string& type, const char* sender, const std::string& name) {
    auto made = std::make_shared<HVModelMessage>();
    made->serverID = id;
    made->msgID = id;
    made->groupID = kSettingsGroupId;
    made->address = std::string(sender);
    // One minute per id on a fixed base, so a later id is a later message: 302 is one minute after
    // 301. The 64-bit base keeps the sum in milliseconds from overflowing.
    made->date = int64_t{1765800000000} + id * 60000;
    made->attachResID = "gallery-" + std::to_string(id);
    made->attachmentName = name;
    made->mimeType = type == "doc" ? "application/pdf" : "image/png";
    made->msgText = type == "doc" ? "" : "周末团建合影";
    return made;
}

// A photograph stand-in stored where the album and the pager read the resource's picture: a sky over a
// field with the sun, in colours of its own for each picture.
void storePhoto(const std::string& resourceID, int variant) {
    constexpr int kSide = 200;
    Bitmap bitmap(kSide, kSide);
    // The callers pass variants 0 to 5, which put the horizon at rows 90 to 150 and the sun's
    // centre at columns 40 to 165. The sun covers rows 33 to 67, so it stays whole above the field
    // and inside the 200 columns.
    const int horizon = 90 + variant * 12;
    const int sunX = 40 + variant * 25, sunY = 50;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* pixel = bitmap.pixel(x, y);
            // Compares squared distances, which gives a disc of radius 18 without a square root.
            const bool sun = (x - sunX) * (x - sunX) + (y - sunY) * (y - sunY) < 18 * 18;
            if (y >= horizon) {
                pixel[0] = static_cast<uint8_t>(50 + variant * 20);
                pixel[1] = static_cast<uint8_t>(150 - y / 4);
                pixel[2] = static_cast<uint8_t>(60 + variant * 8);
            } else if (sun) {
                pixel[0] = 250, pixel[1] = 210, pixel[2] = 90;
            } else {
                // The variant is bounded by the byte range: 5 gives a red of 215, while 7 would
                // give 265 and wrap round to 9.
                pixel[0] = static_cast<uint8_t>(90 + variant * 25);
                pixel[1] = static_cast<uint8_t>(160 + y / 3);
                pixel[2] = static_cast<uint8_t>(235 - variant * 10);
            }
            pixel[3] = 255;
        }
    }
    // Encoded once, as both files below get the same bytes.
    const Bytes bytes = PNGCodec::encode(bitmap);
    // The album's copy and the full picture the pager shows.
    for (const auto& file : {CoreUtils::getMsgImgWithResID(resourceID), CoreUtils::getNormalImgWithResID(resourceID)}) {
        // An output stream does not create missing folders, and its failure would pass unnoticed
        // here, so the folder comes first. An existing folder is no error. The temporary stream is
        // closed at the end of its statement, so the files are complete when the function returns.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    }
}

// A group of three the user created, with pictures and documents in its media library.
void prepareSettingsGroup() {
    // The initialiser of a static local runs on the first call only, so builders may call this
    // freely without adding the group or its media twice. The order inside matters: store, group,
    // cache, then library.
    static const bool prepared = [] {
        prepareGalleryStore();
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = kSettingsGroupId;
        group->converDialogID = "Qun-602";
        group->setConverGroupName("产品部");
        group->mode = 0;
        group->maintainType = 0;
        group->accountType = 1;
        // The signed-in user is the creator in the stored group; group(false) changes that on its
        // copy.
        group->converGroupCreatorLoginName = test::SignedInStore::kMobile;
        group->groupMemberList = {settingsMember(test::SignedInStore::kMobile, "王小明"),
                                  settingsMember(kSettingsColleague, "李明", "QUN-MANAGER"), settingsMember(kSettingsOther, "张华")};
        HVMessageGroupBuzManager().updateOrAddMessageGroupWithMembers({group});
        // Loaded after the group is saved, so that the cache can take it in.
        HVMessageGroupBuzManager::loadMsgGroupData(HVMessageGroupBuzManager::defaultMsgGroupCache());
        auto& library = HVMediaLibraryBuzManager::getInstance();
        // The attachment name carries the file name and its size as text, joined by a comma.
        library.addMedia({media(301, "doc", kSettingsColleague, "季度计划.pdf,1.2MB"), media(302, "doc", test::SignedInStore::kMobile,
                                                                                    "会议纪要.pdf,86KB")},
                         kSettingsGroupId, "doc", false);
        HVMediaLibraryBuzManager::Items pictures;
        // Ids 401 to 406 become variants 0 to 5, so the six pictures differ. Each photo is stored
        // under the resource id its message carries, such as "gallery-401"; media() sets that id,
        // so it can be dereferenced here.
        for (int64_t id = 401; id <= 406; ++id) {
            pictures.push_back(media(id, "image", kSettingsColleague, ""));
            storePhoto(*pictures.back()->attachResID, static_cast<int>(id - 401));
        }
        library.addMedia(pictures, kSettingsGroupId, "image", false);
        return true;
    }();
    (void)prepared;
}

// Returns a new copy of the seeded group, so that the role set for one state does not stay in the
// group another state finds. The lookup result is dereferenced unchecked, which relies on the
// seeding just before it.
std::shared_ptr<HVModelMessageGroup> group(bool manager) {
    prepareSettingsGroup();
    auto shown = std::make_shared<HVModelMessageGroup>(*HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(kSettingsGroupId));
    shown->selfIsManager = manager;
    // Clearing the manager flag is not enough for the plain member's view, because the stored
    // group names the user as its creator.
    if (!manager) shown->converGroupCreatorLoginName = std::string(kSettingsColleague);
    return shown;
}

// Pushed with the tab bar hidden, as below the group chat they are opened from.
std::shared_ptr<UIWindow> pushedOverGroupChat(const std::shared_ptr<UIViewController>& screen) {
    // Has to be set before the push, which is when a navigation controller looks at it.
    screen->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::conversations, screen);
}

// Shows the same screen from both sides: with true the user is manager and creator, with false
// neither. The group goes in before the push, so the screen has it when its view is set up.
std::shared_ptr<UIWindow> groupSettings(bool manager) {
    auto screen = std::make_shared<HVUIGroupSettingsController>();
    screen->setMsgGroup(group(manager));
    return pushedOverGroupChat(screen);
}

// The type is one of the constants of HVUISettingsTextViewController and selects which text is
// edited. The group is the manager's in each case.
std::shared_ptr<UIWindow> editor(int type) {
    auto screen = std::make_shared<HVUISettingsTextViewController>();
    screen->setType(type);
    screen->setMsgGroup(group(true));
    return pushedOverGroupChat(screen);
}

std::shared_ptr<UIWindow> assistants() {
    const auto shown = group(true);
    HVUIGroupCheckInfo info{shown, {}};
    // Collects the members other than the user, each with a flag for being a manager already. The
    // role code is searched for the text, not compared whole, and a missing code counts as empty.
    // Here 李明 gets true and 张华 false.
    for (const auto& each : HVMessageGroupBuzManager().getMembersByGroupID(kSettingsGroupId))
        if (each->loginName() != test::SignedInStore::kMobile)
            info.arrMember.push_back({each->roleCode().value_or("").find("QUN-MANAGER") != std::string::npos, each});
    auto screen = std::make_shared<HVUIAssistantController>();
    screen->setIsCreator(true);
    screen->setGroupChoose(std::move(info));
    return pushedOverGroupChat(screen);
}

// The two members are made here and given straight to the screen, so they are not added to the
// seeded group. Only the first has SMS forbidden and a title, which puts both kinds of row side by
// side.
std::shared_ptr<UIWindow> noClient() {
    prepareSettingsGroup();
    auto muted = settingsMember("13600000001", "赵六");
    muted->setForbidSmsDown(1);
    muted->setTitle(std::string("财务"));
    auto screen = std::make_shared<HVUINoClientUserListController>();
    screen->setMembers({muted, settingsMember("13600000002", "孙七")});
    return pushedOverGroupChat(screen);
}

std::shared_ptr<UIWindow> welcome() {
    prepareSettingsGroup();
    auto host = std::make_shared<UIViewController>();
    host->setTitle("欢迎消息");
    // The list is a plain view, so a bare controller hosts it. The push comes before the bounds
    // are read, so the list is made with the size the host's view has in the window.
    auto window = pushedOverGroupChat(host);
    auto list = std::make_shared<HVUIWelcomeMessageTableView>(host->view()->bounds(), kSettingsGroupId);
    host->view()->addSubview(list);
    auto first = media(501, "text", kSettingsColleague, "");
    first->msgText = "欢迎加入产品部！请先阅读群公告，有问题随时找李明。";
    auto second = media(502, "text", test::SignedInStore::kMobile, "");
    second->msgText = "每周一上午十点例会。";
    // media() gives a resource id to whatever it makes; the two text messages drop theirs, and
    // only the notice keeps one, with a photo stored for it.
    second->attachResID.reset();
    // A pinned notice with its picture.
    auto notice = media(503, "image", kSettingsColleague, "");
    notice->msgText = "本周五团建，集合地点见图";
    notice->category = 1;
    storePhoto(*notice->attachResID, 2);
    first->attachResID.reset();
    list->setQunMessageArray({first, notice, second});
    return window;
}

std::shared_ptr<UIWindow> documents() {
    auto screen = std::make_shared<HVUIFileController>();
    screen->setMsgGroup(group(true));
    screen->setCanEdit(true);
    return pushedOverGroupChat(screen);
}

std::shared_ptr<UIWindow> album() {
    auto screen = std::make_shared<HVUIGroupAlbumController>();
    screen->setMsgGroup(group(true));
    auto window = pushedOverGroupChat(screen);
    // The thumbnails are read off the main thread; the album is shown once they are in.
    Dispatch::waitUntilGlobalQueueIdle(std::chrono::seconds(5));
    // The wait lets the background reads end; what they handed back to the main thread still has
    // to run here before the window is returned. In the other order there might be nothing pending
    // yet.
    RunLoop::main().runPending();
    return window;
}

std::shared_ptr<UIWindow> pager() {
    prepareSettingsGroup();
    auto screen = std::make_shared<HVUIGroupAlbumDetailControllerNew>();
    screen->setMsgs(HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(kSettingsGroupId, "image"));
    // The second of the six pictures, so there is one to page to on either side. The list is set
    // before the index that points into it.
    screen->setCurrentIndex(1);
    screen->setCanEdit(true);
    screen->setGroupId(kSettingsGroupId);
    return pushedOverGroupChat(screen);
}

// A namespace-scope object, so registering happens during static initialisation. The lambdas are
// only stored in the states, so no store or window is touched until one is called.
const GalleryRegistration groupSettingsRegistration("GroupSettings", [] {
    return std::vector<GalleryState>{
        {"group-settings-member", [] { return groupSettings(false); }},
        {"group-settings-manager", [] { return groupSettings(true); }},
        {"group-settings-edit-name", [] { return editor(HVUISettingsTextViewController::kGroupName); }},
        {"group-settings-edit-sms-sign", [] { return editor(HVUISettingsTextViewController::kSmsSign); }},
        {"group-settings-edit-display-name", [] { return editor(HVUISettingsTextViewController::kDisplayName); }},
        {"group-settings-edit-introduction", [] { return editor(HVUISettingsTextViewController::kSelfIntroduction); }},
        {"group-assistant-managers", [] { return assistants(); }},
        {"group-members-without-client", [] { return noClient(); }},
        {"group-welcome-messages", [] { return welcome(); }},
        {"group-documents", [] { return documents(); }},
        {"group-album", [] { return album(); }},
        {"group-photo-pager", [] { return pager(); }},
    };
});

}  // namespace
}  // namespace quenta
