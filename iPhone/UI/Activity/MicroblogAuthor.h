#pragma once

#include <memory>
#include <string>

namespace quenta {

class HVModelMessageGroupMember;

// Who signed a microblog post or comment, as its author line reads.
namespace MicroblogAuthor {
// The group member's name; for a member without one (or no member) the name the organisation
// directory gives the author's mobile; else the mobile itself, so a line is never left blank.
std::string nameOf(const std::shared_ptr<HVModelMessageGroupMember>& member, const std::string& mobile);
}  // namespace MicroblogAuthor

}  // namespace quenta
