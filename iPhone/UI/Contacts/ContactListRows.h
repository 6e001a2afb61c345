#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/Model/HVModelContact.h"
#include "iPhone/UI/Contacts/UITableCellContacterListItem.h"

namespace quenta {

// The rows of the personal contact lists: what a contact's row shows.
namespace ContactListRows {

inline constexpr const char* kIdentifier = "UITableCellContacterListItem";
inline constexpr const char* kUnnamed = "未命名";
inline constexpr const char* kCountFormat = "共有%d位联系人";
inline constexpr double kRowHeight = 56;

// The line under the name: the signature, else the company, else the first mobile number, else the
// number of the first registered mobile way, else nothing.
std::string detailText(const HVModelContact& contact);
// "共有N位联系人".
std::string countText(size_t count);
// A contact row's cell of the table, made or reused, showing the contact; a contact without a name
// gets "未命名" as its name.
std::shared_ptr<UITableCellContacterListItem> cell(UITableView& table, const std::shared_ptr<HVModelContact>& contact,
                                                   int section, int row);

// The hint under a personal list that a pull-down updates it from the phone book, until the user
// closes it once: from then on ("hadRemoveRefreshLocalContactsInfoView") no list shows it.
inline constexpr const char* kHintClosedKey = "hadRemoveRefreshLocalContactsInfoView";
inline constexpr const char* kHintText = "下拉更新本地通讯录";
inline constexpr double kHintHeight = 31;
bool hintClosed();
// The bar, whose close button calls `close`.
std::shared_ptr<UIView> hintBar(Rect frame, std::function<void()> close);
// Remembers for good that the user closed the hint.
void closeHint();

}  // namespace ContactListRows

}  // namespace quenta
