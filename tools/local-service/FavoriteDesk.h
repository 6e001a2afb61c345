#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// Each account's favorites: keeping an item, removing one, the pages older and newer than a known
// favorite, and the export of chosen favorites (11101-11105): a text document of the account's
// chosen favorites (each its author, its conversation and its text), named by the export's title,
// which the exporter keeps among the account's documents; the answer links to the account's
// exports. An export that names none of the account's favorites is refused. A kept item is looked up
// by its id and category through the source reader, and the favorite keeps what the account saw
// of it (its text, author, attachment and time); an item the reader does not find is refused.
// Without a reader a favorite holds only the item's id and category. Requests need a signed-in
// session. Handlers run on the service's run loop.
class FavoriteDesk {
public:
    static constexpr int64_t kStateAlreadyKept = 5;
    static constexpr const char* kAlreadyKeptText = "已收藏";
    static constexpr int64_t kStateNoSource = 6;
    static constexpr const char* kNoSourceText = "消息不存在";

    // The fields a favorite shows of an item the account sees ("qunId", "title", "content",
    // "sourceCreateTime", "authorName", "authorResId", "resId", "mimeType", "attachmentName", those
    // known); none when the account sees no such item. Called on the service's run loop.
    using SourceReader =
        std::function<std::optional<nlohmann::json>(const std::string& account, int64_t sourceId, int64_t category)>;

    FavoriteDesk(LocalService& service, SessionDesk& sessions);

    // Keeps an exported document of the account: its file name and its text. Called on the
    // service's run loop.
    using Exporter =
        std::function<void(const std::string& account, const std::string& documentName, const std::string& text)>;

    // Set before the service starts.
    void setSourceReader(SourceReader reader) { sourceReader_ = std::move(reader); }
    void setExporter(Exporter exporter) { exporter_ = std::move(exporter); }

    // Stores a favorite of the account with the fields given; answers its id.
    int64_t add(const std::string& account, nlohmann::json favorite);
    // The account's favorites, oldest first.
    std::vector<nlohmann::json> favoritesOf(const std::string& account) const;

private:
    std::vector<ServiceReply> handle(uint32_t command, const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> create(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> exportChosen(const nlohmann::json& body, const std::string& account);

    mutable std::mutex mutex_;
    std::map<int64_t, nlohmann::json> favorites_;  // by id, each with its "owner"
    int64_t nextId_ = 1;
    SourceReader sourceReader_;
    Exporter exporter_;
};

}  // namespace quenta::service
