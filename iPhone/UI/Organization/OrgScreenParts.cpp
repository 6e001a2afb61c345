/*
 * Free functions that the administration screens call to build views, move through the navigation
 * stack, turn contacts into members and check typed numbers. They keep no state of their own: the
 * builders return what they create, and those taking a parent view also add the result to it. The
 * number check applies an edit to a copy of the field's text and reads the outcome with
 * integerValue.
 */
#include "iPhone/UI/Organization/OrgScreenParts.h"

#include <algorithm>

#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Organization/HVUIOrgBaseInfoController.h"

namespace quenta::OrgScreenParts {

namespace {
// Exclusive upper limit: 9999 is accepted and 10000 is not.
constexpr int64_t kSortNumberLimit = 10000;
}

std::shared_ptr<HVWaitingView> addWaitingView(UIView& view) {
    const Size size = view.bounds().size;
    // Half the panel's size is subtracted from the middle, so in a 320-point wide view it starts
    // at x 100 and ends at 220. The four flexible margins keep it centred when the view is
    // resized.
    auto waiting = std::make_shared<HVWaitingView>(Rect{size.width / 2 - 60, size.height / 2 - 60, 120, 120});
    waiting->setProgressHidden(true);
    waiting->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin | UIView::flexibleTopMargin |
                                 UIView::flexibleBottomMargin);
    view.addSubview(waiting);
    return waiting;
}

std::shared_ptr<HVUIOrgVerifyManager> permissionGate(std::weak_ptr<UIViewController> screen,
                                                     const std::shared_ptr<HVUIOrgVerifyManagerDelegate>& heard,
                                                     const std::shared_ptr<HVWaitingView>& waiting) {
    auto gate = HVUIOrgVerifyManager::create();
    gate->setSource(std::move(screen), heard);
    // The handlers are stored in the listener, so they hold the panel weakly and do not prolong
    // its life. Once it is gone they do nothing.
    const std::weak_ptr<HVWaitingView> shown = waiting;
    // This and the stop handler replace whatever the listener had set for the two events before.
    heard->waitingViewStart = [shown] {
        if (const auto view = shown.lock()) view->start();
    };
    heard->waitingViewStop = [shown] {
        if (const auto view = shown.lock()) view->stop();
    };
    return gate;
}

std::shared_ptr<UITableView> addGroupedTable(UIView& view, UIColor background, std::shared_ptr<UITableView> table) {
    if (!table) table = std::make_shared<UITableView>(view.bounds(), UITableView::Style::grouped);
    // A table passed in by the caller may have another frame, so it is fitted to the view as well.
    table->setFrame(view.bounds());
    table->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    auto backgroundView = std::make_shared<UIView>();
    backgroundView->setBackgroundColor(background);
    table->setBackgroundView(backgroundView);
    view.addSubview(table);
    return table;
}

std::shared_ptr<UILabel> clearLabel(Rect frame, const UIFont& font, UIColor color) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(kClear);
    return label;
}

std::shared_ptr<UITextField> inputField(Rect frame, double fontSize, std::string placeholder) {
    auto field = std::make_shared<UITextField>(frame);
    field->font = UIFont::systemFontOfSize(fontSize);
    field->placeholder = std::move(placeholder);
    field->autocorrectionType = UITextField::AutocorrectionType::no;
    field->setBackgroundColor(kClear);
    return field;
}

std::shared_ptr<UITableViewCell> plainCell(UITableViewCell::Style style) {
    auto cell = std::make_shared<UITableViewCell>(style, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    return cell;
}

void endEditing() {
    if (const auto responder = UIView::currentFirstResponder()) responder->resignFirstResponder();
}

void toast(const std::string& text, double seconds) {
    const auto windows = UIWindow::windows();
    // Without a window the toast is dropped silently.
    if (!windows.empty()) UIToastView::show(windows.front(), text, seconds, "center");
}

void returnBelow(const UIViewController& screen) {
    const auto navigation = screen.navigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    // Walks from the top down to index 1 and leaves out index 0, which has no screen below it. A
    // stack of three checks 2 and then 1; an empty stack ends the loop at once.
    for (size_t index = stack.size(); index-- > 1;) {
        if (stack[index].get() == &screen) {
            navigation->popToViewController(*stack[index - 1], true);
            return;
        }
    }
}

void leaveOrganisation(UINavigationController& navigation) {
    // A copy of the stack, so the loop and the screen passed to the pop do not depend on the
    // navigation's own list while it changes.
    const auto stack = navigation.viewControllers();
    for (size_t index = stack.size(); index-- > 1;) {
        if (std::dynamic_pointer_cast<HVUIOrgBaseInfoController>(stack[index])) {
            navigation.popToViewController(*stack[index - 1], true);
            return;
        }
    }
    navigation.popToRootViewControllerAnimated(true);
}

std::vector<std::shared_ptr<HVModelOrganizationMember>> membersFromContacts(
        const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts, const Number& orgId) {
    std::vector<std::shared_ptr<HVModelOrganizationMember>> members;
    for (const auto& contact : contacts) {
        const auto view = contact ? contact->orgMember() : nullptr;
        // Null contacts and those without member data are skipped, so the result can be shorter
        // than the input and its indices need not match.
        if (!view) continue;
        auto member = std::make_shared<HVModelOrganizationMember>();
        member->setOrgID(orgId);
        member->setName(view->name());
        member->setPhotoResId(view->photoResId());
        member->setCompany(view->company());
        member->setPosition(view->position());
        member->setMobile(view->mobile());
        member->setTelephone(view->telephone());
        member->setEmail(view->email());
        member->setFax(view->fax());
        member->setAddress(view->address());
        member->setRegistered(view->registered());
        members.push_back(std::move(member));
    }
    return members;
}

std::shared_ptr<UIButton> actionButton(Rect frame, const std::string& title, std::function<void()> action) {
    auto button = UIButton::buttonWithType(UIButton::ButtonType::roundedRect);
    button->setFrame(frame);
    button->setTitle(title, UIControl::normal);
    // The button itself serves as the target key, so no outside object is tied to it. The action
    // must not be empty, because it is called without a check.
    button->addTarget(button.get(), [action = std::move(action)](UIControl&) { action(); }, UIControl::touchUpInside);
    return button;
}

int64_t integerValue(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    int64_t value = 0;
    // Reading stops once the value reaches 100000, which rules out overflow on long input:
    // "123456789" yields 123456. That is still above the limit, so the comparison in
    // acceptsSortNumber stays correct. Leading zeros do not count towards the stop.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && value < kSortNumberLimit * 10; ++at) {
        value = value * 10 + (text[at] - '0');
    }
    return value;
}

bool acceptsSortNumber(const UITextField& field, TextRange range, std::string_view replacement) {
    // The edit is made on UTF-16 text, so the range's positions count UTF-16 units and not bytes
    // of the UTF-8 string.
    std::u16string text = UnicodeText::toUtf16(field.text());
    const size_t location = std::min(range.location, text.size());
    // Location and length are clamped to the text, as replace would throw for a start beyond its
    // end.
    text.replace(location, std::min(range.length, text.size() - location), UnicodeText::toUtf16(replacement));
    // Typing "5" after "1234" gives 12345 and is refused, while "9" after "999" gives 9999 and
    // passes. Only the value is checked, so an emptied field counts as 0 and is accepted.
    return integerValue(UnicodeText::fromUtf16(text)) < kSortNumberLimit;
}

}  // namespace quenta::OrgScreenParts
