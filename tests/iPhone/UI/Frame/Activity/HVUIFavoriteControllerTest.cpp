/*
 * Exports one kept record first against a service that refuses and then against one that accepts.
 * The refusal must leave the form usable with its name intact, because the second export is sent
 * from the same form.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "tests/iPhone/UI/Activity/HVUIFavoriteControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUIFavoriteControllerTest, ASecondPressWaitsForTheAnswerAndSuccessEndsOnTheDocuments) {
    const int64_t a = keep("a");
    const auto browsing = open();
    const auto exporter = std::make_shared<HVUIExportFavController>();
    exporter->setArrID({a});
    push(exporter);
    exporter->nameField()->setText("周报");

    service.on(kExport, service::Script::answerState(9, "失败"));
    // Both presses fall inside one wait, so the second comes while the first request is open and
    // must add no request.
    await(HVFavoriteRequest::kExport, [&] {
        exporter->exportFav();
        exporter->exportFav();
    });
    EXPECT_EQ(bodiesOf(kExport).size(), 1u);
    ASSERT_FALSE(toasts->toasts().empty());
    EXPECT_EQ(toasts->toasts().back().text, "导出失败");
    EXPECT_EQ(exporter->nameField()->text(), "周报");

    service.on(kExport, service::Script::answer(nlohmann::json{{"stateCode", 0}, {"url", "http://127.0.0.1/doc"}}));
    await(HVFavoriteRequest::kExport, [&] { exporter->exportFav(); });
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), "导出成功");
    driver().pressAlertButton(0);
    settle();
    // The list and the form already take two places, so documents pushed above them would make the
    // stack deeper than two.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIMyDocumentController>(topController()));
    EXPECT_EQ(bodiesOf(kExport).back()["favoriteIds"], nlohmann::json::array({a}));
}

}  // namespace
}  // namespace quenta::test
