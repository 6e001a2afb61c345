#include "Core/DB/DAO-NEW/HVMessageStoreIndexes.h"

#include <array>

namespace quenta::HVMessageStoreIndexes {

namespace {
constexpr std::array<std::string_view, 8> kStatements{
        // group messages: pages newest first, unread counts (of the few unread rows only), one row
        // per server id
        "CREATE INDEX IF NOT EXISTS message_group_date_index ON message(group_id, date, server_id)",
        "CREATE INDEX IF NOT EXISTS message_unread_index ON message(group_id) WHERE readed=0",
        "CREATE INDEX IF NOT EXISTS message_server_id_index ON message(server_id)",
        // one-to-one messages: pages newest first, unread counts (of the few unread rows only), one
        // row per server id
        "CREATE INDEX IF NOT EXISTS message_personal_address_date_index ON message_personal(address, date, server_id)",
        "CREATE INDEX IF NOT EXISTS message_personal_unread_index ON message_personal(address) WHERE readed=0",
        "CREATE INDEX IF NOT EXISTS message_personal_server_id_index ON message_personal(server_id)",
        // media library: pages of one library by server id, one row per server id
        "CREATE INDEX IF NOT EXISTS media_group_type_server_index ON media(group_id, attach_type, server_id)",
        "CREATE INDEX IF NOT EXISTS media_server_id_index ON media(server_id)",
};
}  // namespace

std::span<const std::string_view> statements() { return kStatements; }

bool createIndexes(HVDatabaseQueue& queue) {
    const bool rolledBack = queue.inTransaction([](SQLiteDatabase& db, bool& rollback) {
        for (std::string_view statement : kStatements) {
            if (!db.executeUpdate(statement)) rollback = true;
        }
    });
    return !rolledBack;
}

}  // namespace quenta::HVMessageStoreIndexes
