/*
 * Forwards directory reads to the organisation database and adds two things of its own: shared
 * windows for rows asked for by index, and an in-memory overlay of kept members whose writes are
 * still queued. The windows are made on first use and last as long as the process. A keep enters
 * the overlay first and is then queued as a write; once the write has ended, its entry goes and
 * the file answers again. Both kept-member reads therefore consult the overlay before the file,
 * and that order must hold.
 */
#include "Core/Business/HVOrganizationBuzManager.h"

#include <map>
#include <mutex>
#include <optional>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/ScreenWrites.h"

namespace quenta {

namespace {
// A process-wide window, emptied by the process-state reset so that the next user's first read
// counts in that user's file and this one's is not opened again to empty it.
template <class Window>
std::shared_ptr<Window> emptiedOnReset(std::shared_ptr<Window> window) {
    // The callback holds a bare pointer, which stays good because the callers store the returned
    // window in a static. A window with a shorter life must not be passed here.
    ProcessState::addReset(window.get(), [raw = window.get()] { raw->reset(); });
    return window;
}
}  // namespace

HVOrganizationDatabase HVOrganizationBuzManager::database() {
    return HVDatabaseManager::getInstance()->getOrganizationDatabase();
}

const std::shared_ptr<HVOrganizationChildWindow>& HVOrganizationBuzManager::getBranchCache() {
    // Made on the first call, and once only even when threads race for it, so its reset is
    // registered a single time too.
    static const std::shared_ptr<HVOrganizationChildWindow> window = emptiedOnReset(BranchCache::create());
    return window;
}

const std::shared_ptr<HVOrganizationChildWindow>& HVOrganizationBuzManager::getMemberCache() {
    static const std::shared_ptr<HVOrganizationChildWindow> window = emptiedOnReset(MemberCache::create());
    return window;
}

const std::shared_ptr<HVOrganizationSearchWindow>& HVOrganizationBuzManager::getSearchCache() {
    static const std::shared_ptr<HVOrganizationSearchWindow> window = emptiedOnReset(HVOrganizationSearchWindow::create());
    return window;
}

void HVOrganizationBuzManager::resetCache() {
    // No lock spans the three calls: a read on another thread may find one window emptied and the
    // next not yet.
    getMemberCache()->reset();
    getBranchCache()->reset();
    getSearchCache()->reset();
}

std::shared_ptr<HVModelOrgAdmin> HVOrganizationBuzManager::getOrgAdminByLoginName(const std::string& loginName) {
    return database().getOrgAdminByLoginName(loginName);
}

std::shared_ptr<HVModelOrganizaion> HVOrganizationBuzManager::getOrganizaionByID(const Number& orgId) {
    return database().getOrganizaionByID(orgId);
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationBuzManager::getOrganizationStructByID(const Number& structId) {
    return database().getOrganizationStructByID(structId);
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationBuzManager::getOrganizationStructRowByID(const Number& structId) {
    return database().getOrganizationStructRowByID(structId);
}

std::shared_ptr<HVModelOrganizationMember> HVOrganizationBuzManager::getOrganizationMemberByID(const Number& memberId) {
    return database().getOrganizationMemberByID(memberId);
}

std::shared_ptr<HVModelOrganizationMember> HVOrganizationBuzManager::getOrganizationMemberByMobile(const std::string& mobile) {
    return database().getOrganizationMemberByMobile(mobile);
}

HVOrganizationDatabase::Structs HVOrganizationBuzManager::getOrganizationStructListByMemberID(const Number& memberId) {
    return database().getOrganizationStructListByMemberID(memberId);
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationBuzManager::getHomeBranch() { return database().getHomeBranch(); }

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationBuzManager::getHomeBranch(const Number& orgId) {
    return database().getHomeBranch(orgId);
}

// Shares the branch window's one current node with branchAtIndex. Asking for nodes 7, 9 and 7 in
// turn counts three times, while repeated calls for 7 count once. Null and values below 1 all mean
// the top level.
uint32_t HVOrganizationBuzManager::numberOfBranchsInNode(const Number& node) {
    return getBranchCache()->childCount(node);
}

uint32_t HVOrganizationBuzManager::numberOfMembersInNode(const Number& node) {
    return getMemberCache()->childCount(node);
}

// Null when the window has no row at that index.
std::shared_ptr<HVModelOrganizationStruct> HVOrganizationBuzManager::branchAtIndex(uint32_t index, const Number& node) {
    return getBranchCache()->childAt(index, node);
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationBuzManager::memberAtIndex(uint32_t index, const Number& node) {
    return getMemberCache()->childAt(index, node);
}

// Counted in the file on each call, whereas memberForSearchAtRow goes through the search window.
// Both need the same key, organisation and node for count and rows to match.
uint32_t HVOrganizationBuzManager::numberOfMembersForSearchKey(const std::string& key, const Number& orgId,
                                                               const Number& node) {
    return database().numberOfMembersForSearchKey(key, orgId, node);
}

std::shared_ptr<HVModelOrganizationMember> HVOrganizationBuzManager::memberForSearchAtRow(uint32_t row, const std::string& key,
                                                                                          const Number& orgId,
                                                                                          const Number& node) {
    return getSearchCache()->memberAt(row, key, orgId, node);
}

namespace {
// The keeps whose writes have not ended, by mobile: the last one made of each.
struct UnwrittenKeep {
    // The very object passed to keep, not a copy; the queued write holds it too.
    std::shared_ptr<HVModelOrganizationMember> member;
    bool kept = false;
    // Tells an ending write whether this entry is still its own or a later keep has replaced it.
    uint64_t change = 0;
};
struct UnwrittenKeeps {
    std::mutex mutex;
    uint64_t lastChange = 0;
    std::map<std::string, UnwrittenKeep> byMobile;
};
UnwrittenKeeps& unwrittenKeeps() {
    static auto* keeps = new UnwrittenKeeps;  // never destroyed: a write may end as the program does
    return *keeps;
}
std::optional<UnwrittenKeep> unwrittenKeep(const std::string& mobile) {
    auto& keeps = unwrittenKeeps();
    std::lock_guard lock(keeps.mutex);
    const auto found = keeps.byMobile.find(mobile);
    // Returned by value, so the caller can use it after the lock is released.
    return found == keeps.byMobile.end() ? std::nullopt : std::optional<UnwrittenKeep>(found->second);
}
}  // namespace

void HVOrganizationBuzManager::keep(const std::shared_ptr<HVModelOrganizationMember>& member, bool add,
                                    std::function<void()> refused) {
    if (!member) return;
    const std::string mobile = member->mobile().value_or("");
    auto& keeps = unwrittenKeeps();
    uint64_t change = 0;
    {
        std::lock_guard lock(keeps.mutex);
        change = ++keeps.lastChange;
        // Entered before the write is queued, so a write cannot end before its entry exists. It
        // replaces an earlier entry of the same mobile; a member without a mobile goes under the
        // empty string.
        keeps.byMobile[mobile] = {member, add, change};
    }
    ScreenWrites::queue([member, add, mobile, change, refused = std::move(refused)] {
        // Runs without the lock, so reads of the overlay do not wait for the file.
        const bool written = database().keep(member, add);
        auto& keeps = unwrittenKeeps();
        {
            std::lock_guard lock(keeps.mutex);
            const auto found = keeps.byMobile.find(mobile);
            // A successful write removes only its own entry. If a mobile is kept as change 5 and
            // let go as change 6, the end of write 5 leaves entry 6 in place, and isMemberKeeped
            // goes on answering false until write 6 ends.
            if (found != keeps.byMobile.end() && (found->second.change == change || !written)) keeps.byMobile.erase(found);
        }
        // Posted after the entry is gone, so a screen that reads again does not get the refused
        // state back.
        if (!written && refused) Dispatch::async_main(refused);
    });
}

bool HVOrganizationBuzManager::isMemberKeeped(const std::string& mobile) {
    // An entry with kept false is an answer as well: the file may still hold the member that was
    // let go.
    if (const auto unwritten = unwrittenKeep(mobile)) return unwritten->kept;
    return database().isMemberKeeped(mobile);
}

HVOrganizationDatabase::Members HVOrganizationBuzManager::getAllKeepedMembers() {
    // The keeps first: one whose write ends meanwhile is in the file read after.
    std::map<std::string, UnwrittenKeep> unwritten;
    {
        auto& keeps = unwrittenKeeps();
        std::lock_guard lock(keeps.mutex);
        unwritten = keeps.byMobile;
    }
    auto members = database().getAllKeepedMembers();
    // Drops every file row that has a pending entry, or a member kept again would be listed twice
    // and one let go would still show. With A and B in the file, A let go and C kept, the result
    // is B, C.
    std::erase_if(members, [&](const auto& member) { return unwritten.contains(member->mobile().value_or("")); });
    for (const auto& [mobile, keep] : unwritten) {
        if (keep.kept) members.push_back(keep.member);
    }
    return members;
}

std::shared_ptr<HVModelOrganizationStruct> HVOrganizationBuzManager::getParentStruct(const Number& memberId) {
    return database().getParentStruct(memberId);
}

Text HVOrganizationBuzManager::getParentPath(const Number& memberId) { return database().getParentPath(memberId); }

}  // namespace quenta
