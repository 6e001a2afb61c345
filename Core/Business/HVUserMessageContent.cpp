// The link and voice content of HVUserMessageBuzManager's messages.
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Core/Business/HVLinkContentFetcher.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/AttachmentName.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/CryptoFun.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

namespace {
constexpr const char* kUrlContentFolder = "URLMsg";
constexpr std::string_view kHttp = "http:";
// Lost content is fetched again: written whole, without a flush.
constexpr AtomicFile::Options kCachedContent{.ownerOnly = true, .flushToDisk = false};
}  // namespace

Text HVUserMessageBuzManager::contentUrlForCurrentMessage(const HVModelMessage& message) {
    if (!message.msgText) return std::nullopt;
    // The last "http:" wins, and everything after it to the end of the text counts as the link,
    // trailing words included. "https:" does not contain "http:", so a text with only such links
    // gives none.
    const size_t at = message.msgText->rfind(kHttp);
    if (at == std::string::npos) return std::nullopt;
    std::string url = message.msgText->substr(at);
    if (url.find("/json/") != std::string::npos) return url;
    const size_t lastSlash = url.rfind('/');
    // The path's last component follows a slash after "http://".
    if (lastSlash == std::string::npos || lastSlash < kHttp.size() + 2) return url + "/json";
    return url.substr(0, lastSlash) + "/json" + url.substr(lastSlash);
}

std::filesystem::path HVUserMessageBuzManager::filePathForURL(const std::string& url) {
    if (url.empty()) return {};
    const auto folder = HVDatabaseManager::currentUserFolder();
    if (!folder) return {};
    std::string key = url;
    // The link with and without its final slash must share one cached file; of several trailing
    // slashes only one is dropped.
    if (key.ends_with('/')) key.pop_back();
    const auto digest = CryptoFun().encryptStringMD5(Bytes(key.begin(), key.end()));
    if (!digest) return {};
    std::string name;
    for (const uint8_t byte : *digest) {
        char hex[3];
        // Two digits per byte, zero-padded (10 gives "0A"), keep the name's length fixed and
        // different digests apart; the third char holds the terminator.
        std::snprintf(hex, sizeof hex, "%02X", byte);
        name += hex;
    }
    return *folder / kUrlContentFolder / name;
}

bool HVUserMessageBuzManager::saveJsonFileForURL(const std::string& url, const std::optional<std::string>& json) {
    // Checked without throwing. A reply that is not JSON, such as an error page, leaves no file,
    // so the next check of the message fetches again.
    if (!json || !nlohmann::json::accept(*json)) return false;
    const auto path = filePathForURL(url);
    return !path.empty() && AtomicFile::write(path, std::string_view(*json), kCachedContent);
}

std::optional<std::string> HVUserMessageBuzManager::jsonStringForURL(const std::string& url) {
    const auto path = filePathForURL(url);
    if (path.empty()) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened counts as not cached, which makes checkVoiceOrUrlMsgDownload
    // start a fetch.
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void HVUserMessageBuzManager::getJsonFromURL(const std::string& url) {
    // The link is captured by value because the task can outlive the caller's string.
    Dispatch::waitingQueue().async([url] {
        if (const auto body = HVLinkContentFetcher::fetch(url)) saveJsonFileForURL(url, body);
    });
}

void HVUserMessageBuzManager::checkVoiceOrUrlMsgDownload(const HVModelMessage& message) {
    if (message.contentType == kUrlContentType) {
        const auto url = contentUrlForCurrentMessage(message);
        if (url && !jsonStringForURL(*url)) getJsonFromURL(*url);
        return;
    }
    if (message.mimeType != kVoiceMimeType || !message.attachResID || message.attachResID->empty()) return;
    HVResourceInfo info;
    // The info serves only to find the local path; the download below goes by the resource id
    // alone.
    info.setResName(AttachmentName::parse(message.attachmentName.value_or("")).fileName);
    info.setResID(message.attachResID);
    info.setResMimeType(message.mimeType);
    const auto path = CoreUtils::getDocFileNameWithResInfo(info);
    if (path.empty() || CoreUtils::fileIsExist(path)) return;
    ResourceManager::getInstance()->getImgWithResID(*message.attachResID, std::nullopt);
}

}  // namespace quenta
