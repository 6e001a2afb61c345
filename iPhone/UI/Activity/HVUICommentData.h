#pragma once

#include <memory>
#include <string>

#include "Core/Model/RecordTypes.h"

namespace quenta {

class HVHypertext;
class HVModelMessageGroupMember;
struct HVModelComment;

// One shown comment: the comment, its author as a member of the group (none when not found among
// the stored members; looked up once, when the comment is set) and its text as a hypertext.
class HVUICommentData {
public:
    HVUICommentData(std::shared_ptr<HVModelComment> comment, Number groupId);

    void setComment(std::shared_ptr<HVModelComment> comment);
    const std::shared_ptr<HVModelComment>& comment() const { return comment_; }
    const std::shared_ptr<HVModelMessageGroupMember>& groupMember() const { return groupMember_; }
    const std::shared_ptr<HVHypertext>& content() const { return content_; }
    // "今天", "昨天" or the month and day, then the hours and minutes of the comment's time.
    std::string getDateString() const;
    // The row's height for a text wrapped to the width: its height plus 35, at least 60.
    double rowHeight(double width);

private:
    std::shared_ptr<HVModelComment> comment_;
    Number groupId_;
    std::shared_ptr<HVModelMessageGroupMember> groupMember_;
    std::shared_ptr<HVHypertext> content_;
};

}  // namespace quenta
