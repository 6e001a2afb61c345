/*
 * Lays out the category table as a grid of picture buttons with captions under them, and passes
 * the caption of a tapped button to the caller's function.
 */
#include "iPhone/UI/Documents/MapCategoryPanel.h"

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

const std::vector<MapCategoryPanel::Category>& MapCategoryPanel::categories() {
    // The order here is the order on the panel, left to right and then down. A caption is both
    // shown and handed to the action, so a change of wording changes what is passed on too.
    static const std::vector<Category> all{{"美食", "icon_map_cate"},         {"快捷酒店", "icon_map_tavern"},
                                           {"星级酒店", "icon_map_starredHotel"}, {"公交站", "icon_map_bus"},
                                           {"银行", "icon_map_bank"},         {"加油站", "icon_map_gasStation"},
                                           {"KTV", "icon_map_KTV"},           {"超市", "icon_map_supermarket"}};
    return all;
}

std::shared_ptr<MapCategoryPanel> MapCategoryPanel::make(Rect frame, std::function<void(const std::string&)> chosen) {
    auto panel = std::make_shared<MapCategoryPanel>(frame);
    panel->setBackgroundColor(UIColor::rgba(214 / 255.0, 219 / 255.0, 220 / 255.0));
    for (size_t i = 0; i < categories().size(); ++i) {
        const Category& category = categories()[i];
        // Index 5 gives column 1 and row 1, so its button stands at x = 23 + 80 = 103 and y = 10 +
        // 60 = 70.
        const double column = static_cast<double>(i % 4);
        const double row = static_cast<double>(i / 4);
        auto button = std::make_shared<UIButton>(Rect{23 + 80 * column, 10 + 60 * row, 38, 38});
        button->setImage(UIImage::imageNamed(category.image), UIControl::normal);
        button->setImage(UIImage::imageNamed(category.image), UIControl::highlighted);
        // The handler keeps its own copies of the action and the caption, since it runs long after
        // this call has returned.
        button->addTarget(panel.get(), [chosen, caption = std::string(category.caption)](UIControl&) { chosen(caption); },
                          UIControl::touchUpInside);
        panel->addSubview(button);
        // Starts 4 points left of the button and is 8 wider, so both are centred on the same line:
        // 23 + 19 = 19 + 23 = 42.
        auto label = std::make_shared<UILabel>(Rect{19 + 80 * column, 50 + 60 * row, 46, 12});
        label->setText(category.caption);
        label->setFont(UIFont::systemFontOfSize(11));
        label->setTextAlignment(UITextAlignment::center);
        label->setTextColor(UIColor::rgba(86 / 255.0, 92 / 255.0, 101 / 255.0));
        label->setBackgroundColor(std::nullopt);
        panel->addSubview(label);
    }
    return panel;
}

}  // namespace quenta
