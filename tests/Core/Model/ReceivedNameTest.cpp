// Display names and titles from the service are kept cut to ReceivedName::kMaxBytes at a character
// boundary by every record that reads one; identifiers are kept whole.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelAdInfo.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/HVModelContactWay.h"
#include "Core/Model/HVModelDocument.h"
#include "Core/Model/HVModelFavorite.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Model/HVModelSurvey.h"
#include "Core/Model/HVModelSysMessage.h"
#include "Core/Model/ReceivedName.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

// Three bytes a character: kMaxBytes falls inside one.
std::string longName(size_t characters) {
    // The count is in characters, not bytes: longName(400) is 1,200 bytes.
    std::string name;
    name.reserve(characters * 3);
    for (size_t i = 0; i < characters; ++i) name += "群";
    return name;
}

// Turns a field accessor into a function from a body to that field's text. The record is created
// inside each call, so no earlier body can influence the result, and the table can hold readers
// for different record types under one signature.
template <class Record>
std::function<Text(const Json&)> reading(std::function<Text(const Record&)> field) {
    return [field](const Json& body) {
        Record record;
        record.parseJsonData(body);
        return field(record);
    };
}

// One table row: what labels a failure, key is the JSON key that receives the long text, and read
// parses a body and returns the field.
struct NameField {
    const char* what;
    const char* key;
    std::function<Text(const Json&)> read;
};

// A record that starts to read a display name needs a row here to be covered. The group's name is
// fetched from its packed JSON, which also shows that the cut text is what gets written out again.
const NameField kNameFields[] = {
    {"group name", "name", reading<HVModelMessageGroup>([](auto& g) { return Text(g.packJsonData()["name"].template get<std::string>()); })},
    {"group remark name", "nameByUser", reading<HVModelMessageGroup>([](auto& g) { return g.converGroupRemarkName; })},
    {"group creator name", "creatorName", reading<HVModelMessageGroup>([](auto& g) { return g.converGroupCreatorName; })},
    {"group signature", "sign", reading<HVModelMessageGroup>([](auto& g) { return g.sign; })},
    {"group member name", "name", reading<HVModelMessageGroupMember>([](auto& m) { return m.name(); })},
    {"group member signature", "sign", reading<HVModelMessageGroupMember>([](auto& m) { return m.sign(); })},
    {"directory branch", "name", reading<HVModelOrganizationStruct>([](auto& s) { return s.name; })},
    {"organisation", "name", reading<HVModelOrganizaion>([](auto& o) { return o.name; })},
    {"organisation account", "name", reading<HVModelOrgAdmin>([](auto& a) { return a.name; })},
    {"directory member", "name", reading<HVModelOrganizationMember>([](auto& m) { return m.name(); })},
    {"card alias", "name", reading<HVModelContactCard>([](auto& c) { return c.alias(); })},
    {"card signature", "sign", reading<HVModelContactCard>([](auto& c) { return c.sign(); })},
    {"card remark name", "remark", reading<HVModelContactCard>([](auto& c) { return c.remark(); })},
    {"activity title", "title", reading<HVModelActivity>([](auto& a) { return a.title; })},
    {"conference title", "title", reading<HVModelAudioConference>([](auto& c) { return c.title; })},
    {"conference member name", "name", reading<HVModelAudioConferenceMember>([](auto& m) { return m.name(); })},
    {"directory member position", "position", reading<HVModelOrganizationMember>([](auto& m) { return m.position(); })},
    {"group member title", "title", reading<HVModelMessageGroupMember>([](auto& m) { return m.title(); })},
    {"card company", "company", reading<HVModelContactCard>([](auto& c) { return c.company(); })},
    {"contact way name", "name", reading<HVModelContactWay>([](auto& w) { return w.name(); })},
    {"system message sender name", "fromName", reading<HVModelSysMessage>([](auto& m) { return m.fromAlias; })},
    {"survey title", "title", reading<HVModelSurvey>([](auto& s) { return s.title; })},
    {"favourite title", "title", reading<HVModelFavorite>([](auto& f) { return f.title; })},
    {"advertisement title", "title", reading<HVModelAdInfo>([](auto& a) { return a.title; })},
    {"document name without an extension", "documentName", reading<HVModelDocument>([](auto& d) { return d.documentName; })},
};

// With a cap of 1,024 bytes, 341 whole characters make 1,023 bytes; the one byte left cannot hold
// a third of the next character and stays unused.
TEST(ReceivedNameTest, EveryRecordKeepsALongNameCutAtACharacterBoundaryAndNamesWhoseItIs) {
    const std::string received = longName(2 * 1024 * 1024);  // 6 MiB
    const std::string kept = longName(ReceivedName::kMaxBytes / 3);
    for (const auto& field : kNameFields) {
        SCOPED_TRACE(field.what);
        // id and loginName are there so that a record has an owner to name in its report; the rows
        // differ in which of the two they read.
        const Json body = {{"id", 12}, {"loginName", "13900000002"}, {field.key, received}};
        testing::internal::CaptureStderr();
        EXPECT_EQ(field.read(body), kept);
        // The text is 1,025 bytes long. Its first 1,024 are the 341 characters plus "a", so the
        // cap itself is allowed and just the "b" goes.
        EXPECT_EQ(field.read({{field.key, kept + "ab"}}), kept + "a") << "a name of the cap is kept whole";
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("has 6,291,456 bytes: kept cut to its first 1,023 bytes"), std::string::npos) << errors;
    }
}

// The two bodies identify their owners differently, the group by id and the member by loginName,
// and each report has to use the one its record has.
TEST(ReceivedNameTest, TheLineNamesTheFieldAndItsOwner) {
    testing::internal::CaptureStderr();
    HVModelMessageGroup group;
    group.parseJsonData({{"id", 12}, {"name", longName(400)}});
    HVModelMessageGroupMember member;
    member.parseJsonData({{"loginName", "13900000002"}, {"name", longName(400)}});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("the name of group 12 has 1,200 bytes"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the name of group member 13900000002 has 1,200 bytes"), std::string::npos) << errors;
}

// A document's name keeps its extension: the cut falls before it, at a character boundary.
TEST(ReceivedNameTest, ALongDocumentNameIsCutBeforeItsExtension) {
    struct Case {
        const char* what;
        std::string received;
        std::string kept;
    };
    // The cap of 1,024 bytes covers name and extension together. ".pdf" takes 4 and leaves 1,020,
    // exactly 340 characters; ".gz" leaves 1,021, still 340 characters. In the third case the
    // first of the two dots lies past the cut and goes. An extension that starts the name, or one
    // that fills the cap by itself, gets no special place: the text is cut like any name, to 1,024
    // bytes or to 341 whole characters.
    const Case cases[] = {
        {"an extension", longName(400) + ".pdf", longName(340) + ".pdf"},
        {"two dots: the last one's", longName(400) + ".tar.gz", longName(340) + ".gz"},
        {"a dot before the extension", longName(341) + "..pdf", longName(340) + ".pdf"},
        {"only an extension", "." + std::string(2000, 'x'), "." + std::string(1023, 'x')},
        {"an extension of the cap: cut as a name", longName(400) + "." + std::string(1023, 'x'), longName(341)},
    };
    for (const auto& [what, received, kept] : cases) {
        SCOPED_TRACE(what);
        testing::internal::CaptureStderr();
        HVModelDocument document;
        document.parseJsonData({{"id", 5}, {"documentName", received}});
        // The capture has to be closed in each round, since gtest allows one stderr capture at a
        // time.
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(document.documentName, kept);
        EXPECT_LE(document.documentName->size(), ReceivedName::kMaxBytes);
        // The report gives the size as received, not as kept: for the first case 1,204, from 400
        // times 3 plus the 4 bytes of ".pdf".
        EXPECT_NE(errors.find("the name of document 5 has " + StderrReport::grouped(received.size()) + " bytes"),
                  std::string::npos)
                << errors;
    }
}

// At 4,000 bytes each value is far over the cap for names. Cutting a loginName, code or mobile
// would leave a different identifier that no longer equals the one sent.
TEST(ReceivedNameTest, IdentifiersAreKeptWhole) {
    const std::string longId(4000, '1');
    HVModelMessageGroupMember member;
    member.parseJsonData({{"loginName", longId}});
    EXPECT_EQ(member.loginName(), longId);
    HVModelOrganizationStruct branch;
    branch.parseJsonData({{"code", longId}});
    EXPECT_EQ(branch.code, longId);
    HVModelOrganizationMember person;
    person.parseJsonData({{"mobile", longId}});
    EXPECT_EQ(person.mobile(), longId);
}

}  // namespace
}  // namespace quenta
