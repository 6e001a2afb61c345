/*
 * Gives each downloaded row its code, level and path from those of its parent, then writes the row
 * complete in a single insert. The downloaded branches are loaded first; `of` and `below` then
 * call each other up the parent links to a top-level node, and places found on the way are kept
 * for later rows. Because downloaded rows are searched before the live tree, a parent may come
 * after its children in the download, and rows already copied do not change the result.
 */
#include "Core/Business/HVOrganizationTreeCopy.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "Core/Business/HVOrganizaionManager.h"

namespace quenta::HVOrganizationTreeCopy {

namespace {
// A node as a parent: its link, sequence and name, and what the live tree already holds for it.
struct Node {
    int64_t parent = 0;
    int64_t seq = 0;
    std::string name;
    // The stored fields are filled only for a node found in the live tree; a downloaded node
    // leaves them empty, so its place is reckoned.
    std::string storedCode;
    int64_t storedLevel = 0;
    std::string storedPath;
};

// What a node hands down to its children: under code "A", level 0, path "Head", a child with part
// "B" and name "Sales" gets "A-B", 1 and "Head-Sales".
struct Place {
    std::string code;
    int64_t level = 0;
    std::string path;
};

// The identity keeps siblings with the same sequence apart: a branch passes its struct id, another
// row its name.
std::string part(int64_t seq, int64_t type, const std::string& identity) {
    return HVOrganizaionManager::getSeqString(static_cast<uint32_t>(seq), static_cast<uint32_t>(type)) + "_" + identity;
}

// The places of the parents met while copying, each worked out once.
class Places {
public:
    // If two downloaded branches share a struct id, `emplace` keeps the one read first and both
    // rows later get its place.
    explicit Places(SQLiteDatabase& db) : db_(db) {
        SQLiteResultSet rows = db_.executeQuery("select struct_id, parent_id, seq, name from organizationTree_tmp where type = 0");
        while (rows.next()) {
            branches_.emplace(rows.longForColumn(0), Node{rows.longForColumn(1), rows.intForColumn(2), rows.stringForColumn(3), {}, 0, {}});
        }
    }

    // The place of a node with this part and name under `parent`.
    Place below(int64_t parent, const std::string& nodePart, const std::string& name) {
        if (parent == 0) return Place{nodePart, 0, name};
        const std::optional<Place> above = of(parent);
        // A parent without a place counts as a nameless one at level 0: part "B" and name "Sales"
        // give "-B", level 1 and "-Sales".
        if (!above) return Place{"-" + nodePart, 1, "-" + name};
        return Place{above->code + "-" + nodePart, above->level + 1, above->path + "-" + name};
    }

    // The place of a node as a parent (a parent always counts as a branch); none for a node that
    // does not exist or is already on the way up.
    std::optional<Place> of(int64_t id) {
        if (const auto done = places_.find(id); done != places_.end()) return done->second;
        // An id already in the set is its own ancestor, and stopping here ends the recursion. If A
        // and B are each other's parent and A is asked first, B gets "-B" at level 1 and A gets
        // "-B-A" at level 2.
        if (!climbing_.insert(id).second) return std::nullopt;
        std::optional<Place> place;
        if (const std::optional<Node> node = find(id)) {
            place = below(node->parent, part(node->seq, 0, std::to_string(id)), node->name);
            // A live parent keeps the code it already has, so new children line up with its
            // existing ones. Code and level are replaced together, the path separately.
            if (!node->storedCode.empty()) {
                place->code = node->storedCode;
                place->level = node->storedLevel;
            }
            if (!node->storedPath.empty()) place->path = node->storedPath;
            places_.emplace(id, *place);
        }
        // Must run for a missing node too, or the next child asking for this id would take it for
        // a loop.
        climbing_.erase(id);
        return place;
    }

private:
    std::optional<Node> find(int64_t id) {
        if (const auto branch = branches_.find(id); branch != branches_.end()) return branch->second;
        {
            // The inner braces end this result set before the live tree is queried.
            SQLiteResultSet rows = db_.executeQuery("select parent_id, seq, name from organizationTree_tmp where struct_id = ?", id);
            if (rows.next()) return Node{rows.longForColumn(0), rows.intForColumn(1), rows.stringForColumn(2), {}, 0, {}};
        }
        SQLiteResultSet rows =
                db_.executeQuery("select parent_id, seq, name, code, level, path from organizationTree where struct_id = ?", id);
        if (!rows.next()) return std::nullopt;
        return Node{rows.longForColumn(0), rows.intForColumn(1), rows.stringForColumn(2),
                    rows.stringForColumn(3),   rows.longForColumn(4), rows.stringForColumn(5)};
    }

    SQLiteDatabase& db_;
    std::unordered_map<int64_t, Node> branches_;
    std::unordered_map<int64_t, Place> places_;
    std::unordered_set<int64_t> climbing_;
};

// Keeps a NULL column NULL in the copy instead of turning it into 0.
Number numberAt(const SQLiteResultSet& rows, int column) {
    return rows.columnIsNull(column) ? Number() : Number(rows.longForColumn(column));
}

Text textAt(const SQLiteResultSet& rows, int column) {
    return rows.columnIsNull(column) ? Text() : Text(rows.stringForColumn(column));
}
}  // namespace

bool copyDownloadedTree(SQLiteDatabase& db) {
    Places places(db);
    SQLiteResultSet rows = db.executeQuery(
            "select struct_id, parent_id, org_id, name, status, type, member_id, seq, create_time, modify_time from "
            "organizationTree_tmp order by id");
    while (rows.next()) {
        const Number structId = numberAt(rows, 0);
        const int64_t parent = rows.longForColumn(1);
        const Text name = textAt(rows, 3);
        const int64_t type = rows.longForColumn(5);
        const int64_t seq = rows.intForColumn(7);
        // A branch may be a parent, so it takes its place from the same reckoning as its children.
        const std::string identity = type == 0 ? std::to_string(structId.value_or(0)) : name.value_or("");
        // A row that is not a branch, or has no struct id, is placed directly under its parent and
        // is not remembered.
        const Place at = type == 0 && structId ? places.of(*structId).value_or(Place{})
                                               : places.below(parent, part(seq, type, identity), name.value_or(""));
        // Only branches store a path; other rows get NULL.
        const Text path = type == 0 ? Text(at.path) : Text();
        if (!db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, status, type, member_id, seq, "
                              "create_time, modify_time, code, level, path) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              structId, numberAt(rows, 1), numberAt(rows, 2), name, numberAt(rows, 4), numberAt(rows, 5),
                              numberAt(rows, 6), numberAt(rows, 7), numberAt(rows, 8), numberAt(rows, 9), at.code, at.level,
                              path)) {
            // Rows inserted before the refused one stay until the caller rolls its transaction
            // back.
            return false;
        }
    }
    return true;
}

}  // namespace quenta::HVOrganizationTreeCopy
