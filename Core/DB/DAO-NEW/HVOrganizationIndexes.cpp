#include "Core/DB/DAO-NEW/HVOrganizationIndexes.h"

#include <array>

#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"

namespace quenta::HVOrganizationIndexes {

namespace {
constexpr std::array<std::string_view, 8> kStatements{
        // children of a node by kind, in code order, and their counts
        "CREATE INDEX IF NOT EXISTS organizationTree_parent_type_code_index ON organizationTree(parent_id, type, code)",
        // subtrees by code range: member counts of a branch, selection, deletion, codes still missing
        "CREATE INDEX IF NOT EXISTS organizationTree_type_code_index ON organizationTree(type, code)",
        "CREATE INDEX IF NOT EXISTS organizationTree_code_index ON organizationTree(code)",
        // the branches of one organisation in code order; an organisation's rows
        "CREATE INDEX IF NOT EXISTS organizationTree_org_type_code_index ON organizationTree(org_id, type, code)",
        // the entries of one member
        "CREATE INDEX IF NOT EXISTS organizationTree_member_index ON organizationTree(member_id, level)",
        // members of one organisation, and all members, in name order (search)
        "CREATE INDEX IF NOT EXISTS organizationMember_org_name_index ON organizationMember(org_id, name)",
        "CREATE INDEX IF NOT EXISTS organizationMember_name_index ON organizationMember(name, mobile)",
        // visible display rows in code order
        "CREATE INDEX IF NOT EXISTS orgDisplayTree_hidden_code_index ON orgDisplayTree(hidden, code)",
};
}  // namespace

std::span<const std::string_view> statements() { return kStatements; }

bool createIndexes(HVDatabaseQueue& queue) {
    const bool rolledBack = queue.inTransaction([](SQLiteDatabase& db, bool& rollback) {
        for (std::string_view statement : HVOrganizationDisplayTable::createStatements()) {
            if (!db.executeUpdate(statement)) rollback = true;
        }
        for (std::string_view statement : kStatements) {
            if (!db.executeUpdate(statement)) rollback = true;
        }
    });
    return !rolledBack;
}

}  // namespace quenta::HVOrganizationIndexes
