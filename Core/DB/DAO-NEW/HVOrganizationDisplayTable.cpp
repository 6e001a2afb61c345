/*
 * Holds the SQL that sets up orgDisplayTree beside organizationTree and hands it out as a fixed
 * list for a caller to run in order.
 */
#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"

#include <array>

namespace quenta::HVOrganizationDisplayTable {

namespace {
// The order matters: the index needs the table before it, and the triggers need organizationTree
// to exist already. They fire on updates of parent_id or code and on deletes, not on inserts, so a
// new node gets no display row from them.
constexpr std::array<std::string_view, 5> kCreate{
        "CREATE TABLE IF NOT EXISTS orgDisplayTree (id integer PRIMARY KEY AUTOINCREMENT,struct_id integer "
        "UNIQUE,parent_id integer, code text, org_id integer,hidden integer DEFAULT 0, unfold integer DEFAULT "
        "0,child_init integer DEFAULT 0)",
        "CREATE INDEX IF NOT EXISTS orgDisplayTree_index ON orgDisplayTree('struct_id' ASC, 'parent_id' ASC, 'code' "
        "ASC)",
        "CREATE TRIGGER IF NOT EXISTS orgDisplayTree_trigger_update_parent_id AFTER UPDATE OF parent_id ON "
        "organizationTree BEGIN UPDATE orgDisplayTree SET parent_id = new.parent_id where struct_id = new.struct_id; "
        "END",
        "CREATE TRIGGER IF NOT EXISTS orgDisplayTree_trigger_update_code AFTER UPDATE OF code ON organizationTree "
        "BEGIN UPDATE orgDisplayTree SET code = new.code where struct_id = new.struct_id; END",
        "CREATE TRIGGER IF NOT EXISTS orgDisplayTree_trigger_delete AFTER DELETE ON organizationTree BEGIN DELETE "
        "FROM orgDisplayTree where struct_id = old.struct_id; END",
};
}  // namespace

std::span<const std::string_view> createStatements() { return kCreate; }

}  // namespace quenta::HVOrganizationDisplayTable
