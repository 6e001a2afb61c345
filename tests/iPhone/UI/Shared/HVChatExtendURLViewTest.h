#pragma once

#include <gtest/gtest.h>

#include "iPhone/UI/Shared/HVChatExtendURLView.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Utils.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/HVChatExtendURLViewButton.h"
#include "tests/iPhone/UI/Shared/SharedPartFixture.h"

// The fixture of the HVChatExtendURLView cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Shared that open other areas' screens. Main thread only.
namespace quenta::test {

inline std::shared_ptr<HVModelURLContent> articles(std::vector<HVModelURLContentItem> items) {
    auto content = std::make_shared<HVModelURLContent>();
    for (auto& item : items) content->items.push_back(std::make_shared<HVModelURLContentItem>(std::move(item)));
    return content;
}

inline HVModelURLContentItem article(const std::string& title, Text summary = std::nullopt, Text link = std::nullopt,
                              uint8_t flag = 0) {
    HVModelURLContentItem item;
    item.title = title;
    item.text = std::move(summary);
    item.url = std::move(link);
    item.flag = flag;
    return item;
}

using HVChatExtendURLViewTest = SharedPartFixture;

}  // namespace quenta::test
