/*
 * Stores system messages in one map shared by all accounts, announces each new one, and answers
 * paged queries with the asking account's messages. DeskReply::onSignedIn connects the two query
 * commands to handle and supplies the account, while addMessage fills the map that handle reads
 * under the same mutex.
 */
#include "tools/local-service/SysMessageDesk.h"

#include "Platform/Foundation/Clock.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr uint32_t kSysMessageQueryNew = 6102;
constexpr uint32_t kSysMessageQueryPre = 6103;
constexpr uint32_t kNotify = 6201;
}  // namespace

SysMessageDesk::SysMessageDesk(LocalService& service, SessionDesk& sessions) : service_(service) {
    DeskReply::onSignedIn(service, sessions, {kSysMessageQueryNew, kSysMessageQueryPre},
                          [this](uint32_t command, const nlohmann::json& body, const std::string& account) {
                              return handle(command, body, account);
                          });
}

int64_t SysMessageDesk::addMessage(const std::string& account, nlohmann::json message) {
    int64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        // The id and recipient overwrite whatever the caller supplied, while a creation time
        // already present is kept.
        message["id"] = id;
        message["to"] = account;
        if (!message.contains("createTime")) message["createTime"] = Clock::current()->wallMillis();
        messages_[id] = message;
    }
    // The push happens after the lock is released, so queries are not held up by it. The map
    // already has its own copy, which lets the message be moved.
    service_.push(kNotify, {{"sysMessages", nlohmann::json::array({std::move(message)})}});
    return id;
}

std::vector<ServiceReply> SysMessageDesk::handle(uint32_t command, const nlohmann::json& body,
                                                  const std::string& account) {
    // Every stored message has "to", set by addMessage, so this lookup needs no check.
    const auto mine = [&](const nlohmann::json& message) { return message["to"] == account; };
    const auto known = DeskReply::integer(body, "sysMessageId");
    const auto count = DeskReply::integer(body, "count");
    std::lock_guard lock(mutex_);
    return DeskReply::success({{"sysMessageList", command == kSysMessageQueryNew
                                                      ? DeskReply::newerPage(messages_, known, count, mine)
                                                      : DeskReply::olderPage(messages_, known, count, mine)}});
}

}  // namespace quenta::service
