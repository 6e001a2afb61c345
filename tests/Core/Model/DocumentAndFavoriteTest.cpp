#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Model/HVModelDocument.h"
#include "Core/Model/HVModelFavorite.h"

namespace quenta {
namespace {

using Json = nlohmann::json;

TEST(HVModelDocumentTest, ANewDocumentPacksAllEightKeys) {
    EXPECT_EQ(HVModelDocument().packJsonData(), Json::parse(R"({"id": 0, "createTime": 0, "modifyTime": 0,
        "creatorLoginName": "", "documentName": "", "mimeType": "", "resourceId": "", "showSize": ""})"));
}

TEST(HVModelDocumentTest, PacksEveryKeyThatHasAValueNotOnlyThoseBeforeTheFirstGap) {
    struct Case {
        const char* body;
        const char* packed;
    };
    for (const auto& [body, packed] : {
             Case{R"({"id": 7, "documentName": "a.doc"})", R"({"id": 7, "documentName": "a.doc"})"},
             Case{R"({"showSize": "2KB"})", R"({"showSize": "2KB"})"},
             Case{R"({"id": 9007199254740993, "createTime": 1, "modifyTime": 2, "creatorLoginName": "13800000000",
                  "documentName": "d", "showSize": "1KB", "mimeType": "text/plain", "resourceId": "r"})",
                  R"({"id": 9007199254740993, "createTime": 1, "modifyTime": 2, "creatorLoginName": "13800000000",
                  "documentName": "d", "showSize": "1KB", "mimeType": "text/plain", "resourceId": "r"})"},
             Case{R"({"id": "7", "createTime": null, "documentName": 5, "mimeType": "m"})", R"({"mimeType": "m"})"},
         }) {
        HVModelDocument document;
        document.parseJsonData(Json::parse(body));
        EXPECT_EQ(document.packJsonData(), Json::parse(packed)) << body;
    }
}

TEST(HVModelDocumentTest, NullOrAnotherNonObjectLeavesTheDocumentAsItWas) {
    for (const char* body : {"null", "[]", "3"}) {
        HVModelDocument document;
        document.documentID = 4;
        document.parseJsonData(Json::parse(body));
        EXPECT_EQ(document.documentID, 4) << body;
        EXPECT_EQ(document.documentName, "") << body;
    }
}

TEST(HVModelFavoriteTest, ReadsEveryKeyAndKeepsTheTwoTimesApart) {
    HVModelFavorite favorite;
    favorite.parseJsonData(Json::parse(R"({"id": 9007199254740993, "qunId": 9007199254740995, "title": "t",
        "content": "c", "sourceId": 5, "sourceCategory": 3, "createTime": 200, "sourceCreateTime": 100,
        "authorName": "a", "authorResId": "ar", "resId": "r", "mimeType": "image/png", "attachmentName": "n"})"));
    EXPECT_EQ(favorite.favID, 9007199254740993LL);
    EXPECT_EQ(favorite.qunId, 9007199254740995LL);
    EXPECT_EQ(favorite.title, "t");
    EXPECT_EQ(favorite.content, "c");
    EXPECT_EQ(favorite.sourceId, 5);
    EXPECT_EQ(favorite.sourceCategory, 3);
    EXPECT_EQ(favorite.createTime, 200);
    EXPECT_EQ(favorite.sourceCreateTime, 100);
    EXPECT_EQ(favorite.authorName, "a");
    EXPECT_EQ(favorite.authorResId, "ar");
    EXPECT_EQ(favorite.resId, "r");
    EXPECT_EQ(favorite.mimeType, "image/png");
    EXPECT_EQ(favorite.attachmentName, "n");

    favorite.parseJsonData(Json(nullptr));  // null: unchanged
    EXPECT_EQ(favorite.title, "t");
    favorite.parseJsonData(Json::parse(R"({"id": 1, "title": ["t"], "createTime": "200"})"));
    EXPECT_EQ(favorite.favID, 1);
    EXPECT_EQ(favorite.title, std::nullopt);
    EXPECT_EQ(favorite.createTime, std::nullopt);
    EXPECT_EQ(favorite.content, std::nullopt);  // a missing key empties its field
}

}  // namespace
}  // namespace quenta
