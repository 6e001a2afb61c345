#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Organization/HVUIOrgVerifyManager.h"

// Pieces the organisation administration screens share.
namespace quenta::OrgScreenParts {

inline constexpr UIColor kClear{0, 0, 0, 0};
inline constexpr UIColor kMainText{49 / 255.0, 49 / 255.0, 49 / 255.0, 1};
inline constexpr UIColor kFooterText{76 / 255.0, 86 / 255.0, 108 / 255.0, 1};

// The 120 × 120 wait panel centred in `view`, without progress bar, added to it and hidden.
std::shared_ptr<HVWaitingView> addWaitingView(UIView& view);
// The permission gate of `screen`, telling `heard`, which shows `waiting` while a check is out; the
// screen sets what else it wants to hear.
std::shared_ptr<HVUIOrgVerifyManager> permissionGate(std::weak_ptr<UIViewController> screen,
                                                     const std::shared_ptr<HVUIOrgVerifyManagerDelegate>& heard,
                                                     const std::shared_ptr<HVWaitingView>& waiting);
// A grouped table over the whole of `view` (added to it) whose background view has the colour.
std::shared_ptr<UITableView> addGroupedTable(UIView& view, UIColor background, std::shared_ptr<UITableView> table = nullptr);
std::shared_ptr<UILabel> clearLabel(Rect frame, const UIFont& font, UIColor color = kMainText);
// A borderless one-line input without autocorrection.
std::shared_ptr<UITextField> inputField(Rect frame, double fontSize, std::string placeholder = {});
// A grouped cell of the given style, without selection.
std::shared_ptr<UITableViewCell> plainCell(UITableViewCell::Style style = UITableViewCell::Style::defaultStyle);
// Ends whatever text editing is under way (the keyboard closes).
void endEditing();
// A toast in the centre of the application's first window.
void toast(const std::string& text, double seconds);

// The screen just below `screen` in its navigation comes back (animated); nothing when the screen
// is not in the stack or is at its bottom, so a second call does nothing.
void returnBelow(const UIViewController& screen);
// Back to the screen below the topmost organisation base information screen that is not at the
// bottom of the stack, else to the root: where an organisation's administration ends when the
// organisation is gone.
void leaveOrganisation(UINavigationController& navigation);
// New members of the organisation made from chosen contacts, in their order: name, photo, company,
// position, mobile, telephone, e-mail, fax, address and the registered mark of each.
std::vector<std::shared_ptr<HVModelOrganizationMember>> membersFromContacts(
        const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts, const Number& orgId);
// A rounded-rectangle button with the title and action.
std::shared_ptr<UIButton> actionButton(Rect frame, const std::string& title, std::function<void()> action);
// Whether typing `replacement` over `range` keeps the integer value of the field's text below
// 10000 (sort and member numbers).
bool acceptsSortNumber(const UITextField& field, TextRange range, std::string_view replacement);
// The integer value of a text as the number fields read it: its leading digits, 0 when none.
int64_t integerValue(const std::string& text);

}  // namespace quenta::OrgScreenParts
