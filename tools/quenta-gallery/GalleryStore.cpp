/*
 * Fills the gallery's private data folder with a signed-in user and, on request, a small
 * organisation directory. Both functions do their work in the initialiser of a static local, so
 * any state may call them and only the first call has an effect. The directory builds on the
 * store, because its rows go into that user's database.
 */
#include "tools/quenta-gallery/GalleryStore.h"

#include <unistd.h>

#include <filesystem>
#include <new>
#include <string>

#include "Core/Business/HVAdInfoDataManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DataLocations.h"
#include "tests/support/SignedInStore.h"

namespace quenta {
namespace {

// The gallery run's own data folder, removed when the run ends.
struct GalleryHome {
    // The process id keeps runs at the same time apart: process 4242 uses "quenta-gallery-4242".
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quenta-gallery-" + std::to_string(getpid()));
    ~GalleryHome() {
        // With an error code the removal reports failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

void prepareGalleryStore() {
    static const GalleryHome home;
    static const bool prepared = [] {
        // Has to precede the store and every manager below, which would otherwise open their files
        // under the user's own home.
        DataLocations::setHome(home.path);
        // Never destroyed: the states use it until the program ends. Made in static storage, not on
        // the heap, so the leak checker of sanitizer builds does not count it as lost.
        alignas(test::SignedInStore) static unsigned char storeSpace[sizeof(test::SignedInStore)];
        // Placement new builds the store in the static buffer, and no destructor is ever
        // registered for it.
        new (storeSpace) test::SignedInStore;
        HVSettings::getInstance()->setNeedUpdate(true);
        HVModelMySelfCard card;
        card.alias = "王小明";
        card.sign = "用心沟通，高效协作";
        HVMyselfCardDataManager().saveMySelfCard(card);
        auto ad = [](int64_t id, const char* title, const char* content, int64_t created) {
            auto made = std::make_shared<HVModelAdInfo>();
            made->adID = id;
            made->title = title;
            made->content = content;
            made->createTime = created;
            return made;
        };
        // Fixed creation times instead of the current time keep the pictures alike from run to
        // run; the first advertisement is the newer one.
        HVAdInfoDataManager().resetAllAds({ad(1, "春季新品发布", "新一代办公套件，限时体验", 1772366400000),
                                           ad(2, "年度客户回馈", "积分兑换好礼，先到先得", 1733054400000)});
        return true;
    }();
    (void)prepared;
}

void prepareGalleryDirectory() {
    prepareGalleryStore();
    static const bool prepared = [] {
        // The signed-in number goes into the row of 王小明 below, which ties that directory member to
        // the gallery's user.
        const std::string self = HVSettings::getInstance()->loginMobileNumber();
        HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
            db.executeUpdate("insert into organization(org_id, name) values (7, '企业')");
            // Branches are tree rows of type 0; a parent of 0 marks the root.
            const auto branch = [&](int64_t id, int64_t parent, const char* name, int64_t seq) {
                db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, seq) values (?, ?, 7, ?, 0, ?)",
                                 id, parent, name, seq);
            };
            // A member needs two rows: one of type 1 in the tree, for the place under a branch,
            // and one in organizationMember for the details. The id serves as struct_id, member_id
            // and seq, so member ids must not collide with the branch ids 1 to 5.
            const auto member = [&](int64_t id, int64_t parent, const std::string& name, const std::string& mobile,
                                    const char* position, int64_t registered) {
                db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, member_id, seq) "
                                 "values (?, ?, 7, ?, 1, ?, ?)",
                                 id, parent, name, id, id);
                db.executeUpdate("insert into organizationMember(member_id, org_id, name, mobile, position, registered) "
                                 "values (?, 7, ?, ?, ?, ?)",
                                 id, name, mobile, position, registered);
            };
            branch(1, 0, "企业", 0);
            branch(2, 1, "销售部", 1);
            branch(3, 2, "华东区", 1);
            branch(4, 2, "华南区", 2);
            branch(5, 1, "总经办", 2);
            member(100, 3, "王小明", self, "客户经理", 1);
            const char* names[] = {"李娜", "张伟", "刘洋", "陈静", "杨帆", "赵磊", "黄敏"};
            for (int n = 0; n < 7; ++n) {
                // Gives ids 101 to 107 and numbers 13900000100 to 13900000106. Odd n are 销售代表 and
                // even n 区域主管; n = 0, 3 and 6 are stored as not registered, so the list shows both
                // kinds.
                member(101 + n, 3, names[n], "1390000010" + std::to_string(n), n % 2 ? "销售代表" : "区域主管", n % 3 ? 1 : 0);
            }
            member(120, 5, "周总", "13900000120", "总经理", 1);
        });
        // These run after the inserts because they work on the finished tree. The cache is reset
        // last, so that lookups made earlier do not hide the new rows.
        HVOrganizaionManager::getInstance()->makeStructSequeueAndLevel();
        HVOrganizaionManager::getInstance()->makeStructPath();
        HVOrganizationBuzManager::resetCache();
        return true;
    }();
    (void)prepared;
}

}  // namespace quenta
