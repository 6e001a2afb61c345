/*
 * Registers the gallery's screens around personal contacts: details, a stranger, the list with and
 * without entries, its search, an older list screen and two uses of the chooser. The small
 * builders way and contact assemble model objects; these are either stored by
 * preparePersonalContacts, for the screens that read the store, or given straight to a detail
 * screen. All states share one store, and the state with the empty list deletes every contact in
 * it. A state that shows stored contacts therefore has to call preparePersonalContacts itself,
 * directly or through personalList, and can't rely on an earlier one.
 */
#include <memory>
#include <string>

#include "Core/Business/HVContactBuzManager.h"
#include "Core/Model/HVModelContact.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Contacts/ContacterDetailViewController.h"
#include "iPhone/UI/Contacts/CreateNewMemberViewController.h"
#include "iPhone/UI/Contacts/HVUIContactListViewController.h"
#include "iPhone/UI/Contacts/HVUIContactListWrapView.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseView.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Contacts/HVUIContacterListViewController.h"
#include "iPhone/UI/Contacts/StrangerDetailViewController.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

// Builds one way to reach a contact. The types used below go with their labels: 1 mobile phone, 2
// office phone, 199 e-mail, 201 QQ. The last argument becomes the regType and is 0 unless given.
std::shared_ptr<HVModelContactWay> way(int64_t type, const char* name, const std::string& value, int64_t registered = 0) {
    auto made = std::make_shared<HVModelContactWay>();
    made->setType(type);
    made->setName(std::string(name));
    made->setValue(value);
    made->setRegType(registered);
    return made;
}

// Puts the card into the contact's inActivedCard; the memberCard state needs the other card and so
// doesn't use this builder. An empty company is left unset instead of being stored as an empty
// text. Neither string may be null, as both are read.
std::shared_ptr<HVModelContact> contact(const char* name, HVModelContactCard::WayList ways, const char* company = "") {
    auto card = std::make_shared<HVModelContactCard>();
    card->setAlias(std::string(name));
    card->setContactWayList(std::move(ways));
    if (*company) card->setCompany(std::string(company));
    auto made = std::make_shared<HVModelContact>();
    made->setInActivedCard(card);
    return made;
}

// The gallery user's personal contacts, once: names under several letters and one under "#".
void preparePersonalContacts() {
    prepareGalleryStore();
    const HVContactBuzManager contacts;
    // The first person's number stands for the whole set: once it is found nothing is inserted.
    // After emptyPersonalList has deleted everything the number is missing, and the next call
    // stores all eight again.
    if (contacts.findContactWithMobile(std::string("13911110001"))) return;
    // Columns are name, mobile number and company.
    const char* const people[][3] = {{"张伟", "13911110001", "销售部"}, {"曾静", "13911110002", ""}, {"Alice Wang", "13911110003", ""},
                                     {"李娜", "13911110004", "产品部"}, {"单磊", "13911110005", ""}, {"王芳", "13911110006", ""},
                                     {"8号仓库", "13911110007", ""},  {"陈静", "13911110008", ""}};
    int n = 0;
    for (const auto& person : people) {
        // The counter alternates the regType along the table: 张伟 gets 0, 曾静 1, Alice Wang 0, and
        // so on, which makes four of each.
        auto made = contact(person[0], {way(1, "手机", person[1], n++ % 2)}, person[2]);
        contacts.insertContact(made);
    }
}

// Makes a contact with several ways to reach it and the further card fields filled. It exists in
// memory only and is not inserted into the store.
std::shared_ptr<HVModelContact> detailedContact() {
    auto shown = contact("张伟", {way(1, "手机", "13911110001", 1), way(2, "办公电话", "021-55550000"),
                                 way(199, "电子邮件", "zhang.wei@example.com"), way(201, "QQ", "10001")},
                         "Quenta科技有限公司");
    shown->inActivedCard()->setPosition(std::string("销售经理"));
    shown->inActivedCard()->setDistrict(std::string("上海市浦东新区世纪大道100号环球金融中心72楼"));
    shown->inActivedCard()->setRemark(std::string("每周三下午拜访客户"));
    // As the contact is never inserted here, its id is set by hand.
    shown->setContactID(1);
    return shown;
}

std::shared_ptr<UIWindow> contactDetail() {
    prepareGalleryStore();
    auto detail = std::make_shared<ContacterDetailViewController>();
    // The contact is handed over before the push, so the screen has its data when it is shown.
    detail->setContacterData(detailedContact());
    detail->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::department, detail);
}

// A group member's card from the service: not a stored contact, not using the program.
std::shared_ptr<UIWindow> memberCard() {
    prepareGalleryStore();
    auto card = std::make_shared<HVModelContactCard>();
    card->setAlias(std::string("刘强"));
    card->setCompany(std::string("Quenta科技有限公司"));
    card->setContactWayList({way(1, "手机", "13922220000"), way(199, "电子邮件", "liu.qiang@example.com")});
    auto member = std::make_shared<HVModelContact>();
    // Fills activedCard and leaves both inActivedCard and the contact's id untouched, unlike
    // detailedContact.
    member->setActivedCard(card);
    auto detail = std::make_shared<ContacterDetailViewController>();
    detail->setContacterData(member);
    detail->setIsGroupMembers(true);
    detail->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::department, detail);
}

std::shared_ptr<UIWindow> stranger() {
    prepareGalleryStore();
    auto screen = std::make_shared<StrangerDetailViewController>();
    // This screen gets a number and a name only; no contact object is made for it.
    screen->setMobile("13933330000");
    screen->setName("赵敏");
    screen->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::department, screen);
}

// The department tab with its second segment, the personal contacts, selected.
std::shared_ptr<UIWindow> personalList(bool withContacts = true) {
    // With false the contacts are not stored, so that emptyPersonalList doesn't get back what it
    // has just deleted. Storing comes before the window is opened, so the list has them to read.
    if (withContacts) preparePersonalContacts();
    prepareGalleryDirectory();
    const auto window = inMainWindow(MainTab::department)->window;
    const auto tabs = std::dynamic_pointer_cast<UITabBarController>(window->rootViewController());
    // Index 1 among the tabs is taken to be the department tab opened above, and the front
    // controller of its stack to be the contact list. The casts are not tested, so a change to the
    // tab order has to be followed here and in personalSearch.
    const auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers().at(1));
    const auto root = std::dynamic_pointer_cast<HVUIContactListViewController>(navigation->viewControllers().front());
    // In UIKit an index set from code sends no change event; the explicit call switches to the
    // personal contacts.
    root->contactSegment()->setSelectedSegmentIndex(1);
    root->segmentedChange();
    return window;
}

// The same with no personal contact: the tip and picture of an empty list under the search field
// and the count. The states that list contacts store them again.
std::shared_ptr<UIWindow> emptyPersonalList() {
    prepareGalleryStore();
    const HVContactBuzManager contacts;
    // The result can be null, in which case there is nothing to delete.
    if (const auto all = contacts.getAllContact()) {
        for (const auto& stored : *all) contacts.deleteContactWithID(stored->contactID());
    }
    return personalList(false);
}

// The personal contacts searched for the text: its hits under "搜索结果如下：", or the header over
// an empty table when nothing matches.
std::shared_ptr<UIWindow> personalSearch(const char* text) {
    // Goes through personalList with its default, so the contacts are stored again even if the
    // empty list was shown before.
    const auto window = personalList();
    const auto tabs = std::dynamic_pointer_cast<UITabBarController>(window->rootViewController());
    const auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers().at(1));
    const auto root = std::dynamic_pointer_cast<HVUIContactListViewController>(navigation->viewControllers().front());
    // Entry 1 belongs to the second segment, the one personalList selects. Its view wraps the list
    // that owns the search panel.
    if (const auto wrap = std::dynamic_pointer_cast<HVUIContactListWrapView>(root->viewArray().at(1).view)) {
        const auto& field = wrap->listView()->searchPanel().searchBar()->searchField();
        field->becomeFirstResponder();
        field->insertText(text);
        // Work queued by the typing runs before the results table is laid out, so that the layout
        // sees the outcome of the search.
        RunLoop::main().runPending();
        wrap->listView()->searchPanel().resultsTable().layoutIfNeeded();
    }
    return window;
}

// Pushes this screen on top of the department tab, where personalList uses the tab's own root, and
// then switches it to its second segment in the same way.
std::shared_ptr<UIWindow> olderScreen() {
    preparePersonalContacts();
    prepareGalleryDirectory();
    auto screen = std::make_shared<HVUIContacterListViewController>();
    auto window = pushedInMainWindow(MainTab::department, screen);
    screen->contactSegment()->setSelectedSegmentIndex(1);
    screen->segmentedChange();
    return window;
}

std::shared_ptr<UIWindow> chooserPersonal() {
    preparePersonalContacts();
    auto chooser = std::make_shared<HVUIContacterChooseViewController>();
    // The order of the sources decides the order of the views: personal contacts come first, so
    // they are entry 0 of viewArray below.
    chooser->addViewsWithDefaultType({HVUIContacterChooseViewController::kPersonalSource,
                                      HVUIContacterChooseViewController::kGroupSource});
    chooser->setHidesBottomBarWhenPushed(true);
    auto window = pushedInMainWindow(MainTab::conversations, chooser);
    if (const auto personal = std::dynamic_pointer_cast<HVUIContacterChooseView>(chooser->viewArray().at(0))) {
        const auto& sections = personal->sectionArray();
        // Ticks the first contact of the first two sections. Each section is checked for before it
        // is used, so a shorter list gives fewer ticks instead of an access out of range.
        if (!sections.empty()) personal->toggle(sections.front().objectAtIndex(0));
        if (sections.size() > 1) personal->toggle(sections[1].objectAtIndex(0));
        // Called after the ticks, so that the rows are drawn again with them.
        personal->reloadData();
    }
    return window;
}

std::shared_ptr<UIWindow> newMember() {
    preparePersonalContacts();
    auto chooser = std::make_shared<HVUIContacterChooseViewController>();
    chooser->addViewsWithDefaultType({HVUIContacterChooseViewController::kPersonalSource});
    chooser->setHidesBottomBarWhenPushed(true);
    auto window = pushedInMainWindow(MainTab::conversations, chooser);
    // Comes after the push, because only then does the chooser stand in a navigation stack from
    // which another screen can be opened.
    chooser->createNewMember();
    return window;
}

// The list and search entries are wrapped in lambdas because their functions take a parameter; a
// default argument isn't part of a function's type, so personalList can't be named directly
// either. None of the eight stored names contains "xyz", which serves for the search without a
// hit.
const GalleryRegistration contactsPersonalRegistration("ContactsPersonal", [] {
    return std::vector<GalleryState>{
        {"contacts-detail", contactDetail},
        {"contacts-detail-member-card", memberCard},
        {"contacts-stranger", stranger},
        {"contacts-personal-list", [] { return personalList(); }},
        {"contacts-personal-list-empty", emptyPersonalList},
        {"contacts-personal-search", [] { return personalSearch("wang"); }},
        {"contacts-personal-search-no-hit", [] { return personalSearch("xyz"); }},
        {"contacts-older-screen", olderScreen},
        {"contacts-chooser-personal", chooserPersonal},
        {"contacts-new-member", newMember},
    };
});

}  // namespace
}  // namespace quenta
