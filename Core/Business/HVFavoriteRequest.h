#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// The user's favorites on the service: keeping an item, removing one, paging and exporting. Reports
// only by notification (object none) with the answer's Outcome and the operation's keys; a
// request that fails on its way reports Outcome::networkFailure().
// Keeping an item also shows a 2-second toast of its outcome. Nothing is stored locally.
class HVFavoriteRequest {
public:
    static constexpr const char* kCreate = "HVNOTIFY_FAVORITE_CREATE";
    static constexpr const char* kRemove = "HVNOTIFY_FAVORITE_REMOVE";
    static constexpr const char* kQueryPre = "HVNOTIFY_FAVORITE_QUERY_PRE";
    static constexpr const char* kQueryNew = "HVNOTIFY_FAVORITE_QUERY_NEW";
    static constexpr const char* kExport = "HVNOTIFY_FAVORITE_EXPORT";
    static constexpr const char* kKeptText = "收藏成功";
    static constexpr const char* kFavoriteIdKey = "favID";

    static HVFavoriteRequest& getInstance();

    // The toast reads kKeptText on success, else the service's text.
    void createFavorite(int64_t sourceId, int64_t categoryID);
    // Its answer names the favorite under kFavoriteIdKey (int64_t).
    void removeFavorite(int64_t favoriteId);
    // "arrResult" (HVModelFavorite list) and "lastFavID" / "firstFavID" (the id asked with).
    void queryPreFavorite(Number favoriteId, Number count);
    void queryNewFavorite(Number favoriteId, Number count);
    // "url".
    void exportFavorite(const std::vector<int64_t>& favoriteIds, const std::string& title);

private:
    HVFavoriteRequest() = default;
};

}  // namespace quenta
