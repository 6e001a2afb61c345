#include "Core/DB/DAO-NEW/HVMessageStoreIndexes.h"

#include <array>

namespace quenta::HVMessageStoreIndexes {

namespace {
constexpr std::array<std::string_view, 8> kStatements{
        // group messages: pages newest first, unread counts (of the few unread rows only, counted in
        // the index without reading the rows), one row per server id
        "CREATE INDEX IF NOT EXISTS message_group_date_index ON message(group_id, date, server_id)",
        "CREATE INDEX IF NOT EXISTS message_unread_count_index ON message(group_id, readed) WHERE readed=0",
        "CREATE INDEX IF NOT EXISTS message_server_id_index ON message(server_id)",
        // one-to-one messages: pages newest first, unread counts (as for group messages), one row per
        // server id
        "CREATE INDEX IF NOT EXISTS message_personal_address_date_index ON message_personal(address, date, server_id)",
        "CREATE INDEX IF NOT EXISTS message_personal_unread_count_index ON message_personal(address, readed) "
        "WHERE readed=0",
        "CREATE INDEX IF NOT EXISTS message_personal_server_id_index ON message_personal(server_id)",
        // media library: pages of one library by server id, one row per server id
        "CREATE INDEX IF NOT EXISTS media_group_type_server_index ON media(group_id, attach_type, server_id)",
        "CREATE INDEX IF NOT EXISTS media_server_id_index ON media(server_id)",
};

// Indexes that earlier versions created and the ones above replace: without `readed` in their
// columns, an unread count read every unread row of the table.
constexpr std::array<std::string_view, 2> kReplaced{
        "DROP INDEX IF EXISTS message_unread_index",
        "DROP INDEX IF EXISTS message_personal_unread_index",
};
}  // namespace

std::span<const std::string_view> statements() { return kStatements; }

bool createIndexes(HVDatabaseQueue& queue) {
    const bool rolledBack = queue.inTransaction([](SQLiteDatabase& db, bool& rollback) {
        for (const auto list : {std::span<const std::string_view>(kReplaced), statements()}) {
            for (std::string_view statement : list) {
                if (!db.executeUpdate(statement)) rollback = true;
            }
        }
    });
    return !rolledBack;
}

}  // namespace quenta::HVMessageStoreIndexes
