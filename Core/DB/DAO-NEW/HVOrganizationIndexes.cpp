#include "Core/DB/DAO-NEW/HVOrganizationIndexes.h"

#include <array>

#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"
#include "Core/DB/DAO-NEW/HVOrganizationNameGrams.h"

namespace quenta::HVOrganizationIndexes {

namespace {
constexpr std::array<std::string_view, 9> kStatements{
        // children of a node by kind, in code order, and their counts
        "CREATE INDEX IF NOT EXISTS organizationTree_parent_type_code_index ON organizationTree(parent_id, type, code)",
        // subtrees by code range (member counts of a branch read the kind from the index too),
        // selection, deletion, codes still missing
        "CREATE INDEX IF NOT EXISTS organizationTree_code_type_index ON organizationTree(code, type)",
        // the branches of one organisation; an organisation's rows
        "CREATE INDEX IF NOT EXISTS organizationTree_org_type_index ON organizationTree(org_id, type)",
        // the entries of one member
        "CREATE INDEX IF NOT EXISTS organizationTree_member_index ON organizationTree(member_id, level)",
        // the selected rows (counts and the chosen members of the contact chooser), kept small: only
        // selected rows enter it
        "CREATE INDEX IF NOT EXISTS organizationTree_selected_index ON organizationTree(member_id) WHERE selected = 1",
        // the selected member entries by code: the chooser counts those of a subtree, and of the
        // whole tree, through the selected rows alone
        "CREATE INDEX IF NOT EXISTS organizationTree_selected_code_index ON organizationTree(code) WHERE selected = 1 AND type = 1",
        // members of one organisation, and all members, in name order (search)
        "CREATE INDEX IF NOT EXISTS organizationMember_org_name_index ON organizationMember(org_id, name)",
        "CREATE INDEX IF NOT EXISTS organizationMember_name_index ON organizationMember(name, mobile)",
        // visible display rows in code order
        "CREATE INDEX IF NOT EXISTS orgDisplayTree_hidden_code_index ON orgDisplayTree(hidden, code)",
};
}  // namespace

std::span<const std::string_view> statements() { return kStatements; }

bool createIndexes(HVDatabaseQueue& queue) {
    // A download exports some 200,000 rows with their indexes in one transaction: pages kept in
    // memory instead of read back from the file while it runs.
    queue.updateDatabase([](SQLiteDatabase& db) { db.executeUpdate("PRAGMA cache_size = -8192"); });
    const bool rolledBack = queue.inTransaction([](SQLiteDatabase& db, bool& rollback) {
        for (std::string_view statement : HVOrganizationDisplayTable::createStatements()) {
            if (!db.executeUpdate(statement)) rollback = true;
        }
        for (std::string_view statement : kStatements) {
            if (!db.executeUpdate(statement)) rollback = true;
        }
        if (!HVOrganizationNameGrams::install(db)) rollback = true;
    });
    return !rolledBack;
}

}  // namespace quenta::HVOrganizationIndexes
