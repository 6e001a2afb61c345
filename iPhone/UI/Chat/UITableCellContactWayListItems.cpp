/*
 * Fills in the name and head picture of a row and answers taps on the picture. The entry's type
 * steers both: it selects the kind of picture, and a tap either looks up the member card of a
 * one-to-one peer or opens the picture itself for the rest. A tap that lacks something it needs,
 * such as a controller inside a navigation controller, ends quietly with nothing shown.
 */
#include "iPhone/UI/Chat/UITableCellContactWayListItems.h"

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {

constexpr int kSystemHead = 8;
constexpr int kSmsGroupHead = 7;
constexpr int kGroupHead = 4;
constexpr int kPersonHead = 3;
constexpr int kOtherPeerHead = 9;

std::string peerMobile(const HVMessageListAdapter& adapter) {
    return adapter.personal() ? adapter.personal()->currMobile.value_or("") : std::string();
}

}  // namespace

int UITableCellContactWayListItems::headImageType(const HVMessageListAdapter& adapter) {
    switch (adapter.type()) {
        case HVMessageListAdapter::kSystem:
            return kSystemHead;
        case HVMessageListAdapter::kSmsGroup:
            return kSmsGroupHead;
        case HVMessageListAdapter::kGroup:
            return kGroupHead;
        default:
            // Reached by one-to-one entries and by unlisted types; a missing person or number is
            // tested as an empty string.
            return HVUserMessageBuzManager::isMobile(peerMobile(adapter)) ? kPersonHead : kOtherPeerHead;
    }
}

void UITableCellContactWayListItems::setParameterContacterName() {
    if (!adapter()) return;
    const auto& entry = *adapter();
    headerImage()->setImageType(headImageType(entry));
    headerImage()->setResourceID(entry.getHeadResID().value_or(""));
    const std::string name = entry.getName();
    nameLabel()->setText(name);
    // The measuring box narrows by 20 for unread messages and by 35 for a one-to-one entry, so
    // such an entry with unread messages is measured in 194 - 20 - 35 = 139.
    double box = entry.getUnreadCount() < 1 ? 194 : 174;
    if (entry.type() == HVMessageListAdapter::kPersonal) box -= 35;
    const Size size = sizeWithFont(name, nameLabel()->font(), Size{box, 5000}, UILineBreakMode::characterWrap);
    // The width given here is provisional: the base class's later setParamGroupMode() replaces it
    // but keeps the x, y and height.
    nameLabel()->setFrame(size.width > kNameMaxWidth ? Rect{kNameX, 9, kNameMaxWidth, 18}
                                                     : Rect{kNameX, nameLabel()->frame().origin.y, size.width,
                                                            nameLabel()->frame().size.height});
}

void UITableCellContactWayListItems::imageClick(HVUIImageControl& control) {
    if (!adapter()) return;
    const auto& entry = *adapter();
    if (entry.type() != HVMessageListAdapter::kPersonal) {
        showBrowerHeader(control);
        return;
    }
    const std::string mobile = peerMobile(entry);
    if (!HVUserMessageBuzManager::isMobile(mobile)) return;
    const auto member = HVOrganizationBuzManager::getOrganizationMemberByMobile(mobile);
    const auto controller = viewCtrl();
    // A peer who is not found as a member, or whose member value is empty, gets no card.
    if (!member || member->value().value_or("").empty() || !controller || !controller->navigationController()) return;
    auto card = ScreenNavigation::current().memberCard(member);
    if (!card) return;
    card->setHidesBottomBarWhenPushed(true);
    controller->navigationController()->pushViewController(card, true);
}

void UITableCellContactWayListItems::showBrowerHeader(HVUIImageControl& control) {
    const auto controller = viewCtrl();
    if (control.resourceID().empty() || !controller || !controller->navigationController()) return;
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->setImgResourceID(control.resourceID());
    // The viewer gets its own navigation controller because it is presented over the screen, not
    // pushed.
    controller->navigationController()->presentViewController(std::make_shared<UINavigationController>(viewer), true);
}

}  // namespace quenta
