#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Graphics/QtTextMeasurer.h"

namespace quenta::bench {

// The conversation benchmarks' start: an offscreen Qt application measuring text with the fonts
// the window draws with, the main loop on this thread on the steady clock, and a signed-in user
// whose store (in the benchmark's home) and message caches start empty.
// Text number `n` of a conversation as people write them (Chinese and Latin text, faces, links and
// places): its number, then the parts in turn up to `bytes`.
inline std::string conversationText(int64_t n, size_t bytes) {
    static const char* const kParts[] = {
        "好的[微笑] ", "明天上午十点开会，请准时参加。Meeting at 10am tomorrow, room 12. ",
        "资料在这里 http://quenta.example.com/docs/report ，看完回复我[OK] ", "我在{北京站|39.904200,116.407400}等你，到了打电话[电话] ",
        "这个问题我们下午再讨论一下吧，先把上周的数据整理出来，发到群里[强][握手]\n",
        "Please check the latest build and let me know if the crash still happens. ",
    };
    std::string text = "第" + std::to_string(n) + "条 ";
    for (size_t part = 0;; ++part) {
        const std::string_view next = kParts[part % std::size(kParts)];
        if (text.size() + next.size() > bytes) break;
        text += next;
    }
    return text;
}

inline void signInWithTheWindowsFonts() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ensureGuiApplication();
    RunLoop::resetMain(std::make_shared<SteadyClock>());
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->setLoginMobileNumber("13900000001");
    HVDatabaseManager::resetInstance();
    HVUserMessageBuzManager::resetCache();
}

}  // namespace quenta::bench
