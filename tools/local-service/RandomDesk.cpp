/*
 * Answers command 7101 with fresh random text and keeps it in a map by connection number until
 * take removes it or the connection closes. The mutex guards that map alone.
 */
#include "tools/local-service/RandomDesk.h"

#include <stdexcept>

#include <openssl/rand.h>

namespace quenta::service {

namespace {
std::string freshRandom() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        // The high half of the byte goes first, so 0x3A becomes "3a" and 16 bytes make 32
        // characters.
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}
}  // namespace

RandomDesk::RandomDesk(LocalService& service) {
    service.on(7101, [this](const ReceivedFrame& request) { return give(request); });
    // A closed connection's number can no longer be used.
    service.onConnectionClosed([this](uint64_t connection) { take(connection); });
}

std::optional<std::string> RandomDesk::take(uint64_t connection) {
    std::lock_guard lock(mutex_);
    const auto found = issued_.find(connection);
    if (found == issued_.end()) return std::nullopt;
    std::string random = std::move(found->second);
    // Erased under the same lock as the lookup, so two callers cannot both get one number.
    issued_.erase(found);
    return random;
}

std::vector<ServiceReply> RandomDesk::give(const ReceivedFrame& request) {
    const std::string random = freshRandom();
    {
        std::lock_guard lock(mutex_);
        // Assignment replaces an unused earlier number, so only the latest one given on a
        // connection counts.
        issued_[request.connection] = random;
    }
    ServiceReply reply;
    reply.body = {{"stateCode", 0}, {"stateDesc", ""}, {"random", random}};
    return {reply};
}

}  // namespace quenta::service
