/*
 * Declares the request that marks contacts as read: a caller sets the session id and the contact
 * ids, then packs.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Marks contacts as read.
class ProtocolMarkContactsBeenRead : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2106;

    ProtocolMarkContactsBeenRead();

    const std::optional<std::vector<int64_t>>& contactIDs() const { return contactIDs_; }  // "contactIds"
    // Taken by value and moved in, so a caller can hand over a long list without a copy;
    // std::nullopt clears it.
    void setContactIDs(std::optional<std::vector<int64_t>> value) { contactIDs_ = std::move(value); }

    // {"sessionId", "contactIds"}, each when set.
    void pack() override;

private:
    std::optional<std::vector<int64_t>> contactIDs_;
};

}  // namespace quenta
