#include "Core/Model/HVModelLookups.h"

#include <mutex>

#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/ProcessState.h"

namespace quenta {

namespace {

std::mutex installedMutex;
std::shared_ptr<HVModelLookups> installed;
// The installed answers read one signed-in user's store: they go with the services that installed
// them, so the next test starts with the look-up that answers nothing.
const ProcessState::Registration kInstalledGoesWithTheTest(&installed, [] { HVModelLookups::install(nullptr); });

}  // namespace

Text HVModelLookups::loginMobileNumber() {
    std::string mobile = HVSettings::getInstance()->loginMobileNumber();
    if (mobile.empty()) return std::nullopt;
    return mobile;
}

std::vector<std::shared_ptr<HVModelMessageGroupMember>> HVModelLookups::getMembersByGroupID(int64_t) { return {}; }

std::shared_ptr<HVModelContact> HVModelLookups::getContactByMobile(const std::string&) { return nullptr; }

std::vector<std::shared_ptr<HVModelAudioConferenceMember>> HVModelLookups::getConferenceMembersbyConId(int64_t) {
    return {};
}

std::shared_ptr<HVModelLookups> HVModelLookups::current() {
    std::lock_guard lock(installedMutex);
    if (!installed) installed = std::make_shared<HVModelLookups>();
    return installed;
}

void HVModelLookups::install(std::shared_ptr<HVModelLookups> lookups) {
    std::lock_guard lock(installedMutex);
    installed = std::move(lookups);
}

}  // namespace quenta
