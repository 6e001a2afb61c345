/*
 * Builds the desks over one service and then joins them where one needs another. Each desk gets
 * the service when it is made, and the two commands that have two takers are routed by looking at
 * the request's body. Links between desks are callbacks set in the constructor's body, when all
 * desks exist. They capture `this`, so the object has to stay at its address while requests are
 * served.
 */
#include "tools/local-service/ServiceDesks.h"

#include "Platform/Foundation/Clock.h"

namespace quenta::service {

namespace {
constexpr uint32_t kSendMessage = 5101;
constexpr uint32_t kMicroblogHistory = 5104;
constexpr int64_t kMicroblogPostType = 3;

// The type must be an integer: {"type": 3} is a post, while {"type": "3"} or a missing type is
// not.
bool isPost(const nlohmann::json& value, const char* typeKey) {
    if (!value.is_object()) return false;
    const auto type = value.find(typeKey);
    return type != value.end() && type->is_number_integer() && type->get<int64_t>() == kMicroblogPostType;
}

// Hands each request to one of two handlers.
CommandHandler route(std::function<bool(const nlohmann::json& body)> toFirst, CommandHandler first, CommandHandler second) {
    // The closure owns both handlers, so they keep working after the service's entry for the
    // command is replaced.
    return [toFirst = std::move(toFirst), first = std::move(first), second = std::move(second)](const ReceivedFrame& request) {
        return toFirst(request.packet.body) ? first(request) : second(request);
    };
}
}  // namespace

// Members are made in the order the header declares them, whatever the order here. Moving
// microblogSend_ or microblogHistory_ there would make them hold another desk's handler, or none
// of the microblog desk's.
ServiceDesks::ServiceDesks(LocalService& service, SessionDesk& sessions, ResourceDesk& resources)
    : groups(service, sessions),
      activities(service, sessions),
      comments(service, sessions),
      microblogs(service, sessions, comments),
      microblogSend_(service.handlerOf(kSendMessage)),
      microblogHistory_(service.handlerOf(kMicroblogHistory)),
      favorites(service, sessions),
      documents(service, sessions, resources.store()),
      conferences(service, sessions),
      sysMessages(service, sessions),
      messages(service, sessions, groups),
      organisations(service, sessions),
      archive(service, sessions, groups),
      accounts(service, sessions),
      registrations(service, sessions, accounts),
      contacts(service, sessions),
      membership(service, sessions, groups),
      favoriteSources_(messages, archive, microblogs, groups, organisations, contacts) {
    const auto sentPost = [](const nlohmann::json& body) {
        // value() throws on JSON that is not an object, so that is tested first.
        return body.is_object() && isPost(body.value("userMessage", nlohmann::json()), "messageType");
    };
    const auto askedForPosts = [](const nlohmann::json& body) { return isPost(body, "type"); };
    // The current handler is fetched before `on` replaces it; fetched later, it would be the route
    // itself, calling itself without end.
    service.on(kSendMessage, route(sentPost, microblogSend_, service.handlerOf(kSendMessage)));
    service.on(kMicroblogHistory, route(askedForPosts, microblogHistory_, service.handlerOf(kMicroblogHistory)));
    // A group names its members and shows their heads as the directory does; a new own head photo
    // reaches the account's directory records and its entries in its groups.
    groups.setAccountDirectory([this](const std::string& loginName) {
        return GroupDesk::KnownAccount{organisations.memberNameOf(loginName), organisations.memberPhotoOf(loginName)};
    });
    contacts.setHeadPhotoListener([this](const std::string& account, const std::string& resourceId) {
        organisations.setMemberPhoto(account, resourceId);
        groups.setMemberPhoto(account, resourceId);
    });
    // The message desk is made before the archive, so it learns of it only here.
    messages.setGroupMessageKeeper([this](int64_t groupId, const std::string& sender, const nlohmann::json& copy) {
        archive.keepSent(groupId, sender, copy);
    });
    favorites.setSourceReader([this](const std::string& account, int64_t sourceId, int64_t category) {
        return favoriteSources_.read(account, sourceId, category);
    });
    favorites.setExporter([this, &resources](const std::string& account, const std::string& name, const std::string& text) {
        // A new id for every export, unlike any an earlier run of the service gave.
        const std::string resourceId = "favorites-" + account + "-" + std::to_string(Clock::current()->wallMillis()) + "-" +
                                       std::to_string(++exports_);
        // The file is stored before the document that names it. Two exports within one millisecond
        // still differ in the counter at the id's end.
        resources.store().upload(resourceId, {std::make_shared<const Bytes>(text.begin(), text.end()), "text/plain", name});
        documents.add(account, {{"resourceId", resourceId}, {"documentName", name}, {"mimeType", "text/plain"}});
    });
}

}  // namespace quenta::service
