/*
 * Builds two windows for the custom text inputs: a search field with its results open, and a row
 * of name tokens. The search window connects the field to a data source whose functions share one
 * list of matches, then focuses the field and sets its text. The token window places each token
 * after measuring the one before it.
 */
#include <string>
#include <vector>

#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/RQPickerTextFieldCell.h"
#include "iPhone/UI/CustomUIkit/RQSearchTextField.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// A search field in a bar over a list, editing "张" with the matching names under it and the rest
// of the list darkened.
std::shared_ptr<UIWindow> searchResults() {
    auto window = std::make_shared<UIWindow>();
    auto list = std::make_shared<UIScrollView>(Rect{0, 20, 320, 548});
    list->setBackgroundColor(UIColor::white(1));
    auto bar = std::make_shared<UIView>(Rect{0, 0, 320, 44});
    bar->setBackgroundColor(UIColor::white(0.85));
    auto field = std::make_shared<RQSearchTextField>(Rect{8, 7, 304, 30});
    field->borderStyle = UITextField::BorderStyle::roundedRect;
    field->placeholder = "搜索联系人";
    field->showsDarkScreen = true;
    auto source = std::make_shared<RQMessageControllerDataSource>();
    // Shared by the three functions below: search rewrites the list, and the other two read it.
    // Each captures the pointer by value, so the list outlives this function.
    auto found = std::make_shared<std::vector<std::string>>();
    source->search = [found](const std::string& text) {
        found->clear();
        for (const char* name : {"张伟", "李娜", "张敏", "王磊", "张磊"}) {
            // A plain substring match, so "张" keeps 张伟, 张敏 and 张磊 and gives three rows. Empty text
            // would match all five names.
            if (std::string(name).find(text) != std::string::npos) found->push_back(name);
        }
    };
    source->numberOfRowsInSection = [found](UITableView&, int) { return static_cast<int>(found->size()); };
    source->cellForRowAtIndexPath = [found](UITableView&, NSIndexPath indexPath) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Result");
        cell->textLabel()->setText((*found)[indexPath.row]);
        return cell;
    };
    field->setDataSource(source);
    bar->addSubview(field);
    list->addSubview(bar);
    window->addSubview(list);
    // Focus comes before the text, so that the field is already being edited when "张" arrives, and
    // the data source is in place before both.
    field->becomeFirstResponder();
    field->setText("张");
    return window;
}

// A row of picked people as tokens, the second one selected.
std::shared_ptr<UIWindow> pickedTokens() {
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::white(1));
    double x = 10;
    int index = 0;
    for (const char* name : {"张伟", "李娜 (产品部)", "王磊"}) {
        auto token = RQPickerTextFieldCell::create();
        token->setLabel(name);
        token->setFrame({{x, 80}, token->sizeThatFits({})});
        // The counter is compared before it is increased, so only the second token, at index 1, is
        // selected.
        token->setSelected(index++ == 1);
        window->addSubview(token);
        // Leaves a gap of 6 between tokens. With x at 10, a token 50 wide would put the next one
        // at 66.
        x += token->frame().size.width + 6;
    }
    return window;
}

const GalleryRegistration textInputsRegistration("TextInputs", [] {
    return std::vector<GalleryState>{
        {"text-inputs-search-results", searchResults},
        {"text-inputs-picked-tokens", pickedTokens},
    };
});

}  // namespace
}  // namespace quenta
