// The display tree of the directory screen, the selection of branches and members, the search.
#include <unordered_set>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/DB/DAO-NEW/HVOrganizationDisplayTable.h"
#include "Core/DB/DAO-NEW/HVOrganizationRows.h"

namespace quenta {

namespace {
using HVOrganizationDisplayTable::subtreeHigh;
using HVOrganizationDisplayTable::subtreeLow;

int64_t firstInteger(SQLiteResultSet rows) { return rows.next() ? rows.longForColumn(0) : 0; }
}  // namespace

void HVOrganizaionManager::reloadPersonalOrganization(const Number& orgId) {
    changeMarks([&](SQLiteDatabase& db) {
        for (std::string_view statement : HVOrganizationDisplayTable::createStatements()) db.executeUpdate(statement);
        db.executeUpdate("DELETE FROM orgDisplayTree");
        if (orgId) {
            db.executeUpdate("INSERT INTO orgDisplayTree (struct_id, parent_id, org_id, code) SELECT struct_id, "
                             "parent_id, org_id, code from organizationTree where parent_id = ? and org_id = ?",
                             0, orgId);
        } else {
            db.executeUpdate("INSERT INTO orgDisplayTree (struct_id, parent_id, org_id, code) SELECT struct_id, "
                             "parent_id, org_id, code from organizationTree where parent_id= ?",
                             0);
        }
        return true;
    });
    resetDisplayCache();
    if (orgId && numberOfRowForDisplay() > 0) unfoldTheStructAtRow(0);
}

uint32_t HVOrganizaionManager::numberOfRowForDisplay() const { return static_cast<uint32_t>(cache_->getTotalSize()); }

uint32_t HVOrganizaionManager::numberOfRowForDisplayInner() const {
    int64_t count = 0;
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            count = firstInteger(db.executeQuery(HVOrganizationDisplayTable::kVisibleRowsCount));
        });
    }
    return static_cast<uint32_t>(count);
}

void HVOrganizaionManager::resetDisplayCache() const { cache_->reset(static_cast<int32_t>(numberOfRowForDisplayInner())); }

std::optional<int64_t> HVOrganizaionManager::displayIdAtRow(uint32_t row) const {
    return cache_->objectAtRow(static_cast<int32_t>(row));
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizaionManager::structForDisplayAtRow(uint32_t row) const {
    const auto id = displayIdAtRow(row);
    return id ? getOrganizationStructByID(*id) : nullptr;
}

uint32_t HVOrganizaionManager::unfoldTheStructAtRow(uint32_t row) {
    const auto node = structForDisplayAtRow(row);
    if (!node) return 0;
    int64_t children = 0;
    changeMarks([&](SQLiteDatabase& db) {
        bool childInit = false;
        {
            SQLiteResultSet rows = db.executeQuery("SELECT child_init FROM orgDisplayTree WHERE struct_id = ?", node->structID);
            childInit = rows.next() && rows.boolForColumn(0);
        }
        children = firstInteger(db.executeQuery("SELECT count(*) FROM organizationTree where parent_id = ?", node->structID));
        bool ok = true;
        if (childInit) {
            ok = db.executeUpdate("UPDATE orgDisplayTree SET hidden = 0 WHERE parent_id= ?", node->structID);
        } else {
            ok = db.executeUpdate("REPLACE INTO orgDisplayTree (struct_id, parent_id, org_id, code) SELECT struct_id, "
                                  "parent_id, org_id, code from organizationTree WHERE parent_id= ? and type != 1",
                                  node->structID) &&
                 db.executeUpdate("REPLACE INTO orgDisplayTree (struct_id, parent_id, org_id, code) SELECT a.struct_id, "
                                  "a.parent_id, a.org_id, a.code from organizationTree a INNER JOIN organizationMember b "
                                  "ON a.member_id = b.member_id WHERE a.parent_id= ? and a.type == 1 and b.mobile is not "
                                  "null and b.mobile !='' ",
                                  node->structID) &&
                 db.executeUpdate("UPDATE organizationTree SET level = ? WHERE parent_id= ?", node->level.value_or(0) + 1,
                                  node->structID);
        }
        return ok && db.executeUpdate("UPDATE orgDisplayTree SET unfold = 1, child_init = 1 WHERE struct_id = ? ",
                                      node->structID);
    });
    resetDisplayCache();
    return static_cast<uint32_t>(children);
}

uint32_t HVOrganizaionManager::foldTheStructAtRow(uint32_t row) {
    const auto node = structForDisplayAtRow(row);
    if (!node) return 0;
    const std::string code = node->code.value_or("");
    int64_t below = 0;
    changeMarks([&](SQLiteDatabase& db) {
        below = firstInteger(db.executeQuery("SELECT count(*) FROM orgDisplayTree WHERE code >= ? AND code < ?",
                                              subtreeLow(code), subtreeHigh(code)));
        db.executeUpdate("UPDATE orgDisplayTree SET unfold = 0, hidden = 1 WHERE code >= ? AND code < ?", subtreeLow(code),
                         subtreeHigh(code));
        return db.executeUpdate("UPDATE orgDisplayTree SET unfold = 0 WHERE struct_id = ? ", node->structID);
    });
    resetDisplayCache();
    return static_cast<uint32_t>(below);
}

void HVOrganizaionManager::selectTheStruct(const HVModelOrganizationStruct& node) {
    changeMarks([&](SQLiteDatabase& db) {
        if (node.type == HVOrganizationDatabase::kBranch) {
            const std::string code = node.code.value_or("");
            db.executeUpdate("UPDATE organizationTree SET selected = 1 WHERE code >= ? AND code < ?", subtreeLow(code),
                             subtreeHigh(code));
        }
        db.executeUpdate("UPDATE organizationTree SET selected = 1 WHERE struct_id = ? ", node.structID);
        return true;
    });
}

void HVOrganizaionManager::deselectAncestors(SQLiteDatabase& db, Number parentId) {
    std::unordered_set<int64_t> passed;
    while (parentId && *parentId != 0 && passed.insert(*parentId).second) {
        db.executeUpdate("UPDATE organizationTree SET selected = 0 WHERE struct_id = ?", parentId);
        SQLiteResultSet rows = db.executeQuery("SELECT parent_id FROM orgDisplayTree WHERE struct_id = ? ", parentId);
        parentId = rows.next() ? Number(rows.longForColumn(0)) : Number();
    }
}

void HVOrganizaionManager::deselectTheStruct(const HVModelOrganizationStruct& node) {
    changeMarks([&](SQLiteDatabase& db) {
        if (node.type == HVOrganizationDatabase::kBranch) {
            const std::string code = node.code.value_or("");
            db.executeUpdate("UPDATE organizationTree SET selected = 0 WHERE code >= ? AND code < ?", subtreeLow(code),
                             subtreeHigh(code));
        }
        db.executeUpdate("UPDATE organizationTree SET selected = 0 WHERE struct_id = ? ", node.structID);
        deselectAncestors(db, node.parentID);
        return true;
    });
}

void HVOrganizaionManager::selectTheMember(const HVModelOrganizationMember& member) {
    changeMarks([&](SQLiteDatabase& db) {
        db.executeUpdate("UPDATE organizationTree SET selected = 1 WHERE member_id = ? ", member.memberID());
        return true;
    });
}

void HVOrganizaionManager::deselectTheMember(const HVModelOrganizationMember& member) {
    changeMarks([&](SQLiteDatabase& db) {
        db.executeUpdate("UPDATE organizationTree SET selected = 0 WHERE member_id = ? ", member.memberID());
        std::vector<Number> parents;
        {
            SQLiteResultSet rows = db.executeQuery("select parent_id from organizationTree where member_id = ?", member.memberID());
            while (rows.next()) parents.push_back(rows.longForColumn(0));
        }
        for (const Number& parent : parents) deselectAncestors(db, parent);
        return true;
    });
}

bool HVOrganizaionManager::memberIsSelected(const HVModelOrganizationMember& member) const {
    bool selected = false;
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows = db.executeQuery("SELECT selected FROM organizationTree WHERE member_id = ? ", member.memberID());
            while (!selected && rows.next()) selected = rows.boolForColumn(0);
        });
    }
    return selected;
}

uint32_t HVOrganizaionManager::numOfSelectMembers() const {
    int64_t count = 0;
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            count = firstInteger(db.executeQuery("SELECT count(*) FROM organizationTree WHERE selected = 1 and type = 1"));
        });
    }
    return static_cast<uint32_t>(count);
}

uint32_t HVOrganizaionManager::numOfDistinctSelectMembers() const {
    int64_t count = 0;
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            count = firstInteger(db.executeQuery("SELECT count(DISTINCT a.member_id) FROM organizationMember a INNER JOIN "
                                                 "organizationTree b ON a.member_id = b.member_id where b.selected = 1"));
        });
    }
    return static_cast<uint32_t>(count);
}

std::vector<std::shared_ptr<HVModelOrganizationMember>> HVOrganizaionManager::getAllSelectMembers() const {
    std::vector<std::shared_ptr<HVModelOrganizationMember>> members;
    if (dbQueue_) {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows = db.executeQuery("SELECT DISTINCT a.* FROM organizationMember a INNER JOIN "
                                                   "organizationTree b ON a.member_id = b.member_id where b.selected = 1 "
                                                   "LIMIT 1001");
            while (rows.next()) members.push_back(HVOrganizationRows::readMember(rows));
        });
    }
    return members;
}

void HVOrganizaionManager::startSearchWithKey(const std::optional<std::string>& key, const Number& orgId) {
    if (!key) {
        searchCache_->reset(0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        search_ = Search{*key, orgId};
    }
    searchCache_->reset(static_cast<int32_t>(numberOfRowForSearchInner()));
}

uint32_t HVOrganizaionManager::numberOfRowForSearch() const { return static_cast<uint32_t>(searchCache_->getTotalSize()); }

uint32_t HVOrganizaionManager::numberOfRowForSearchInner() const {
    Search search;
    {
        std::lock_guard lock(mutex_);
        search = search_;
    }
    if (!search.key || !dbQueue_) return 0;
    return database().numberOfMembersForSearchKey(*search.key, search.orgId, std::nullopt);
}

std::shared_ptr<HVModelOrganizationMember> HVOrganizaionManager::memberForSearchAtRow(uint32_t row) const {
    const auto id = searchCache_->objectAtRow(static_cast<int32_t>(row));
    return id ? getOrganizationMemberByID(*id) : nullptr;
}

std::vector<int64_t> HVOrganizaionManager::cursorCache(CursorCache<int64_t>& cache, int32_t first, int32_t size) {
    std::vector<int64_t> ids;
    if (!dbQueue_) return ids;
    if (&cache == searchCache_.get()) {
        Search search;
        {
            std::lock_guard lock(mutex_);
            search = search_;
        }
        if (!search.key) return ids;
        const auto previousHit = first > 0 ? cache.cachedRow(first - 1) : std::nullopt;
        for (const auto& member : database().membersForSearch(static_cast<uint32_t>(first), static_cast<uint32_t>(size),
                                                              *search.key, search.orgId, std::nullopt, previousHit)) {
            ids.push_back(member->memberID().value_or(0));
        }
    } else {
        dbQueue_->queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows = db.executeQuery(HVOrganizationDisplayTable::kVisibleRowsPage, size, first);
            while (rows.next()) ids.push_back(rows.longForColumn(0));
        });
    }
    return ids;
}

}  // namespace quenta
