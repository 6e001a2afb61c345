#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelContact.h"

namespace quenta {

// One change of a contact in the contact synchronisation.
struct HVPTModelSyncContactCmd {
    int32_t action = 0;       // 0 add, 1 delete, 2 update, 3 (service only) as update
    int64_t clientRecID = 0;  // "clientRecId"
    int64_t serverRecID = 0;  // "serverRecId"
    std::shared_ptr<HVModelContact> contact = std::make_shared<HVModelContact>();  // "contact"

    // The command that sends a stored contact's pending change: the contact's `mark` as action, its
    // `contactID` and `serverID` as ids (0 when absent) and the contact itself (not a copy) as
    // record. Null for no contact.
    static std::shared_ptr<HVPTModelSyncContactCmd> dbContactToPtSyncCmd(
        const std::shared_ptr<HVModelContact>& contact);

    // The head, then the record's packed form under "contact" when there is a record.
    nlohmann::json packJsonData() const;
    // The head and the record; without an object under "contact" the record becomes null.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
