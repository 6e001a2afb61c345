/*
 * Gives each downloaded tree row a code, level and path built from its chain of parents. Rows go
 * through write, which places a row at once when its parent is the root or an already placed
 * branch, and queues it otherwise. placeWaiting then climbs from each queued row through its
 * parents, recursing between Places::of and Places::below. Both stages share the branch and place
 * maps, so a place worked out once serves later children. placeWaiting has to run before the kept
 * live rows are copied into the same table, because a row found there is taken as having no stored
 * code.
 */
#include "Core/Business/HVOrganizationDownloadedTree.h"

#include <optional>
#include <unordered_set>

#include "Core/Business/HVOrganizaionManager.h"

namespace quenta {

namespace {
using Node = HVOrganizationDownloadedTree::Node;
using Place = HVOrganizationDownloadedTree::Place;

constexpr std::string_view kInsert =
        "insert into organizationTree_tmp(struct_id, parent_id, org_id, name, status, type, member_id, seq, create_time, "
        "modify_time, code, level, path) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Seq 5, type 0 and identity "12" give "n0005_12"; seq 0 gives "n_12", with no digits.
std::string part(int64_t seq, int64_t type, const std::string& identity) {
    return HVOrganizaionManager::getSeqString(static_cast<uint32_t>(seq), static_cast<uint32_t>(type)) + "_" + identity;
}

std::string identityOf(int64_t id, int64_t type, const std::string& name) { return type == 0 ? std::to_string(id) : name; }

// Under a parent with code "n0001_3", level 0 and path "Sales", the part "n0005_12" named "North"
// gets "n0001_3-n0005_12", level 1 and "Sales-North".
Place under(const Place& above, const std::string& nodePart, const std::string& name) {
    return Place{above.code + "-" + nodePart, above.level + 1, above.path + "-" + name};
}

Place atRoot(const std::string& nodePart, const std::string& name) { return Place{nodePart, 0, name}; }

// The places of the parents met while placing the waiting rows, each worked out once.
class Places {
public:
    Places(SQLiteDatabase& db, const std::string& replaced, const std::unordered_map<int64_t, Node>& branches,
           std::unordered_map<int64_t, Place>& places)
        : db_(db), replaced_(replaced), branches_(branches), places_(places) {}

    // The place of a node with this part and name under `parent`.
    Place below(int64_t parent, const std::string& nodePart, const std::string& name) {
        if (parent == 0) return atRoot(nodePart, name);
        const std::optional<Place> above = of(parent);
        // Same result as makeStructSequeueAndLevel: an empty code at level 0 stands in for the
        // parent that cannot be reached, so the child starts with "-" at level 1.
        if (!above) return Place{"-" + nodePart, 1, "-" + name};
        return under(*above, nodePart, name);
    }

    // The place of a node as a parent (a parent always counts as a branch); none for a node that
    // does not exist or is already on the way up.
    std::optional<Place> of(int64_t id) {
        if (const auto done = places_.find(id); done != places_.end()) return done->second;
        // Ends the recursion on a cycle. If A and B are each other's parent and A is asked first,
        // B gets "-" plus its part at level 1, and A follows below B at level 2.
        if (!climbing_.insert(id).second) return std::nullopt;
        std::optional<Place> place;
        if (const std::optional<Node> node = find(id)) {
            place = below(node->parent, part(node->seq, 0, std::to_string(id)), node->name);
            // Only live rows carry stored values. Their code and level are taken together, so new
            // children extend the code the live row keeps.
            if (!node->storedCode.empty()) {
                place->code = node->storedCode;
                place->level = node->storedLevel;
            }
            if (!node->storedPath.empty()) place->path = node->storedPath;
            places_.emplace(id, *place);
        }
        climbing_.erase(id);
        return place;
    }

private:
    std::optional<Node> find(int64_t id) {
        if (const auto branch = branches_.find(id); branch != branches_.end()) return branch->second;
        {
            // Reaches downloaded rows that are not branches, which write leaves out of the map.
            SQLiteResultSet rows = db_.executeQuery("select parent_id, seq, name from organizationTree_tmp where struct_id = ?", id);
            if (rows.next()) return Node{rows.longForColumn(0), rows.longForColumn(1), rows.stringForColumn(2), {}, 0, {}};
        }
        // The org_id test matches the one that decides which live rows are kept. The null check is
        // separate because NULL NOT IN a non-empty list is not true in SQL.
        SQLiteResultSet rows = db_.executeQuery(
                "select parent_id, seq, name, code, level, path from organizationTree where struct_id = ? and (org_id is "
                "null or org_id not in (select value from json_each(?)))",
                id, replaced_);
        if (!rows.next()) return std::nullopt;
        return Node{rows.longForColumn(0),  rows.longForColumn(1), rows.stringForColumn(2),
                    rows.stringForColumn(3), rows.longForColumn(4), rows.stringForColumn(5)};
    }

    SQLiteDatabase& db_;
    const std::string& replaced_;
    const std::unordered_map<int64_t, Node>& branches_;
    std::unordered_map<int64_t, Place>& places_;
    // Holds just the ids on the current climb.
    std::unordered_set<int64_t> climbing_;
};
}  // namespace

bool HVOrganizationDownloadedTree::write(SQLiteDatabase& db, const HVModelOrganizationStruct& node) {
    // Absent values become 0 or "" for the reckoning only; the insert binds the original
    // optionals. An absent parent therefore counts as the root.
    const Row row{node.structID.value_or(0), node.parentID.value_or(0), node.type.value_or(0), node.seq.value_or(0),
                  node.name.value_or("")};
    const std::string nodePart = part(row.seq, row.type, identityOf(row.id, row.type, row.name));
    std::optional<Place> place;
    if (row.parent == 0) {
        place = atRoot(nodePart, row.name);
    } else if (const auto above = places_.find(row.parent); above != places_.end()) {
        place = under(above->second, nodePart, row.name);
    }
    const bool branch = row.type == 0;
    if (!db.executeUpdate(kInsert, node.structID, node.parentID, node.orgID, node.name, node.status, node.type, node.orgMemberID,
                          node.seq, node.createTime, node.modifyTime, place ? Text(place->code) : Text(),
                          place ? Number(place->level) : Number(), place && branch ? Text(place->path) : Text())) {
        return false;
    }
    // Reached only after a successful insert, so a refused duplicate never changes the maps its
    // children are placed from.
    if (branch) {
        branches_.emplace(row.id, Node{row.parent, row.seq, row.name, {}, 0, {}});
        if (place) places_.emplace(row.id, *place);
    }
    if (!place) waiting_.push_back(row);
    return true;
}

bool HVOrganizationDownloadedTree::placeWaiting(SQLiteDatabase& db, const std::string& replaced) {
    Places places(db, replaced, branches_, places_);
    for (const Row& row : waiting_) {
        // A branch may be a parent, so it takes its place from the same reckoning as its children.
        const Place at = row.type == 0 ? places.of(row.id).value_or(Place{})
                                       : places.below(row.parent, part(row.seq, row.type, row.name), row.name);
        // Only branches get a path; other rows get just a code and level.
        if (!db.executeUpdate("update organizationTree_tmp set code = ?, level = ?, path = ? where struct_id = ?", at.code,
                              at.level, row.type == 0 ? Text(at.path) : Text(), row.id)) {
            return false;
        }
    }
    waiting_.clear();
    return true;
}

}  // namespace quenta
