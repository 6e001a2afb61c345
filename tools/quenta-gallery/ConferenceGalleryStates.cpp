/*
 * Registers the gallery's conference screens: the control panel in three situations, the creation
 * form, the list and the records. Each state prepares the shared store, stores the conferences it
 * needs through the manager, builds a screen and returns the window it was pushed in. The panel
 * and the records screen receive no object made here: storeConference returns an id, and the
 * conference is read back from the store with it. The store therefore has to be prepared before
 * the first write, and the states use different ids so that they don't overwrite one another's
 * conferences.
 */
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Model/HVModelAudioConferenceRecord.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlViewController.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceListTableView.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceListViewController.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceRecordViewController.h"
#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"
#include "tests/support/SignedInStore.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStore.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

using Buz = HVAudioConferenceBuzManager;
// Written as the qunId of every conference stored here, so that they all belong to one group.
constexpr int64_t kGroup = 501;

// The states fill this by position: {"王小明", "13800000001", 3, 0, 1, 1} is status 3, not a
// moderator, muted, hands 1. Swapping two of the integers would still compile, so keep the order.
// The name is a bare pointer, which is enough for the string literals used.
struct Person {
    const char* name;
    std::string phone;
    int64_t status;
    int moderator;
    int muted;
    int hands;
};

// A conference of the gallery user's store with its members; its id.
int64_t storeConference(int64_t id, int64_t status, int64_t elapse, const std::vector<Person>& people,
                        const std::string& title = "季度销售电话会") {
    HVModelAudioConference conference;
    conference.conId = id;
    conference.title = title;
    conference.status = status;
    conference.elapse = elapse;
    conference.qunId = kGroup;
    conference.creatorLoginName = std::string(test::SignedInStore::kMobile);
    // The elapse is in seconds and the start time in milliseconds: an elapse of 754 puts the start
    // 754,000 ms, or 12 min 34 s, before now.
    conference.startTime = CoreUtils::getLongFormatWithNowDate() - elapse * 1000;
    Buz::updateConference(conference);
    Buz::Members members;
    // Derives member ids from the conference id: conference 1 numbers its members 101, 102 and so
    // on, conference 2 from 201. Up to 100 members per conference the ranges can't meet.
    int64_t memberId = id * 100;
    for (const auto& person : people) {
        auto member = std::make_shared<HVModelAudioConferenceMember>();
        member->setMemberId(++memberId);
        member->setConId(id);
        member->setName(person.name);
        member->setPhoneNumber(person.phone);
        member->setStatus(person.status);
        member->setModerator(person.moderator);
        member->setMuteStatus(person.muted);
        member->setHangs(person.hands);
        members.push_back(std::move(member));
    }
    // Runs for an empty people list too, as in the list and records states, and then hands over an
    // empty member list.
    Buz::updateConferenceMembers(members, id);
    return id;
}

// Pushed as the screens that open it push it; the failed query of a store without a session is
// not part of the picture.
std::shared_ptr<UIWindow> pushedConferenceScreen(const std::shared_ptr<UIViewController>& controller) {
    // Has to be set before the push, because UIKit reads the flag when the controller goes onto
    // the stack.
    controller->setHidesBottomBarWhenPushed(true);
    auto window = pushedInMainWindow(MainTab::conversations, controller);
    // The pending work runs first, so that an alert it raises already exists when all alerts are
    // dismissed. In the other order the alert could still come up over the screen.
    RunLoop::main().runPending();
    UIAlertView::dismissAll();
    return window;
}

// Needs the id of a conference that is already stored. The callers pass the result of
// storeConference directly, and as an argument is evaluated before the call, the write is done by
// then.
std::shared_ptr<UIWindow> panel(int64_t id) {
    auto screen = std::make_shared<HVUIAudioConferenceControlViewController>();
    screen->setConference(Buz::getConferenceById(id));
    return pushedConferenceScreen(screen);
}

// The outer lambda only builds the list of names and functions; a state touches the store when its
// own lambda is called.
const GalleryRegistration conferenceRegistration("Conference", [] {
    return std::vector<GalleryState>{
        {"conference-panel-moderator",
         [] {
             // The user is the row with kMobile and carries the moderator flag. The five rows take
             // the statuses 3, 3, 2, 4 and 1, and 王小明 is both muted and has hands set.
             prepareGalleryStore();
             return panel(storeConference(1, 1, 754,
                                          {{"我", test::SignedInStore::kMobile, 3, 1, 0, 0},
                                           {"王小明", "13800000001", 3, 0, 1, 1},
                                           {"李娜", "13800000002", 2, 0, 0, 0},
                                           {"张伟", "13800000003", 4, 0, 0, 0},
                                           {"陈静", "13800000004", 1, 0, 0, 0}}));
         }},
        {"conference-panel-member",
         [] {
             // The same panel for a user who doesn't moderate: the flag is on 王经理, while the
             // user's own row is muted and 李娜 has hands set.
             prepareGalleryStore();
             return panel(storeConference(2, 1, 300,
                                          {{"王经理", "13800000001", 3, 1, 0, 0},
                                           {"我", test::SignedInStore::kMobile, 3, 0, 1, 0},
                                           {"李娜", "13800000002", 3, 0, 0, 1}}));
         }},
        {"conference-panel-ended",
         [] {
             // Conference status 2 goes with member status 1 on both rows here; the elapse of 1800
             // puts the start half an hour back.
             prepareGalleryStore();
             return panel(storeConference(3, 2, 1800,
                                          {{"我", test::SignedInStore::kMobile, 1, 1, 0, 0},
                                           {"王小明", "13800000001", 1, 0, 0, 0}}));
         }},
        {"conference-creation",
         [] {
             prepareGalleryStore();
             auto screen = std::make_shared<HVUICreateAudioConferenceViewController>();
             screen->setArrDefault({HVModelUniversalContacter::initWithName("王小明", "13800000001"),
                                    HVModelUniversalContacter::initWithName("李娜", "13800000002")});
             return pushedConferenceScreen(screen);
         }},
        {"conference-list",
         [] {
             prepareGalleryStore();
             // The statuses 1, 2 and 0 each occur once, with starts ten minutes ago, an hour ago
             // and, for elapse 0, at this moment.
             storeConference(11, 1, 600, {}, "周一例会");
             storeConference(12, 2, 3600, {}, "项目复盘");
             storeConference(13, 0, 0, {}, "");
             auto list = std::make_shared<HVUIAudioConferenceListViewController>();
             list->setType(HVUIAudioConferenceListTableView::kOwn);
             return pushedConferenceScreen(list);
         }},
        {"conference-records",
         [] {
             prepareGalleryStore();
             const int64_t id = storeConference(21, 2, 1900, {}, "季度销售电话会");
             Buz::Records records;
             const std::vector<std::tuple<const char*, const char*, int, int>> rows{
                 {"我", test::SignedInStore::kMobile, 32, 10}, {"王小明", "13800000001", 30, 9}, {"李娜", "13800000002", 12, 4}};
             // Incremented before use, so the records get 2101, 2102 and 2103. These are also the
             // numbers storeConference would give the first three members of conference 21 (21 *
             // 100 + 1 onwards), which is why the same value serves as memberId although no
             // members are stored.
             int64_t recId = 2100;
             for (const auto& [name, phone, minutes, amount] : rows) {
                 auto record = std::make_shared<HVModelAudioConferenceRecord>();
                 record->recId = ++recId;
                 record->conId = id;
                 record->memberId = recId;
                 record->name = std::string(name);
                 record->phoneNumber = std::string(phone);
                 record->durationMinute = minutes;
                 record->amount = amount;
                 records.push_back(std::move(record));
             }
             Buz::updateConferenceRecordList(records, id);
             auto screen = std::make_shared<HVUIAudioConferenceRecordViewController>();
             screen->setConference(Buz::getConferenceById(id));
             return pushedConferenceScreen(screen);
         }},
    };
});

}  // namespace
}  // namespace quenta
