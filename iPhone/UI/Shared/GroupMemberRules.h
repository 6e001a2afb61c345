#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quenta {

class HVModelMessageGroup;
class HVModelMessageGroupMember;
class HVModelUniversalContacter;

// What a group's settings allow the signed-in user to see and do with its members.
namespace GroupMemberRules {

using Member = std::shared_ptr<HVModelMessageGroupMember>;
inline constexpr const char* kManagerRole = "QUN-MANAGER";

// The members shown, from the group's sorted list: removed ones (status 1) left out, the user (by
// `self`, when known) and the creator moved to the top; of the two, the one met later stands first.
std::vector<Member> displayOrder(const std::vector<Member>& sorted, const std::string& self, const std::string& creator);
// The count line over the members: "群成员 N 人(上限C人)  已注册 R 人", or "(上限不限人)" for no limit (-1).
std::string headerText(const std::vector<Member>& shown, int64_t capacity);
// Members' numbers are shown, and searched, unless the group hides them from an ordinary member.
bool numbersVisible(const HVModelMessageGroup& group);
// Whether the user may change the membership: every member, or only managers when the group says so.
bool mayChangeMembers(const HVModelMessageGroup& group);
// What the user is told when the group keeps its membership to its managers.
inline constexpr const char* kManagersOnlyText = "群主关闭了该权限，请联系群主！";
// Whether `member` may be removed by the user: never the user, the creator or a manager.
bool isRemovable(const HVModelMessageGroup& group, const HVModelMessageGroupMember& member, const std::string& self);
// The members to ask the service to add for the people chosen: one copy per login name, without
// group, sort number and role, leaving out the user, the group's present members and people
// without a number.
std::vector<Member> membersToAdd(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& chosen,
                                 const std::vector<Member>& current, const std::string& self);

}  // namespace GroupMemberRules
}  // namespace quenta
