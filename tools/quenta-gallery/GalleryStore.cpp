#include "tools/quenta-gallery/GalleryStore.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Core/Business/HVAdInfoDataManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DataLocations.h"
#include "tests/support/SignedInStore.h"

namespace quenta {
namespace {

// The gallery run's own data folder, removed when the run ends.
struct GalleryHome {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quenta-gallery-" + std::to_string(getpid()));
    ~GalleryHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

void prepareGalleryStore() {
    static const GalleryHome home;
    static const bool prepared = [] {
        DataLocations::setHome(home.path);
        static const auto* const store = new test::SignedInStore;
        (void)store;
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
        HVAdInfoDataManager().resetAllAds({ad(1, "春季新品发布", "新一代办公套件，限时体验", 1772366400000),
                                           ad(2, "年度客户回馈", "积分兑换好礼，先到先得", 1733054400000)});
        return true;
    }();
    (void)prepared;
}

}  // namespace quenta
