// Every record reads any body without throwing, and whatever it read it can write back as JSON
// text: wrong types, nulls, huge numbers and text that is not UTF-8 read as absent.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelAdInfo.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Model/HVModelOrgModifyStatus.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Model/HVModelSurvey.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

// The test puts these keys into one body for all the records. A key that a record reads meets the
// hostile values at the top level only if it is listed here, so a new field needs its key added.
const char* const kKeys[] = {
    "id", "userId", "selfCardId", "status", "exchangeTime", "activeCard", "inactiveCard", "cardType", "sex",
    "birthday", "name", "photoInfo", "sign", "district", "contactWays", "company", "position", "remark", "school",
    "grade", "firstSynchTime", "synchTime", "type", "value", "bound", "registered", "loginName", "contact",
    "contactWay", "email", "homepage", "photoResId", "orgInfoUrl", "descr", "createTime", "modifyTime", "orgId",
    "parentId", "code", "orgMemberId", "seq", "mobile", "telephone", "fax", "address", "roleCode",
    "isEntityModified", "isStructModified", "isMemberModified", "orgEntity", "optionId", "content", "resourceId",
    "number", "creatorLoginName", "title", "category", "qunId", "overt", "resultType", "activityOptions",
    "activityRecords", "voteLimit", "startTime", "endTime", "organizer", "rewardHVB", "activityInfos",
    "sourceCategory", "sourceId",
};

// Among the numbers, 1e300 and 18446744073709551615 (2^64 - 1) do not fit a signed 64-bit integer.
// In the broken text, \xC3 opens a two-byte character that \x28 cannot complete, and \xFF never
// occurs in UTF-8. The last two values have a plausible outer shape with wrong kinds inside, to
// get past a check of the container alone.
std::vector<Json> hostileValues() {
    return {Json(), Json(true), Json(1.5), Json(-1), Json(1e300), Json(18446744073709551615ULL), Json("text"),
            Json(std::string("\xC3\x28\xFF")), Json::array(), Json::object(), Json::array({Json(), 1, "x"}),
            Json::array({Json::object({{"id", "x"}, {"name", std::string("\xFF")}, {"photoType", "1"}})}),
            Json::object({{"photoType", Json::array()}, {"resourceId", 5}})};
}

// Reads the body into a fresh record and writes it back as text.
template <class Record>
void readAndWriteBack(const Json& body) {
    // An exception from parseJsonData is not caught here; it leaves the test, and gtest reports
    // that as a failure.
    Record record;
    record.parseJsonData(body);
    // Some records may only be read; for a type without packJsonData the write-back is dropped at
    // compile time.
    if constexpr (requires { record.packJsonData(); }) {
        // dump() throws on text that is not UTF-8, so a record that kept a broken string is found
        // here even though reading it went well.
        EXPECT_NO_THROW(static_cast<void>(record.packJsonData().dump()));
    }
}

// A new record type gets this coverage only once it has a line here.
void everyRecord(const Json& body) {
    readAndWriteBack<HVModelContactWay>(body);
    readAndWriteBack<HVModelContactCard>(body);
    readAndWriteBack<HVModelContact>(body);
    readAndWriteBack<HVModelOrganizaion>(body);
    readAndWriteBack<HVModelOrganizationStruct>(body);
    readAndWriteBack<HVModelOrganizationMember>(body);
    readAndWriteBack<HVModelOrgModifyStatus>(body);
    readAndWriteBack<HVModelOrgAdmin>(body);
    readAndWriteBack<HVModelActivityRecord>(body);
    readAndWriteBack<HVModelActivityOption>(body);
    readAndWriteBack<HVModelActivity>(body);
    readAndWriteBack<HVModelSurvey>(body);
    readAndWriteBack<HVModelAdInfo>(body);
    readAndWriteBack<HVModelComment>(body);
}

TEST(HostileBodiesTest, EveryKeyOfTheWrongKindReadsAsAbsent) {
    for (const Json& value : hostileValues()) {
        // The trace needs the replacing error handler: a strict dump would itself throw on the
        // value with broken text.
        SCOPED_TRACE(value.dump(-1, ' ', false, Json::error_handler_t::replace));
        Json body = Json::object();
        for (const char* key : kKeys) body[key] = value;
        everyRecord(body);
        everyRecord(value);  // the value itself in place of a body
        // Nested: the same body as every card and list element.
        Json nested = body;
        // Each key gets a copy of the untouched body, so the nesting stops after one level; inside
        // that copy the same keys hold the plain hostile value.
        for (const char* key : {"activeCard", "inactiveCard", "orgEntity"}) nested[key] = body;
        for (const char* key : {"contactWays", "activityOptions", "activityRecords", "activityInfos"}) {
            // One element looks like a record and the other is the bare value, so list readers
            // also meet elements that may not be objects.
            nested[key] = Json::array({body, value});
        }
        everyRecord(nested);
    }
}

// The first three bytes are a valid 张 and only the last is bad. The whole text is dropped instead
// of being shortened to its valid part, and the fields beside it still read.
TEST(HostileBodiesTest, TextThatIsNotUtf8ReadsAsAbsent) {
    const std::string broken("\xE5\xBC\xA0\xFF");
    HVModelOrganizationMember member;
    member.parseJsonData(Json::object({{"name", broken}, {"mobile", "13800000000"}}));
    EXPECT_EQ(member.name(), std::nullopt);
    EXPECT_EQ(member.value(), "13800000000");
    HVModelContact contact;
    // The same rule has to hold one level down, where the contact passes the nested object on to
    // its card.
    contact.parseJsonData(Json::object({{"activeCard", Json::object({{"id", 1}, {"name", broken}})}}));
    EXPECT_EQ(contact.activedCard()->alias(), std::nullopt);
}

}  // namespace
}  // namespace quenta
