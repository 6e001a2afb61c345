#include "Core/DB/DAO-NEW/HVMessageHistory.h"

namespace quenta {

namespace {
constexpr std::string_view kNewest = "select m.* from {table} m where m.{owner} = ?";
// After the oldest message shown (values: its local id, the owner, the count). A server id of
// NULL sorts last within its date, as the order puts it.
constexpr std::string_view kAfter =
        "with shown(date, server_id, id) as (select date, server_id, id from {table} where id = ?) "
        "select m.* from shown, {table} m where m.{owner} = ? and m.date <= shown.date and (m.date < shown.date or "
        "m.server_id < shown.server_id or (m.server_id is null and shown.server_id is not null) or "
        "(m.server_id is shown.server_id and m.id < shown.id))";
constexpr std::string_view kOrder = " order by m.date desc, m.server_id desc, m.id desc limit 0,?";

// The statement for one table: its name and its owner column in place of {table} and {owner}.
std::string statementFor(std::string_view sql, std::string_view table, std::string_view ownerColumn) {
    std::string statement(sql);
    for (const auto& [mark, name] : {std::pair{std::string_view("{table}"), table}, {"{owner}", ownerColumn}}) {
        for (size_t at = statement.find(mark); at != std::string::npos; at = statement.find(mark, at)) {
            statement.replace(at, mark.size(), name);
        }
    }
    return statement + std::string(kOrder);
}
}  // namespace

HVMessageHistory::HVMessageHistory(std::string_view table, std::string_view ownerColumn)
    : newest_(statementFor(kNewest, table, ownerColumn)), after_(statementFor(kAfter, table, ownerColumn)) {}

HVMessageHistory::Messages HVMessageHistory::readAll(SQLiteResultSet rows, Read read) {
    Messages messages;
    while (rows.next()) messages.push_back(read(rows));
    return messages;
}

}  // namespace quenta
