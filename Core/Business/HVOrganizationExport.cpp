// The end of a download: the download tables in place of the live ones; codes, levels and paths.
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/DB/DAO-NEW/HVOrganizationNameGrams.h"
#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Core/DB/DAO-NEW/HVStoreWrite.h"
#include "Core/DB/DAO-NEW/HVTableReplacement.h"

namespace quenta {

namespace {
constexpr std::string_view kCopyOrganizations[] = {
        "delete from organization where org_id in ( SELECT distinct org_id from organization_tmp)",
        "INSERT INTO organization(org_id, user_id, login_name, name, contact, contact_mobile, email, homepage, "
        "photo_res_id, org_info_url, description, status, create_time, modify_time) SELECT org_id, user_id, "
        "login_name, name, contact, contact_mobile, email, homepage, photo_res_id, org_info_url,description, status, "
        "create_time, modify_time from organization_tmp",
};

// The live rows that stay (those of organisations not in the bound JSON array) join the downloaded ones.
constexpr std::string_view kKeepTree =
        "INSERT INTO organizationTree_tmp(struct_id, parent_id, org_id, name, code, status, type, member_id, seq, "
        "create_time, modify_time, level, selected, path) SELECT struct_id, parent_id, org_id, name, code, status, type, "
        "member_id, seq, create_time, modify_time, level, selected, path FROM organizationTree WHERE org_id IS NULL OR "
        "org_id NOT IN (SELECT value FROM json_each(?))";
constexpr std::string_view kKeepMembers =
        "INSERT INTO organizationMember_tmp(member_id, org_id, name, photo_res_id, company, position, mobile, telephone, "
        "email, fax, address, role_code, seq, status, create_time, modify_time, registered) SELECT member_id, org_id, "
        "name, photo_res_id, company, position, mobile, telephone, email, fax, address, role_code, seq, status, "
        "create_time, modify_time, registered FROM organizationMember WHERE org_id IS NULL OR org_id NOT IN (SELECT value "
        "FROM json_each(?))";
// What the live tree's delete trigger does for the rows that go.
constexpr std::string_view kForgetDisplayRows =
        "DELETE FROM orgDisplayTree WHERE EXISTS (SELECT 1 FROM organizationTree t WHERE t.struct_id = "
        "orgDisplayTree.struct_id AND t.org_id IN (SELECT value FROM json_each(?)))";

// Rows without code read at a time by the coding walk.
constexpr int64_t kCodingBatch = 2000;

bool flagged(const Number& flag) { return flag.value_or(0) != 0; }

// One node's part of a code: kind letter, sequence text, "_", identity.
std::string nodePart(int64_t seq, int64_t type, const std::string& identity) {
    return HVOrganizaionManager::getSeqString(static_cast<uint32_t>(seq), static_cast<uint32_t>(type)) + "_" + identity;
}
}  // namespace

std::string HVOrganizaionManager::getSeqString(uint32_t seq, uint32_t type) {
    std::string text = type != 0 ? "m" : "n";
    if (seq == 0) return text;
    if (seq < 1000) {
        const std::string digits = std::to_string(seq);
        return text + std::string(4 - digits.size(), '0') + digits;
    }
    return text + std::to_string(static_cast<int32_t>(seq));
}

void HVOrganizaionManager::exportTempDataToTable(const HVOrganizationRequest& request) {
    std::vector<HVModelOrgModifyStatus> statuses;
    std::optional<int64_t> serverTime;
    std::shared_ptr<HVOrganizationDownloadedTree> tree;
    {
        std::lock_guard lock(mutex_);
        const Download* download = running(request);
        if (!download) return;
        statuses = download->statuses;
        serverTime = download->serverTime;
        tree = download->tree;
    }
    // Organisations the user no longer belongs to go whole, their own row included: a directory
    // that listed an organisation without branches or members would be a wrong answer.
    std::unordered_set<int64_t> listed;
    for (const auto& status : statuses) {
        if (status.orgID) listed.insert(*status.orgID);
    }
    Ids dropped;
    for (const auto& org : getAllOrg()) {
        if (!org->orgID || !listed.contains(*org->orgID)) dropped.push_back(org->orgID.value_or(0));
    }

    Ids entities;
    Ids branches = dropped;
    Ids members = dropped;
    bool branchesChanged = false;
    for (const auto& status : statuses) {
        if (!status.orgID) continue;
        if (flagged(status.isEntityModified)) entities.push_back(*status.orgID);
        if (flagged(status.isStructModified)) branches.push_back(*status.orgID);
        if (flagged(status.isMemberModified)) members.push_back(*status.orgID);
        branchesChanged = branchesChanged || flagged(status.isStructModified);
    }

    // Every statement in turn until one fails: SQLite may already have undone the transaction after
    // a failed write (a full disk), and a later statement would then be written on its own.
    const bool exported = HVStoreWrite::unit(dbQueue_, [&](SQLiteDatabase& db) {
        // The organisations whose rows of a table go: those named and every one with downloaded
        // rows; none when the table stays as it is.
        auto replaced = [&](Ids ids, std::string_view downloaded) -> std::optional<Ids> {
            bool rows = false;
            SQLiteResultSet orgs = db.executeQuery("SELECT distinct org_id FROM " + std::string(downloaded));
            while (orgs.next()) {
                rows = true;
                if (!orgs.columnIsNull(0)) ids.push_back(orgs.longForColumn(0));
            }
            if (ids.empty() && !rows) return std::nullopt;
            return ids;
        };
        for (const Ids* removed : {&dropped, &entities}) {
            for (int64_t id : *removed) {
                if (!db.executeUpdate("delete from organization where org_id=?", id)) return false;
            }
        }
        for (std::string_view statement : kCopyOrganizations) {
            if (!db.executeUpdate(statement)) return false;
        }
        if (const auto treeOrgs = replaced(branches, HVOrganizationDownloadedTree::kTable)) {
            const std::string orgs = nlohmann::json(*treeOrgs).dump();
            if (!(tree->placeWaiting(db, orgs) && db.executeUpdate(kForgetDisplayRows, orgs) &&
                  db.executeUpdate(kKeepTree, orgs) &&
                  HVTableReplacement::replace(db, "organizationTree", HVOrganizationDownloadedTree::kTable))) {
                return false;
            }
        }
        const auto memberOrgs = replaced(members, "organizationMember_tmp");
        return !memberOrgs || (db.executeUpdate(kKeepMembers, nlohmann::json(*memberOrgs).dump()) &&
                               HVTableReplacement::replace(db, "organizationMember", "organizationMember_tmp") &&
                               HVOrganizationNameGrams::rebuildOrganizations(db, *memberOrgs));
    });
    if (serverTime && exported) {
        if (branchesChanged) {
            makeStructSequeueAndLevel();
            makeStructPath();
        }
        keepSyncTime(*serverTime);
        const auto rows = static_cast<int32_t>(numofStructInOrganizaion(std::nullopt));
        cache_->resetWithCapcity(rows);
        searchCache_->resetWithCapcity(rows);
    }
    finishDownload(request, exported);
}

void HVOrganizaionManager::makeStructSequeueAndLevel() {
    if (!dbQueue_) return;
    struct Row {
        int64_t rowid = 0;
        int64_t id = 0;
        int64_t parent = 0;
        int64_t type = 0;
        int64_t seq = 0;
        std::string name;
    };
    struct Coded {
        std::string code;
        int64_t level = 0;
    };
    dbQueue_->inTransaction([](SQLiteDatabase& db, bool&) {
        // Codes written by this walk of the rows a chain may meet again as parents: branches, and
        // rows a chain met as a parent. Entries, most of the tree, are read back from the table.
        std::unordered_map<int64_t, Coded> coded;
        auto write = [&](int64_t id, const std::string& code, int64_t level, bool parent) {
            db.executeUpdate("UPDATE organizationTree SET code = ?,level = ? WHERE struct_id = ?", code, level, id);
            if (parent) coded[id] = Coded{code, level};
        };
        // A stored parent: its code and level when it has a code, else its parent and seq.
        struct Parent {
            bool found = false;
            std::string code;
            int64_t level = 0;
            int64_t parent = 0;
            int64_t seq = 0;
        };
        auto readParent = [&](int64_t id) {
            Parent parent;
            if (const auto done = coded.find(id); done != coded.end()) {
                parent.found = true;
                parent.code = done->second.code;
                parent.level = done->second.level;
                return parent;
            }
            SQLiteResultSet rows = db.executeQuery("select code,parent_id,level,seq FROM organizationTree where struct_id = ?", id);
            if (rows.next()) {
                parent.found = true;
                parent.code = rows.stringForColumn(0);
                parent.parent = rows.longForColumn(1);
                parent.level = rows.longForColumn(2);
                parent.seq = rows.intForColumn(3);
            }
            return parent;
        };
        auto codeRow = [&](const Row& row) {
            const int64_t id = row.id;
            const std::string identity = row.type == 0 ? std::to_string(id) : row.name;
            std::vector<std::pair<int64_t, std::string>> chain;
            std::unordered_set<int64_t> seen{id};
            int64_t current = id;
            std::string currentPart = nodePart(row.seq, row.type, identity);
            int64_t parent = row.parent;
            std::optional<std::string> base;
            int64_t baseLevel = 0;
            while (parent != 0) {
                chain.push_back({current, currentPart});
                const Parent found = seen.contains(parent) ? Parent{} : readParent(parent);
                if (!found.found) {  // a missing parent, or one met again (a cycle)
                    current = chain.back().first;
                    currentPart.clear();
                    break;
                }
                if (!found.code.empty()) {
                    base = found.code;
                    baseLevel = found.level;
                    break;
                }
                seen.insert(parent);
                current = parent;
                currentPart = nodePart(found.seq, 0, std::to_string(parent));
                parent = found.parent;
            }
            auto isParent = [&](int64_t written) { return written != id || row.type == 0; };
            if (!base) {
                write(current, currentPart, 0, isParent(current));
                // A missing parent leaves an empty code here, which the chain then rewrites.
                base = currentPart;
            }
            for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
                *base += "-" + link->second;
                write(link->first, *base, ++baseLevel, isParent(link->first));
            }
        };
        // The rows without code, a batch at a time in table order: a batch is read whole before its
        // codes are written into the same table, and a row coded by an earlier chain no longer matches.
        std::vector<Row> uncoded;
        for (int64_t after = 0;; after = uncoded.back().rowid) {
            uncoded.clear();
            {
                SQLiteResultSet rows = db.executeQuery(
                        "select rowid,struct_id,parent_id,type,seq,name from organizationTree where rowid > ? and "
                        "(code is null or code = '') order by rowid limit ?",
                        after, kCodingBatch);
                while (rows.next()) {
                    uncoded.push_back(Row{rows.longForColumn(0), rows.longForColumn(1), rows.longForColumn(2),
                                          rows.longForColumn(3), rows.intForColumn(4), rows.stringForColumn(5)});
                }
            }
            if (uncoded.empty()) break;
            for (const Row& row : uncoded) {
                // Coded meanwhile as the parent of a row before it in this batch.
                if (!coded.contains(row.id)) codeRow(row);
            }
        }
    });
}

void HVOrganizaionManager::makeStructPath() {
    if (!dbQueue_) return;
    dbQueue_->inTransaction([](SQLiteDatabase& db, bool& rollback) {
        std::vector<int64_t> pathless;
        {
            SQLiteResultSet rows = db.executeQuery("select struct_id,path from organizationTree where type = 0");
            while (rows.next()) {
                if (rows.columnIsNull(1) || rows.stringForColumn(1).empty()) pathless.push_back(rows.longForColumn(0));
            }
        }
        std::unordered_set<int64_t> walking;  // a cycle of parents ends the path where it closes
        std::function<std::string(int64_t)> pathOf = [&](int64_t id) -> std::string {
            int64_t parent = 0;
            std::string name;
            {
                SQLiteResultSet rows = db.executeQuery("select parent_id, name, path from organizationTree where struct_id = ?", id);
                if (!rows.next()) return {};
                if (!rows.columnIsNull(2) && !rows.stringForColumn(2).empty()) return rows.stringForColumn(2);
                parent = rows.longForColumn(0);
                name = rows.stringForColumn(1);
            }
            std::string path = name;
            if (parent != 0 && walking.insert(id).second) {
                path = pathOf(parent) + "-" + name;
                walking.erase(id);
            }
            if (!db.executeUpdate("UPDATE organizationTree SET path = ?  WHERE struct_id = ? ", path, id)) rollback = true;
            return path;
        };
        for (int64_t id : pathless) pathOf(id);
    });
}

std::string HVOrganizaionManager::structCodeMaker(const HVModelOrganizationStruct& node) const {
    std::string prefix;
    std::unordered_set<int64_t> seen;
    if (node.structID) seen.insert(*node.structID);
    // The chain of parents up to the nearest coded one, each parent's part prepended.
    std::vector<std::string> parts;
    Number parentId = node.parentID;
    while (parentId && *parentId != 0) {
        if (!seen.insert(*parentId).second) return {};
        const auto parent = getOrganizationStructByID(parentId);
        if (!parent) break;
        if (parent->code && !parent->code->empty()) {
            prefix = *parent->code + "-";
            break;
        }
        parts.push_back(getSeqString(static_cast<uint32_t>(parent->seq.value_or(0)), static_cast<uint32_t>(parent->type.value_or(0))) +
                        "_" + (parent->type.value_or(0) != 0 ? parent->name.value_or("") : std::to_string(*parent->structID)));
        parentId = parent->parentID;
    }
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) prefix += *part + "-";
    const int64_t type = node.type.value_or(0);
    return prefix + nodePart(node.seq.value_or(0), type, type != 0 ? node.name.value_or("") : std::to_string(node.structID.value_or(0)));
}

}  // namespace quenta
