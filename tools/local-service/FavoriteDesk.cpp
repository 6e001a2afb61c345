/*
 * Holds the favorites of all accounts in one id-ordered map, separated by "owner" and guarded by
 * one mutex. Each request reaches handle with its account known; creation and export then go to
 * their own methods, and the rest is served there under the lock. Creation copies what the source
 * reader returns into the record, so later reads of a favorite need no other desk. The reader and
 * the exporter are plain callbacks, and both are called while the mutex is free.
 */
#include "tools/local-service/FavoriteDesk.h"

#include "Platform/Foundation/Clock.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr uint32_t kCreateFavorite = 11101;
constexpr uint32_t kRemove = 11102;
constexpr uint32_t kFavoriteQueryPre = 11103;
constexpr uint32_t kFavoriteQueryNew = 11104;
constexpr uint32_t kExport = 11105;
constexpr const char* kFavoriteExportHost = "http://127.0.0.1/favorite/export/";
}  // namespace

FavoriteDesk::FavoriteDesk(LocalService& service, SessionDesk& sessions) {
    DeskReply::onSignedIn(service, sessions, {kCreateFavorite, kRemove, kFavoriteQueryPre, kFavoriteQueryNew, kExport},
                          [this](uint32_t command, const nlohmann::json& body, const std::string& account) {
                              return handle(command, body, account);
                          });
}

std::vector<nlohmann::json> FavoriteDesk::favoritesOf(const std::string& account) const {
    std::lock_guard lock(mutex_);
    return DeskReply::ownedBy(favorites_, account);
}

// The desk's own "id" and "owner" replace any the caller passed, while a given "createTime" is
// kept, so a favorite can be stored with an earlier time.
int64_t FavoriteDesk::add(const std::string& account, nlohmann::json favorite) {
    std::lock_guard lock(mutex_);
    const int64_t id = nextId_++;
    favorite["id"] = id;
    favorite["owner"] = account;
    if (!favorite.contains("createTime")) favorite["createTime"] = Clock::current()->wallMillis();
    favorites_[id] = std::move(favorite);
    return id;
}

std::vector<ServiceReply> FavoriteDesk::create(const nlohmann::json& body, const std::string& account) {
    const auto sourceId = DeskReply::integer(body, "sourceId").value_or(0);
    const auto category = DeskReply::integer(body, "sourceCategory").value_or(0);
    // Read before the desk's lock: the reader takes the other desks' locks.
    std::optional<nlohmann::json> source = nlohmann::json::object();
    // Without a reader `source` stays an empty object, which counts as found; only a reader that
    // returns nothing leads to the refusal below.
    if (sourceReader_) source = sourceReader_(account, sourceId, category);
    if (!source) return DeskReply::refusal(kStateNoSource, kNoSourceText);
    std::lock_guard lock(mutex_);
    for (const auto& [id, favorite] : favorites_) {
        if (favorite["owner"] == account && favorite["sourceId"] == sourceId && favorite["sourceCategory"] == category) {
            return DeskReply::refusal(kStateAlreadyKept, kAlreadyKeptText);
        }
    }
    const int64_t id = nextId_++;
    nlohmann::json favorite = std::move(*source);
    // Applied after the source fields, so the desk's id, owner and creation time win over fields
    // of the same name from the reader.
    favorite.update({{"id", id},
                     {"owner", account},
                     {"sourceId", sourceId},
                     {"sourceCategory", category},
                     {"createTime", Clock::current()->wallMillis()}});
    favorites_[id] = std::move(favorite);
    return DeskReply::success();
}

// Collects the text under the lock and hands it over afterwards. Entries follow the order of the
// ids in the request, not the order of the map, and an id listed twice is written twice.
std::vector<ServiceReply> FavoriteDesk::exportChosen(const nlohmann::json& body, const std::string& account) {
    const std::string title = body.value("title", "");
    std::string text;
    size_t exported = 0;
    {
        std::lock_guard lock(mutex_);
        for (const auto& chosen : body.value("favoriteIds", nlohmann::json::array())) {
            // An element that is not an integer is treated like an unknown id and skipped, so one
            // bad entry does not fail the whole export.
            const auto found = chosen.is_number_integer() ? favorites_.find(chosen.get<int64_t>()) : favorites_.end();
            if (found == favorites_.end() || found->second["owner"] != account) continue;
            const nlohmann::json& favorite = found->second;
            const std::string attachment = favorite.value("attachmentName", "");
            // A favorite by "Lin" from "Product team" with the text "Hi" and the attachment
            // "a.txt" becomes "Lin（Product team）", then "Hi[a.txt]", then an empty line.
            text += favorite.value("authorName", "") + "（" + favorite.value("title", "") + "）\n";
            text += favorite.value("content", "") + (attachment.empty() ? "" : "[" + attachment + "]") + "\n\n";
            ++exported;
        }
    }
    // Checked before the exporter runs, so an export without a single match creates no document.
    if (exported == 0) return DeskReply::notFound();
    // Runs after the lock is released, so the exporter may take other desks' locks or call back
    // into this one. The title "Plan" gives "Plan.txt"; an empty title gives "收藏.txt".
    if (exporter_) exporter_(account, (title.empty() ? std::string("收藏") : title) + ".txt", text);
    return DeskReply::success({{"url", kFavoriteExportHost + account}});
}

std::vector<ServiceReply> FavoriteDesk::handle(uint32_t command, const nlohmann::json& body, const std::string& account) {
    // These two take the mutex themselves, so they must be called before the lock below; entering
    // them with it held would lock a non-recursive mutex twice.
    if (command == kCreateFavorite) return create(body, account);
    if (command == kExport) return exportChosen(body, account);
    const auto mine = [&](const nlohmann::json& favorite) { return favorite["owner"] == account; };
    std::lock_guard lock(mutex_);
    switch (command) {
    case kRemove: {
        // Falls back to 0 for a missing id, which matches nothing as ids start at 1. A favorite of
        // someone else is reported as not found.
        const auto found = favorites_.find(DeskReply::integer(body, "favoriteId").value_or(0));
        if (found == favorites_.end() || !mine(found->second)) return DeskReply::notFound();
        favorites_.erase(found);
        return DeskReply::success();
    }
    case kFavoriteQueryPre:
        return DeskReply::success({{"favorites", DeskReply::olderPage(favorites_, DeskReply::integer(body, "favoriteId"),
                                                                      DeskReply::integer(body, "count"), mine)}});
    default:  // kFavoriteQueryNew
        return DeskReply::success({{"favorites", DeskReply::newerPage(favorites_, DeskReply::integer(body, "favoriteId"),
                                                                      DeskReply::integer(body, "count"), mine)}});
    }
}

}  // namespace quenta::service
