/*
 * Looks up an item an account wants to keep and turns it into the fields a favorite shows. read
 * has the parameters and result of FavoriteDesk::SourceReader: it finds the item through find,
 * works out the names through person, and copies over the values that are present. Nothing is
 * stored here; each call asks the desks afresh, so a favorite gets the names as they are when it
 * is made.
 */
#include "tools/local-service/FavoriteSources.h"

#include "Platform/Foundation/Base64.h"
#include "tools/local-service/ContactDesk.h"
#include "tools/local-service/GroupArchiveDesk.h"
#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/MessageDesk.h"
#include "tools/local-service/MicroblogDesk.h"
#include "tools/local-service/OrganisationDesk.h"

namespace quenta::service {

namespace {
constexpr int64_t kMessageSourceCategory = 0;
constexpr std::string_view kSourceGroupPrefix = "Qun-";

// The UTF-8 text of a Base64 "message" value; empty when it does not decode.
std::string decodedSourceText(const std::string& base64) {
    // Bytes that do not decode give an empty text, so the favorite is still made, only without
    // content.
    const auto bytes = Base64::decode(base64);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Treats a missing key and a value that is not a string alike, so records with odd fields yield an
// empty text instead of an exception.
std::string sourceText(const nlohmann::json& body, const char* key) {
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The group a dialog id "Qun-<id>" names; 0 for any other.
int64_t sourceGroupOf(const std::string& dialogId) {
    if (!dialogId.starts_with(kSourceGroupPrefix)) return 0;
    try {
        // "Qun-12" gives 12. For "Qun-abc" or a number too large for 64 bits stoll throws, and the
        // result is 0, the same as for a dialog with a person.
        return std::stoll(dialogId.substr(kSourceGroupPrefix.size()));
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

// Keeps references only, so all six desks must outlive this object.
FavoriteSources::FavoriteSources(const MessageDesk& messages, const GroupArchiveDesk& archive,
                                 const MicroblogDesk& microblogs, const GroupDesk& groups, const OrganisationDesk& directory,
                                 const ContactDesk& contacts)
    : messages_(messages), archive_(archive), microblogs_(microblogs), groups_(groups), directory_(directory), contacts_(contacts) {}

// Tries messages, then the group archive, then microblog posts, and the first match wins. The
// first two lookups take the account into account themselves; the post lookup does not, so
// membership of the post's group is checked here.
std::optional<nlohmann::json> FavoriteSources::find(const std::string& account, int64_t sourceId) const {
    if (auto message = messages_.messageSeenBy(account, sourceId)) return message;
    if (auto message = archive_.messageSeenBy(account, sourceId)) return message;
    auto post = microblogs_.post(sourceId);
    if (post && groups_.isMember(sourceGroupOf(sourceText(*post, "dialogId")), account)) return post;
    return std::nullopt;
}

// Settles the name in a fixed order: the directory, the group's member list, the person's own
// card, and last the mobile itself, so the name is empty only if the mobile is. A photo comes from
// the member list alone, so it stays empty outside a group.
FavoriteSources::Person FavoriteSources::person(const std::string& mobile, const nlohmann::json& group) const {
    Person person{directory_.memberNameOf(mobile), {}};
    if (group.is_object()) {
        for (const auto& member : group.value("members", nlohmann::json::array())) {
            if (!member.is_object() || sourceText(member, "loginName") != mobile) continue;
            if (person.name.empty()) person.name = sourceText(member, "name");
            person.photoResId = sourceText(member, "photoResId");
        }
    }
    if (person.name.empty()) {
        const nlohmann::json card = contacts_.ownCardOf(mobile);
        if (card.is_object()) person.name = sourceText(card, "name");
    }
    if (person.name.empty()) person.name = mobile;
    return person;
}

std::optional<nlohmann::json> FavoriteSources::read(const std::string& account, int64_t sourceId, int64_t category) const {
    // Other categories are answered as not found before any desk is asked.
    if (category != kMessageSourceCategory) return std::nullopt;
    const auto message = find(account, sourceId);
    if (!message) return std::nullopt;
    const std::string dialogId = sourceText(*message, "dialogId");
    const int64_t groupId = sourceGroupOf(dialogId);
    // Stays null for a dialog with a person, and the is_object checks here and in person rely on
    // that.
    const nlohmann::json group = groupId ? groups_.groupBody(groupId) : nlohmann::json();
    const Person author = person(sourceText(*message, "selfInfo"), group);

    // The title is the conversation's name: the group's name, or else the name of the person whose
    // mobile is the dialog id.
    nlohmann::json favorite{{"title", group.is_object() ? sourceText(group, "name") : person(dialogId, group).name},
                            {"content", decodedSourceText(sourceText(*message, "message"))},
                            {"authorName", author.name}};
    if (groupId) favorite["qunId"] = groupId;
    if (!author.photoResId.empty()) favorite["authorResId"] = author.photoResId;
    // The time is copied only when it is an integer; otherwise the field is left out.
    if (const auto written = message->find("sendTime"); written != message->end() && written->is_number_integer()) {
        favorite["sourceCreateTime"] = *written;
    }
    // Pairs a field of the message with its name in the favorite. Only the attachment's id is
    // renamed, and empty values are left out, so a plain text message gains no attachment fields.
    for (const auto& [from, to] : {std::pair{"attachmentResId", "resId"}, {"mimeType", "mimeType"}, {"attachmentName", "attachmentName"}}) {
        if (const std::string value = sourceText(*message, from); !value.empty()) favorite[to] = value;
    }
    return favorite;
}

}  // namespace quenta::service
