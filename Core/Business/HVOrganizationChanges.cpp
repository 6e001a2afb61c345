// An administrator's changes answered by the service, applied to the file at once.
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"
#include "Core/DB/DAO-NEW/HVOrganizationRows.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"

namespace quenta {

namespace {
using HVOrganizationDisplayTable::subtreeHigh;
using HVOrganizationDisplayTable::subtreeLow;

constexpr std::string_view kDeleteMemberDisplayRows =
        "DELETE FROM orgDisplayTree WHERE struct_id IN (SELECT a.struct_id FROM orgDisplayTree a, organizationTree b "
        "WHERE b.member_id = ? AND a.struct_id = b.struct_id)";
}  // namespace

// Takes the new count from the file, so it must run after the change has ended; both of the
// manager's own caches get the same capacity.
void HVOrganizaionManager::resetCachesAfterChange() const {
    const auto rows = static_cast<int32_t>(numofStructInOrganizaion(std::nullopt));
    cache_->resetWithCapcity(rows);
    searchCache_->resetWithCapcity(rows);
    HVOrganizationBuzManager::resetCache();
}

// The shared windows hold a count and rows for their current node, so they must be emptied along
// with the manager's display cache or they would go on serving the old tree.
void HVOrganizaionManager::resetTreeCaches() const {
    resetDisplayCache();
    HVOrganizationBuzManager::resetCache();
}

// Clears only the organization row beforehand; struct and member rows are simply inserted. Null
// elements in either list are skipped without failing the change.
void HVOrganizaionManager::insertOrg(const std::shared_ptr<HVModelOrganizaion>& org, const Structs& structs,
                                     const Members& members) {
    if (!org) return;
    const bool ok = change([&](SQLiteDatabase& db) {
        db.executeUpdate("delete from organization where org_id=?", org->orgID);
        bool good = HVOrganizationRows::writeOrganization(db, HVOrganizationRows::kInsertOrganization, *org);
        for (const auto& node : structs) {
            // The write stands left of && so that it runs even after an earlier row has failed.
            // One failure still makes the whole result false.
            if (node) good = HVOrganizationRows::writeStruct(db, HVOrganizationRows::kInsertStruct, *node) && good;
        }
        // Has to wait until all the struct rows are in; the members follow it.
        makeStructSequeueAndLevel();
        for (const auto& member : members) {
            if (member) good = HVOrganizationRows::writeMember(db, HVOrganizationRows::kInsertMember, *member) && good;
        }
        return good;
    });
    if (ok) resetCachesAfterChange();
}

// Updates five columns of an existing row and never inserts, so an organisation absent from the
// file stays absent.
void HVOrganizaionManager::modifyOrgEntity(const std::shared_ptr<HVModelOrganizaion>& org) {
    if (!org) return;
    change([&](SQLiteDatabase& db) {
        db.executeUpdate("update organization set name=?,contact=?,contact_mobile=?,email=?,homepage=? where org_id=?",
                         org->name, org->contact, org->contactWay, org->email, org->homepage, org->orgID);
        return true;
    });
}

void HVOrganizaionManager::updateOrgEntris(const std::vector<std::shared_ptr<HVModelOrgAdmin>>& admins) {
    change([&](SQLiteDatabase& db) {
        for (const auto& admin : admins) {
            if (!admin) continue;
            // Delete and insert leave one row per login name; if a name occurs twice in the list,
            // the later element wins.
            db.executeUpdate("delete from organizationAdmin where login_name=?", admin->loginName);
            db.executeUpdate("insert into organizationAdmin (login_name, name, photo_res_id) values (?, ?, ?)",
                             admin->loginName, admin->name, admin->photoResId);
            // Without an attached organisation the stored one is left as it is.
            if (admin->orgEntity) {
                db.executeUpdate("delete from organization where org_id=?", admin->orgEntity->orgID);
                HVOrganizationRows::writeOrganization(db, HVOrganizationRows::kInsertOrganization, *admin->orgEntity);
            }
        }
        return true;
    });
    // Posted once for the whole list and after the change, so that observers read the new rows.
    if (!admins.empty()) HVNotificationCenter::postNotificationName(kAdminUpdate, currentDisplayView());
}

// Works inside a change its caller has opened and resets no cache; the caller does that once at
// the end. A node whose parent is not in the file is refused, so parents must be written before
// their children.
bool HVOrganizaionManager::createOrgStructIn(SQLiteDatabase& db, const HVModelOrganizationStruct& node) {
    const auto parent = getOrganizationStructByID(node.parentID);
    if (!parent) return false;
    const std::string code = structCodeMaker(node);
    // Code, level and selected come from this side and not from the node: under a parent of level
    // 2 with selected 1, the row gets level 3 and selected 1. A parent without a level counts as
    // 0.
    if (!db.executeUpdate("REPLACE into organizationTree(struct_id, parent_id, org_id, name, code, status, type, "
                          "member_id, seq, create_time, modify_time ,level, selected) values (?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?)",
                          node.structID, node.parentID, node.orgID, node.name, code, node.status, node.type,
                          node.orgMemberID, node.seq, node.createTime, node.modifyTime, parent->level.value_or(0) + 1,
                          parent->selected.value_or(0))) {
        return false;
    }
    bool childInit = false;
    {
        // The braces end the result set before the REPLACE below runs. A parent with no display
        // row counts as not initialised.
        SQLiteResultSet rows = db.executeQuery("SELECT child_init FROM orgDisplayTree WHERE struct_id = ?", parent->structID);
        childInit = rows.next() && rows.boolForColumn(0);
    }
    if (!childInit) return true;  // copied when the parent is first unfolded
    // The new row shows at once only under an unfolded parent: unfold 1 gives hidden 0, while
    // unfold 0 or null gives hidden 1.
    const int64_t hidden = parent->unfold.value_or(0) != 0 ? 0 : 1;
    return db.executeUpdate("REPLACE into orgDisplayTree(struct_id, parent_id, code, org_id, hidden) values (?,?,?,?,?)",
                            node.structID, node.parentID, code, node.orgID, hidden);
}

bool HVOrganizaionManager::createOrgStructResponse(const std::shared_ptr<HVModelOrganizationStruct>& node) {
    if (!node) return false;
    const bool ok = change([&](SQLiteDatabase& db) { return createOrgStructIn(db, *node); });
    // Runs only once the change has succeeded, so the next read counts the new rows; after a
    // failure the caches still match the file.
    if (ok) resetTreeCaches();
    return ok;
}

// Applies nothing from the node passed in but asks for the newest organisation instead. The true
// it returns says nothing about what arrives.
bool HVOrganizaionManager::modifyOrgStructResponse(const std::shared_ptr<HVModelOrganizationStruct>&) {
    getNewestOrgFromServer();
    return true;
}

// Removes branches but keeps their people: member entries found anywhere below a deleted branch
// move up to the organisation's root.
bool HVOrganizaionManager::deleteOrgStructsResponse(const Ids& structIds) {
    const bool ok = change([&](SQLiteDatabase& db) {
        for (int64_t id : structIds) {
            const auto node = getOrganizationStructByID(id);
            // An id that is already gone does not fail the batch, as when a sub-branch is listed
            // after the parent that took it along.
            if (!node) continue;
            int64_t rootId = 0;
            std::string rootCode;
            {
                // The root is the row with parent_id 0. Its id and code are copied out so that the
                // result set is closed before the updates.
                SQLiteResultSet root = db.executeQuery("SELECT struct_id,code FROM organizationTree WHERE org_id = ? and parent_id = 0",
                                                       node->orgID);
                if (!root.next()) continue;
                rootId = root.longForColumn(0);
                rootCode = root.stringForColumn(1);
            }
            // The branch and its subtree, exactly: never a sibling whose code merely begins with it.
            const std::string code = node->code.value_or("");
            // The order matters: once the branches are deleted, the same code range holds only the
            // entries to be moved. Under a root with code R, an entry named Li becomes R-m_Li at
            // level 1. The last statement then gives all member entries directly under the root a
            // display row, not just the moved ones.
            const bool good =
                    db.executeUpdate("DELETE FROM organizationTree WHERE (code = ? OR (code >= ? AND code < ?)) and type = ?",
                                     code, subtreeLow(code), subtreeHigh(code), HVOrganizationDatabase::kBranch) &&
                    db.executeUpdate("UPDATE organizationTree SET parent_id = ?, seq = 0, level = 1, code = ?||'-m_'||name "
                                     "WHERE code >= ? AND code < ?",
                                     rootId, rootCode, subtreeLow(code), subtreeHigh(code)) &&
                    db.executeUpdate("REPLACE INTO orgDisplayTree (struct_id, parent_id, org_id, code) SELECT struct_id, "
                                     "parent_id, org_id, code from organizationTree WHERE parent_id= ? and type = ?",
                                     rootId, HVOrganizationDatabase::kMemberEntry);
            if (!good) return false;
        }
        return true;
    });
    if (ok) resetTreeCaches();
    return ok;
}

// The entries are the member's complete list of places, not additions. A member in branches 4 and
// 7 who comes with an entry for 7 alone is left in 7, and an empty list leaves no entry in the
// tree.
bool HVOrganizaionManager::createOrModifyOrgMemberResponse(const std::shared_ptr<HVModelOrganizationMember>& member,
                                                           const Structs& entries) {
    if (!member) return false;
    const bool ok = change([&](SQLiteDatabase& db) {
        if (!HVOrganizationRows::writeMember(db, HVOrganizationRows::kReplaceMember, *member) ||
            !db.executeUpdate("DELETE FROM organizationTree WHERE member_id = ?", member->memberID()) ||
            !db.executeUpdate(kDeleteMemberDisplayRows, member->memberID())) {
            return false;
        }
        for (const auto& entry : entries) {
            // Unlike in insertOrg, a null entry fails the whole change, as does one whose parent
            // is missing.
            if (!entry || !createOrgStructIn(db, *entry)) return false;
        }
        return true;
    });
    if (ok) resetTreeCaches();
    return ok;
}

// Deleting the user's own last membership of an organisation removes that whole organisation from
// the file; any other deletion removes just the member.
bool HVOrganizaionManager::deleteOrgMembersResponse(const Ids& memberIds) {
    const std::string mine = HVSettings::getInstance()->loginMobileNumber();
    const bool ok = change([&](SQLiteDatabase& db) {
        for (int64_t id : memberIds) {
            const auto member = getOrganizationMemberByID(id);
            bool leaves = false;
            if (member && member->mobile() == mine) {
                // Counted before this member is deleted, so 1 means no other membership remains.
                // If the user is members 11 and 12 of one organisation and both are listed, 11
                // counts 2 and goes alone, then 12 counts 1 and takes the organisation with it.
                SQLiteResultSet rows = db.executeQuery("SELECT count(*) FROM organizationMember WHERE mobile = ? AND org_id = ?",
                                                       mine, member->orgID());
                leaves = !rows.next() || rows.longForColumn(0) < 2;
            }
            // An id without a member row takes the second path, which still clears the tree
            // entries bearing that id.
            const bool good =
                    leaves ? db.executeUpdate("DELETE FROM organization WHERE org_id =?", member->orgID()) &&
                                     db.executeUpdate("DELETE FROM organizationMember WHERE org_id =?", member->orgID()) &&
                                     db.executeUpdate("DELETE FROM organizationTree WHERE org_id = ?", member->orgID()) &&
                                     db.executeUpdate("DELETE FROM orgDisplayTree WHERE org_id = ?", member->orgID())
                           : db.executeUpdate("DELETE FROM organizationMember WHERE member_id =?", id) &&
                                     db.executeUpdate("DELETE FROM organizationTree WHERE member_id = ?", id) &&
                                     db.executeUpdate(kDeleteMemberDisplayRows, id);
            if (!good) return false;
        }
        return true;
    });
    if (ok) resetTreeCaches();
    return ok;
}

// Matches by mobile, so every member row with that number gets the photo, in whichever
// organisation it is.
void HVOrganizaionManager::updateMemberPhotoResId(const std::string& mobile, const std::string& photoRes) {
    const bool ok = change([&](SQLiteDatabase& db) {
        return db.executeUpdate("update organizationMember set photo_res_id =? WHERE mobile =?", photoRes, mobile);
    });
    if (!ok) return;
    resetTreeCaches();
    searchCache_->reset(static_cast<int32_t>(numberOfRowForSearchInner()));
    // Comes last, so that whoever reloads on it finds the caches already reset.
    HVNotificationCenter::postNotificationName(HVOrganizationRequest::kReload);
}

}  // namespace quenta
