/*
 * Builds the windows for the contact form, the user's own card and the screens reached from it.
 * The form states share one function that fills the form according to a mode word, while the
 * others push a plain controller; both go through a helper that prepares the store and hides the
 * tab bar. Form data is set before the push. The picture picker state works the other way round,
 * as it operates the card's action sheet once the card is in the window.
 */
#include <initializer_list>
#include <string>
#include <tuple>

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelMySelfCard.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Contacts/ContacterHeaderUpdateViewController.h"
#include "iPhone/UI/Contacts/ContacterTextDataViewController.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "iPhone/UI/Contacts/HVMySelfCardViewController.h"
#include "iPhone/UI/Contacts/MySelfCardViewController.h"
#include "tests/support/SignedInStore.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

// The card's ways from (type, label, value) triples.
HVModelContactCard::WayList waysOf(std::initializer_list<std::tuple<int64_t, const char*, const char*>> triples) {
    // The list keeps the order of the triples. Each way is appended empty and then filled through
    // back(), so {201, "QQ", "10001"} becomes one entry with that type, name and value.
    HVModelContactCard::WayList ways;
    for (const auto& [type, name, value] : triples) {
        ways.push_back(std::make_shared<HVModelContactWay>());
        ways.back()->setType(type);
        ways.back()->setName(name);
        ways.back()->setValue(value);
    }
    return ways;
}

// The controller pushed over the root of the "more" tab.
std::shared_ptr<UIWindow> pushedOwnCardScreen(const std::shared_ptr<UIViewController>& controller) {
    prepareGalleryStore();
    controller->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::more, controller);
}

// The mode "own" fills the form from the user's card and "contact" from a made-up contact. Any
// other word, such as "new", leaves the form empty.
std::shared_ptr<UIWindow> form(const char* mode) {
    auto screen = std::make_shared<ContacterUpdateViewController>();
    const std::string chosen = mode;
    if (chosen == "own") {
        // The push helper prepares the store too, but only at the end, and the own card is looked
        // up before that.
        prepareGalleryStore();
        // The form edits the common card type, so the own card is converted first. The company,
        // position and ways are then set to fixed values, which keeps the picture independent of
        // what the stored card holds for them.
        auto own = HVModelMySelfCard::mySelfCardToCommonCard(HVMyselfCardDataManager().findMySelfCard());
        own->setCompany("奎恩塔科技");
        own->setPosition("产品经理");
        own->setContactWayList(waysOf({{1, "手机", test::SignedInStore::kMobile},
                                       {4, "办公电话", "01088886666"},
                                       {199, "邮箱", "wang@quenta.cn"}}));
        // Marks the form as editing the user's own card; the contact branch leaves this unset and
        // passes its card inside a contact instead.
        screen->setIsMySelfCard(true);
        screen->setMySelfCard(own);
    } else if (chosen == "contact") {
        auto card = std::make_shared<HVModelContactCard>();
        card->setAlias("李四");
        card->setCompany("奎恩塔科技");
        card->setContactWayList(waysOf({{1, "手机", "13700000001"}, {201, "QQ", "10001"}}));
        card->setBirthday(int64_t{631152000000});
        // The form takes a whole contact here, not a bare card, so the card is wrapped in one and
        // given an id.
        auto contact = std::make_shared<HVModelContact>();
        contact->setContactID(int64_t{1});
        contact->setInActivedCard(card);
        screen->setContacterData(contact);
    }
    return pushedOwnCardScreen(screen);
}

// 修改头像 → 图片: the album picker's own page over the card, under the sheet's title, with its
// way back (the desktop's file dialog opens over it in the window).
std::shared_ptr<UIWindow> ownCardPicturePicker() {
    auto card = std::make_shared<HVMySelfCardViewController>();
    auto window = pushedOwnCardScreen(card);
    card->showImagePicker();
    // showImagePicker has to come first, because back() needs at least one visible sheet. The last
    // sheet in the list is used, and index 0 picks its first button.
    UIActionSheet::visibleSheets().back()->pressButton(0);
    return window;
}

const GalleryRegistration ownCardRegistration("OwnCard", [] {
    return std::vector<GalleryState>{
        {"contact-form-new", [] { return form("new"); }},
        {"contact-form-contact", [] { return form("contact"); }},
        {"contact-form-own-card", [] { return form("own"); }},
        {"own-card-more", [] { return pushedOwnCardScreen(std::make_shared<HVMySelfCardViewController>()); }},
        {"own-card-conversation", [] { return pushedOwnCardScreen(std::make_shared<MySelfCardViewController>()); }},
        {"own-card-signature", [] { return pushedOwnCardScreen(std::make_shared<ContacterTextDataViewController>()); }},
        {"own-card-stock-heads", [] { return pushedOwnCardScreen(std::make_shared<ContacterHeaderUpdateViewController>()); }},
        {"own-card-picture-picker", ownCardPicturePicker},
    };
});

}  // namespace
}  // namespace quenta
