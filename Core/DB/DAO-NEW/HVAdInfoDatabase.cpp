/*
 * Reads the ad_info table into model objects and replaces its whole content with a given list.
 * Reading turns one row after another into a model through getAdsByResultSet. Replacing deletes
 * and inserts inside one write unit, and a failed statement ends in an exception naming the ids of
 * the list.
 */
#include "Core/DB/DAO-NEW/HVAdInfoDatabase.h"

#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Core/DB/DAO-NEW/HVStoreWrite.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
// Two ads give "(<HVModelAdInfo id=...>, <HVModelAdInfo id=...>)". The size test finds out whether
// something already follows the opening bracket, so the first entry gets no comma; a null ad is
// described like one without id.
std::string describeAds(const HVAdInfoDatabase::AdList& ads) {
    std::string text = "(";
    for (const auto& ad : ads) {
        if (text.size() > 1) text += ", ";
        text += "<HVModelAdInfo id=" + HVRowValues::describe(ad ? ad->adID : Number()) + ">";
    }
    return text + ")";
}
}  // namespace

std::shared_ptr<HVModelAdInfo> HVAdInfoDatabase::getAdsByResultSet(const SQLiteResultSet& rows) {
    using namespace HVRowValues;
    auto ad = std::make_shared<HVModelAdInfo>();
    ad->adID = number(rows, "id");
    ad->title = text(rows, "title");
    ad->content = text(rows, "content");
    ad->photoResId = text(rows, "photo_res_id");
    ad->createTime = number(rows, "create_time");
    ad->modifyTime = number(rows, "modify_time");
    return ad;
}

HVAdInfoDatabase::AdList HVAdInfoDatabase::getAllAds() const {
    AdList ads;
    queryInDatabase([&](SQLiteDatabase& db) {
        // The query has no order by, so callers cannot rely on the order of the ads.
        SQLiteResultSet rows = db.executeQuery("select * from ad_info");
        while (rows.next()) {
            std::shared_ptr<HVModelAdInfo> ad = getAdsByResultSet(rows);
            if (ad->adID) ads.push_back(std::move(ad));
        }
    });
    return ads;
}

void HVAdInfoDatabase::insertAds(const AdList& ads) const {
    // Has to come before the unit, whose first statement would otherwise clear the table.
    if (ads.empty()) return;
    const bool written = HVStoreWrite::unit(dbQueue(), [&](SQLiteDatabase& db) {
        if (!db.executeUpdate("delete from ad_info")) return false;
        for (const auto& ad : ads) {
            if (!ad) continue;
            if (!db.executeUpdate("insert into ad_info(id,title, content,photo_res_id, create_time, modify_time) "
                                  "values (?,?,?,?,?,?)",
                                  ad->adID, ad->title, ad->content, ad->photoResId, ad->createTime, ad->modifyTime)) {
                return false;
            }
        }
        return true;
    });
    if (!written) throw NamedException("HVAdInfoDatabase exception", "insertAds:" + describeAds(ads));
}

}  // namespace quenta
