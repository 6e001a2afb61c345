#include "Core/Business/HVAdInfoDataManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "iPhone/UI/More/HVMessageSettings.h"
#include "iPhone/UI/More/HVMoreAbout.h"
#include "iPhone/UI/More/HVMoreFeedback.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStore.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// The gallery's signed-in user with an own card and two advertisements.
void prepareStore() {
    static const bool prepared = [] {
        signedInGalleryStore();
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

// The controller pushed over the root of the "more" tab, as that tab shows it.
std::shared_ptr<UIWindow> pushed(const std::shared_ptr<UIViewController>& controller) {
    prepareStore();
    return pushedInMainWindow(MainTab::more, controller);
}

// The main window showing the tab.
std::shared_ptr<UIWindow> tab(MainTab shown) {
    prepareStore();
    return inMainWindow(shown)->window;
}

const GalleryRegistration registration("More", [] {
    return std::vector<GalleryState>{
        {"more-tab", [] { return tab(MainTab::more); }},
        {"more-alert-settings", [] { return pushed(std::make_shared<HVMessageSettings>()); }},
        {"more-about", [] { return pushed(std::make_shared<HVMoreAbout>()); }},
        {"more-about-contacts",
         [] {
             auto about = std::make_shared<HVMoreAbout>();
             auto window = pushed(about);
             about->showAbountV2();
             return window;
         }},
        {"more-feedback",
         [] {
             auto feedback = std::make_shared<HVMoreFeedback>();
             auto window = pushed(feedback);
             feedback->textContext()->insertText("希望增加夜间模式，晚上看消息更舒服。");
             return window;
         }},
        {"personal-centre-ads", [] { return tab(MainTab::personalCentre); }},
    };
});

}  // namespace
}  // namespace quenta
