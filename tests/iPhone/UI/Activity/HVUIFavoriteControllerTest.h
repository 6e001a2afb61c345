/*
 * Supplies the favorites cases with stored favorites, an opened list and the texts it shows. A
 * case normally calls keep before open, since open returns only after the first page has been
 * answered; what is kept later has to be fetched by another query.
 */
#pragma once

#include <gtest/gtest.h>

#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Model/HVModelFavorite.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/Activity/HVUIExportFavController.h"
#include "iPhone/UI/Activity/HVUIFavoriteController.h"
#include "iPhone/UI/Activity/HVUIFavoriteTableView.h"
#include "iPhone/UI/Activity/HVUIFavoriteView.h"
#include "iPhone/UI/Activity/PullPagedList.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "tests/iPhone/UI/Activity/MicroblogScreenFixture.h"

// The fixture of the HVUIFavoriteController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Activity that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

// Frame numbers for reading request bodies. They are distinct from the names in HVFavoriteRequest,
// such as its own kQueryPre, which await listens for.
constexpr uint32_t kQueryPre = 11103;
constexpr uint32_t kExport = 11105;

class HVUIFavoriteControllerTest : public test::MicroblogScreenFixture {
protected:
    // Fields in extra replace the defaults of the same name and add the rest, such as an
    // attachment. Returns the id under which the user's favorite is stored.
    int64_t keep(const std::string& text, nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json favorite = {{"content", text}, {"title", "群"}, {"authorName", "Li"}};
        favorite.update(extra);
        return favorites.add(kMobile, std::move(favorite));
    }
    std::shared_ptr<HVUIFavoriteController> open(bool selecting = false) {
        auto screen = std::make_shared<HVUIFavoriteController>();
        screen->setCanSelected(selecting);
        screen->setHidesBottomBarWhenPushed(true);
        // The push happens inside the wait because it triggers the first page's query; the mode
        // has to be set before it.
        await(HVFavoriteRequest::kQueryPre, [&] { push(screen); });
        return screen;
    }
    static std::vector<std::string> texts(const HVUIFavoriteTableView& table) {
        std::vector<std::string> shown;
        // A favorite without content reads as "", so the result keeps one entry per row.
        for (const auto& favorite : table.favoriteArray()) shown.push_back(favorite->content.value_or(""));
        return shown;
    }
};

}  // namespace quenta::test
