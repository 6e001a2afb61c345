#pragma once

#include "tools/local-service/FavoriteDesk.h"

namespace quenta::service {

class ContactDesk;
class GroupArchiveDesk;
class GroupDesk;
class MessageDesk;
class MicroblogDesk;
class OrganisationDesk;

// What a favorite shows of a message or post (category 0) the account can see, found among the
// messages accepted, the groups' archives and the microblog posts: the conversation's name as its
// title (the group's, or the peer's), the author's name and head picture, the decoded text, the
// attachment and the time it was written. A name comes from the organisation directory, else from
// the group's member list, else from the person's own card, else it is the mobile.
class FavoriteSources {
public:
    FavoriteSources(const MessageDesk& messages, const GroupArchiveDesk& archive, const MicroblogDesk& microblogs,
                    const GroupDesk& groups, const OrganisationDesk& directory, const ContactDesk& contacts);

    std::optional<nlohmann::json> read(const std::string& account, int64_t sourceId, int64_t category) const;

private:
    // The item as the account sees it, with "dialogId", "selfInfo" and "sendTime".
    std::optional<nlohmann::json> find(const std::string& account, int64_t sourceId) const;
    struct Person {
        std::string name;
        std::string photoResId;
    };
    Person person(const std::string& mobile, const nlohmann::json& group) const;

    const MessageDesk& messages_;
    const GroupArchiveDesk& archive_;
    const MicroblogDesk& microblogs_;
    const GroupDesk& groups_;
    const OrganisationDesk& directory_;
    const ContactDesk& contacts_;
};

}  // namespace quenta::service
