/*
 * Turns a file URL into a cached copy and opens the conversation chooser on it. The URL is
 * unescaped first, then yields both the path to read and the name of the copy. The resource id
 * returned by the copy step decides whether anything is offered, and the copy is made before the
 * tab interface is looked at.
 */
#include "iPhone/UI/Frame/DocumentImport.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVResourceInfo.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"

namespace quenta::DocumentImport {

namespace {
constexpr std::string_view kFileScheme = "file://";
constexpr size_t kConversationTabIndex = 0;

// The local path of a file URL ("file:///p" or "file://localhost/p"); none for any other URL.
std::optional<std::filesystem::path> localPath(std::string_view unescaped) {
    if (!unescaped.starts_with(kFileScheme)) return std::nullopt;
    const std::string_view rest = unescaped.substr(kFileScheme.size());
    const size_t pathStart = rest.find('/');
    if (pathStart == std::string_view::npos) return std::nullopt;
    return std::filesystem::path(rest.substr(pathStart));
}

std::string lastPart(const std::string& text) {
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

void offerForSharing(const HVResourceInfo& info) {
    const auto delegate = HalvoAppDelegate_iPhone::sharedAppDelegate();
    if (!delegate || !delegate->appTabController() || !delegate->nvGroup()) return;
    // The tab is selected and its stack emptied without animation first, so that the chooser's
    // push is the one movement animated.
    delegate->appTabController()->setSelectedIndex(kConversationTabIndex);
    delegate->nvGroup()->popToRootViewControllerAnimated(false);
    auto chooser = std::make_shared<HVUIChooseGroupConversationController>();
    chooser->setShowSaveToMyDocument(true);
    // UIKit reads this flag during the push, so it has to be set before it.
    chooser->setHidesBottomBarWhenPushed(true);
    chooser->setResInfo(info);
    delegate->nvGroup()->pushViewController(chooser, true);
}
}  // namespace

void importDocument(const std::string& url) {
    const std::string unescaped = PercentEscapes::replacePercentEscapes(url);
    // Taken after unescaping, so an escaped slash also separates: "a%2Fb.pdf" gives "b.pdf".
    const std::string fileName = lastPart(unescaped);
    const auto path = localPath(unescaped);
    const auto resID = path ? CoreUtils::importDocToLocal(*path, fileName) : std::nullopt;
    if (!resID) return;

    HVResourceInfo info;
    info.setResID(resID);
    info.setResMimeType(CoreUtils::getMimeByFilename(unescaped));
    info.setResName(fileName);
    offerForSharing(info);
}

}  // namespace quenta::DocumentImport
