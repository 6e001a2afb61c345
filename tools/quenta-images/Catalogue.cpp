#include "tools/quenta-images/Catalogue.h"

#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <iterator>
#include <utility>

#include "iPhone/UI/Base/Palette.h"
#include "tools/quenta-images/Illustrations.h"
#include "tools/quenta-images/Material.h"
#include "tools/quenta-images/Shapes.h"

namespace quenta::images {
namespace {

namespace P = Palette;
using Shapes::kWhite;
// A light red for buttons whose titles are dark.
constexpr UIColor kDangerTint = Palette::rgb(246, 190, 182);
constexpr UIColor kDangerTintPressed = Palette::rgb(232, 150, 140);

struct FaceEntry {
    std::string_view code;
    const char* emoji;
};

constexpr std::string_view kPickerFaces[] = {
#include "Resources/Faces/FaceTexts.inc"
};
constexpr const char* kFaceEmoji[] = {
#include "Resources/Faces/FaceEmoji.inc"
};
constexpr FaceEntry kHtmlFaces[] = {
#include "Resources/Faces/HtmlFaces.inc"
};

class Builder {
public:
    std::vector<Picture> pictures;

    void add(std::string name, QSizeF size, std::function<void(QPainter&, QSizeF)> draw) {
        pictures.push_back({std::move(name), size, std::move(draw)});
    }
    void bar(std::string name, QSizeF size, UIColor colour, UIColor edge, bool edgeAtTop = false) {
        add(std::move(name), size, [=](QPainter& p, QSizeF s) { Shapes::bar(p, s, colour, edge, edgeAtTop); });
    }
    void panel(std::string name, QSizeF size, double radius, UIColor colour, std::optional<UIColor> edge = {}) {
        add(std::move(name), size, [=](QPainter& p, QSizeF s) { Shapes::panel(p, s, radius, colour, edge); });
    }
    // A button shape and its pressed form.
    void button(const std::string& name, const std::string& pressed, QSizeF size, UIColor colour, UIColor down) {
        panel(name, size, P::kButtonCornerRadius, colour);
        if (!pressed.empty()) panel(pressed, size, P::kButtonCornerRadius, down);
    }
    // A white field with a grey border.
    void field(std::string name, QSizeF size) { panel(std::move(name), size, P::kFieldCornerRadius, P::kSurface, P::kFieldEdge); }
    void line(std::string name, QSizeF size, UIColor colour) {
        add(std::move(name), size, [=](QPainter& p, QSizeF s) { Shapes::fill(p, s, colour); });
    }
    void icon(std::string name, QSizeF size, std::string glyph, UIColor colour) {
        add(std::move(name), size, [=](QPainter& p, QSizeF s) { Material::icon(p, QRectF(QPointF(0, 0), s), glyph, colour); });
    }
    // An icon and its pressed (or selected) form in another colour.
    void icons(const std::string& name, const std::string& pressed, QSizeF size, const std::string& glyph, UIColor colour,
               UIColor down) {
        icon(name, size, glyph, colour);
        icon(pressed, size, glyph, down);
    }
    void tile(std::string name, QSizeF size, std::string glyph, UIColor colour, bool round = false) {
        add(std::move(name), size, [=](QPainter& p, QSizeF s) { Shapes::tile(p, s, colour, glyph, round); });
    }
    void face(std::string name, std::string emoji) {
        add(std::move(name), {24, 24}, [=](QPainter& p, QSizeF s) { Material::emoji(p, QRectF(QPointF(0, 0), s), emoji); });
    }
};

// The navigation and tab bars, the pop-up menus and the start screens.
void frame(Builder& b) {
    b.bar("qnTop_Bg", {320, P::kNavigationBarHeight}, P::kNavigationBar, P::kNavigationBarEdge);
    b.bar("qnBottomTab_Bg", {320, P::kTabBarHeight}, P::kTabBar, P::kTabBarEdge, true);
    const std::pair<const char*, const char*> tabs[] = {
        {"qnTabQN", "forum"}, {"qnTabAdd", "apartment"}, {"qnTabCore", "person"}, {"qnTabMore", "more_horiz"}};
    for (const auto& [name, glyph] : tabs) {
        b.icons(name, std::string(name) + "_hold", {30, 30}, glyph, P::kTabIcon, P::kTabIconSelected);
    }
    // The pop-up menu: light pieces stacked into one panel (its titles are dark).
    b.add("qnPoppingTop_Bg", {120, 44}, [](QPainter& p, QSizeF s) { Shapes::panelEnd(p, s, 6, P::kSurface, P::kFieldEdge, true); });
    b.add("qnPoppingCenter_Bg", {120, 44}, [](QPainter& p, QSizeF s) { Shapes::panelEnd(p, s, 0, P::kSurface, P::kFieldEdge, true); });
    b.add("qnPoppingBottom_Bg", {120, 44}, [](QPainter& p, QSizeF s) { Shapes::panelEnd(p, s, 6, P::kSurface, P::kFieldEdge, false); });
    b.line("qnPopping_line", {120, 1}, P::kLine);
    b.add("Default", {320, 480}, Illustrations::splash);
    b.add("Default-568h", {320, 568}, Illustrations::splash);
    b.add("StartBG", {320, 568}, Illustrations::startBackground);
    b.add("qnQun_bg", {320, 568}, Illustrations::guideBackground);
    for (int page = 1; page <= Illustrations::kGuidePages; ++page) {
        const std::string name = "greenhand_" + std::to_string(page);
        b.add(name, {320, 480}, [page](QPainter& p, QSizeF s) { Illustrations::guidePage(p, s, page); });
        b.add(name + "-568h", {320, 568}, [page](QPainter& p, QSizeF s) { Illustrations::guidePage(p, s, page); });
    }
    b.add("qnaboutlogo", {139, 133}, Illustrations::logo);
}

// Fields, buttons, tips and marks of the shared controls and the start screens.
void controls(Builder& b) {
    b.add("contentField_top", {280, 10}, [](QPainter& p, QSizeF s) {
        Shapes::panel(p, {s.width(), s.height() + 10}, P::kFieldCornerRadius, P::kSurface, P::kFieldEdge);
    });
    b.add("contentField_middle", {280, 1}, [](QPainter& p, QSizeF s) {
        Shapes::fill(p, s, P::kSurface);
        p.fillRect(QRectF(0, 0, 1, s.height()), toQColor(P::kFieldEdge));
        p.fillRect(QRectF(s.width() - 1, 0, 1, s.height()), toQColor(P::kFieldEdge));
    });
    b.add("contentField_bottom", {280, 10}, [](QPainter& p, QSizeF s) {
        p.translate(0, -10);
        Shapes::panel(p, {s.width(), s.height() + 10}, P::kFieldCornerRadius, P::kSurface, P::kFieldEdge);
    });
    // Fields at the size they are shown, or wide enough for the caps they are stretched with.
    b.field("inputFieldBg", {300, 140});
    b.field("editbox_bg2", {282, 85});
    b.field("input_dialogBox", {235, 40});
    b.field("input_bg", {40, 40});
    b.field("activity_input_bg", {64, 64});
    b.line("line", {280, 1}, P::kLine);
    b.line("separator_line", {320, 1}, P::kLine);
    b.line("dialogBoxLine", {280, 1}, P::kLine);
    b.line("icon_imgSend_line", {280, 1}, P::kLine);
    b.button("btn_cutOverNum", "", {25, P::kButtonHeight}, P::kButton, P::kButtonPressed);
    b.button("btn_quitEnter", "", {25, P::kButtonHeight}, P::kDangerButton, P::kDangerButtonPressed);
    // The member card's send button, 45 high, stretched with a left cap of 12.
    b.button("btn_qninvite_Bg", "", {25, 45}, P::kButton, P::kButtonPressed);
    // The chooser's done button: a dark title on the light button, white on the pressed one.
    b.panel("bottom_addmember_btn3", {25, 36}, P::kButtonCornerRadius, P::kSurface, P::kFieldEdge);
    b.panel("bottom_addmemberhold_btn3", {25, 36}, P::kButtonCornerRadius, P::kButton);
    // The input bar's send button: "hold" while it can send, "normal" while disabled.
    b.tile("buttonSend_hold", {52, 35}, "send", P::kButton);
    b.tile("buttonSend_normal", {52, 35}, "send", P::kLine);
    b.button("icon_imgSend_btn", "", {50, 32}, P::kButton, P::kButtonPressed);
    // The detail screen's end button is 23 points high, stretched with caps 25 and 7; its title is
    // dark grey, so the red is a light one.
    b.button("btn_termination_voting", "", {51, 15}, kDangerTint, kDangerTintPressed);
    b.button("bottomButton_delete", "bottomButton_deleteHold", {25, 36}, P::kDangerButton, P::kDangerButtonPressed);
    // Light buttons with dark titles, stretched with caps 20 and 15 on the album's 80 x 29 buttons
    // and up to 40 and 20 on wider ones: at this size every pair leaves both rounded ends whole.
    b.panel("buttonBg_1", {61, 29}, P::kButtonCornerRadius, P::kSurface, P::kFieldEdge);
    b.panel("buttonBg_1Hold", {61, 29}, P::kButtonCornerRadius, P::kLine, P::kFieldEdge);
    // The navigation bar's text buttons (caps 19 and 16).
    b.panel("btn_qnFont_Bg", {51, 32}, P::kButtonCornerRadius, P::kNavigationBarEdge, UIColor{1, 1, 1, 0.35});
    // The member management bar's buttons, stretched with caps 30 and 20.
    b.panel("btn_groupmembers_normal", {61, 36}, P::kButtonCornerRadius, P::kSurface, P::kFieldEdge);
    b.panel("btn_groupmembers_press", {61, 36}, P::kButtonCornerRadius, P::kLine, P::kFieldEdge);
    b.add("btn_qnReturn_Bg", {51, 32}, [](QPainter& p, QSizeF s) {
        Shapes::backButton(p, s, P::kNavigationBarEdge, UIColor{1, 1, 1, 0.35});
    });
    b.panel("toptips_bg", {22, 22}, 4, P::kTips, P::kTipsEdge);
    b.bar("tips_bg", {320, 31}, P::kNavigationBar, P::kNavigationBarEdge, true);  // white text
    b.panel("tooltips_bg", {277, 37}, 0, P::kTips, P::kTipsEdge);
    b.panel("toptips_btn", {60, 24}, 4, P::kSurface, P::kTipsEdge);
    b.icon("toptips_ic_error", {11, 25}, "error", P::kWarning);
    b.icon("toptips_detail", {60, 60}, "help_outline", P::kIconMuted);
    b.icons("tooltips_close", "tooltips_close_hold", {43, 37}, "close", P::kTextSecondary, P::kText);
    b.icon("tips_close", {24, 24}, "close", P::kSurface);  // on the hint bar
    b.icon("btn_qnEduce", {30, 30}, "ios_share", P::kSurface);  // the export button on the navigation bar
    b.add("unread_bg", {22, 22}, [](QPainter& p, QSizeF s) { Shapes::panel(p, s, 11, P::kBadge); });
    b.add("wattingBG", {120, 120}, [](QPainter& p, QSizeF s) { Shapes::panel(p, s, 10, P::kWaitPanel); });
    b.add("multi_selected_default", {22, 22}, [](QPainter& p, QSizeF s) { Shapes::roundMark(p, s, P::kIconMuted, false); });
    b.add("multi_selected_total", {22, 22}, [](QPainter& p, QSizeF s) { Shapes::roundMark(p, s, P::kButton, true); });
    b.add("icon_selected", {22, 22}, [](QPainter& p, QSizeF s) { Shapes::roundMark(p, s, P::kButton, true); });
    b.add("icon_unchecked", {22, 22}, [](QPainter& p, QSizeF s) { Shapes::roundMark(p, s, P::kIconMuted, false); });
    b.add("icon_checked", {22, 22}, [](QPainter& p, QSizeF s) { Shapes::roundMark(p, s, P::kButton, true); });
    b.add("qzone_selected", {22, 22}, [](QPainter& p, QSizeF s) { Shapes::roundMark(p, s, P::kButton, true); });
    b.add("checkbox_unchecked", {22, 22}, [](QPainter& p, QSizeF s) { Shapes::checkBox(p, s, P::kIconMuted, false); });
    b.add("checkbox_checked", {22, 22}, [](QPainter& p, QSizeF s) { Shapes::checkBox(p, s, P::kButton, true); });
    b.add("pageControlStateNormal", {7, 7}, [](QPainter& p, QSizeF s) { Shapes::dot(p, s, P::kLine); });
    b.add("pageControlStateHighlighted", {7, 7}, [](QPainter& p, QSizeF s) { Shapes::dot(p, s, P::kNavigationBar); });
    b.add("status_online", {10, 10}, [](QPainter& p, QSizeF s) { Shapes::dot(p, s, P::kOnline); });
    // The mark of a person who uses the program, on a head picture's corner or after a number.
    b.add("status_register", {10, 10}, [](QPainter& p, QSizeF s) { Shapes::tickBadge(p, s, P::kOnline); });
    b.add("btn_dot", {8, 8}, [](QPainter& p, QSizeF s) { Shapes::dot(p, s, P::kBadge); });
    b.add("voice_readed", {8, 8}, [](QPainter& p, QSizeF s) { Shapes::dot(p, s, P::kBadge); });
    b.icon("grayArrow", {30, 55}, "arrow_downward", P::kIconMuted);
    b.icon("arrow_in", {10, 14}, "chevron_right", P::kIconMuted);
    b.icon("arrow", {10, 14}, "chevron_right", P::kIconMuted);
    b.add("nodata", {155, 128}, Illustrations::noData);
    b.line("overflow", {320, 200}, P::kBackground);
    b.icon("download_failed", {60, 60}, "broken_image", P::kIconMuted);
    b.icon("msg_status_failed", {20, 20}, "error", P::kDangerButton);
    b.line("scroll_highlight", {20, 20}, UIColor{0, 0, 0, 0.08});
    b.add("groupface_textbg", {40, 16}, [](QPainter& p, QSizeF s) { Shapes::panel(p, s, 3, UIColor{0, 0, 0, 0.55}); });
}

// Default heads of people and groups, and the icons of the lists.
void heads(Builder& b) {
    const auto accent = [](size_t index) { return P::kAccents[index % std::size(P::kAccents)]; };
    b.tile("f00", {60, 60}, "person", P::kIconMuted);
    // The stock heads a person may take for the own card, "f01" to "f24".
    const char* const faces[] = {"face", "person", "mood", "boy", "girl", "elderly", "child_care", "emoji_emotions"};
    for (size_t n = 1; n <= 24; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "f%02zu", n);
        b.tile(name, {60, 60}, faces[(n - 1) % std::size(faces)], accent(n - 1));
    }
    b.tile("group_chat", {60, 60}, "groups", accent(0));
    b.tile("groupchat02", {60, 60}, "group", accent(1));
    b.tile("group_chat2", {60, 60}, "groups", accent(3));
    b.tile("qnAngel", {60, 60}, "support_agent", accent(4));
    b.tile("callBoard", {60, 60}, "campaign", accent(2));
    b.tile("conference_icon", {60, 60}, "phone_in_talk", accent(1));
    b.tile("btn_qnFigure", {60, 60}, "person_add", P::kIconMuted);
    b.tile("btn_qnFigure2", {60, 60}, "group_add", P::kIconMuted);
    b.tile("qnOComUsage", {48, 48}, "contacts", accent(0));
    b.tile("qnOFile", {48, 48}, "folder", accent(2));
    b.tile("qnONews", {48, 48}, "archive", accent(1));
    b.tile("qnOTel", {48, 48}, "phone_in_talk", accent(3));
    b.icon("btn_qnInter", {24, 24}, "groups", P::kIcon);
    b.icon("btn_qnTele", {24, 24}, "phone_in_talk", P::kIcon);
}

// The file-type icons: "ic_file_<kind>_blue" on an open chip, "..._black" elsewhere.
void files(Builder& b) {
    const std::tuple<const char*, const char*, UIColor> kinds[] = {
        {"htm", "HTM", P::kAccents[1]}, {"doc", "DOC", P::kAccents[0]}, {"xls", "XLS", Palette::rgb(30, 120, 60)},
        {"pdf", "PDF", P::kDangerButton}, {"txt", "TXT", P::kAccents[5]}, {"ppt", "PPT", P::kAccents[2]},
        {"music", "", P::kAccents[3]}, {"video", "", P::kAccents[4]}};
    for (const auto& [kind, label, colour] : kinds) {
        const std::string glyph = std::string(kind) == "music" ? "music_note" : std::string(kind) == "video" ? "movie" : "";
        const UIColor paint = colour;
        const QString text = label;
        b.add(std::string("ic_file_") + kind + "_blue", {26, 33},
              [=](QPainter& p, QSizeF s) { Shapes::document(p, s, paint, text, glyph); });
        b.add(std::string("ic_file_") + kind + "_black", {26, 33},
              [=](QPainter& p, QSizeF s) { Shapes::document(p, s, P::kTextSecondary, text, glyph); });
    }
    b.add("ic_file", {26, 33}, [](QPainter& p, QSizeF s) { Shapes::document(p, s, P::kIconMuted, "", "description"); });
    b.add("ic_file_download", {26, 33}, [](QPainter& p, QSizeF s) { Shapes::document(p, s, P::kIconMuted, "", "download"); });
}

// The faces: the picker's from its table, then those of a message's HTML form that are not among
// them, numbered on.
void faces(Builder& b) {
    static_assert(std::size(kFaceEmoji) == std::size(kPickerFaces));
    for (size_t index = 0; index < std::size(kFaceEmoji); ++index) b.face("emo_" + std::to_string(index + 1), kFaceEmoji[index]);
    size_t number = std::size(kPickerFaces);
    for (const FaceEntry& face : kHtmlFaces) {
        if (std::find(std::begin(kPickerFaces), std::end(kPickerFaces), face.code) != std::end(kPickerFaces)) continue;
        b.face("emo_" + std::to_string(++number), face.emoji);
    }
}

// The pictures the screens of conversations, groups, the organisation, activities, documents and
// telephone conferences name.
void comingScreens(Builder& b) {
    b.bar("activity_toolbar_bg", {320, 44}, P::kSurface, P::kLine, true);
    b.bar("toolbar_member_bg", {320, 44}, P::kSurface, P::kLine, true);
    b.bar("bottomDialog_Bg", {320, 50}, P::kSurface, P::kLine, true);
    b.bar("bottom_addmember_bg", {320, 50}, P::kSurface, P::kLine, true);
    b.bar("org_addmember_bg", {320, 50}, P::kSurface, P::kLine, true);
    b.bar("top_tab_bg", {320, 36}, P::kSurface, P::kLine);
    b.bar("qnOrgList_Bg", {320, 44}, P::kSurface, P::kLine);
    b.bar("qnQunList_Bg", {320, 60}, P::kSurface, P::kLine);
    b.bar("contact_detail_bg", {320, 150}, P::kNavigationBar, P::kNavigationBarEdge);
    b.line("photo_navigation", {320, 44}, UIColor{0, 0, 0, 0.6});
    // The microblog composer's menu, 320 × 62 as it is shown: dark under its white 11-point labels,
    // with a light plate under each of its four entries, whose icons are those of the light panels.
    b.add("top_more_bg", {320, 62}, [](QPainter& p, QSizeF s) {
        Shapes::bar(p, s, P::kTabBar, P::kTabBarEdge, false);
        for (const double left : {23.0, 103.0, 183.0, 263.0}) {
            p.save();
            p.translate(left, 6);
            Shapes::dot(p, {36, 36}, P::kBackground);
            p.restore();
        }
    });
    b.bar("group_bg", {320, 40}, P::kBackground, P::kLine);
    b.icon("group_wrap", {12, 12}, "arrow_right", P::kIconMuted);
    b.panel("exitmeeting_bg", {30, 30}, 8, P::kSurface, P::kLine);
    // Bubbles, stretched with caps up to 21 and 26.
    // The system message box: no tail, so the text laid 5 points inside its left edge stays inside.
    b.add("qnangel_diabox", {50, 36}, [](QPainter& p, QSizeF s) { Shapes::panel(p, s, 8, P::kTips); });
    b.add("popBg_in", {50, 56}, [](QPainter& p, QSizeF s) { Shapes::bubble(p, s, P::kSurface, false); });
    b.add("popBg_in_highlight", {50, 56}, [](QPainter& p, QSizeF s) { Shapes::bubble(p, s, P::kLine, false); });
    b.add("popBG_out", {50, 56}, [](QPainter& p, QSizeF s) { Shapes::bubble(p, s, Palette::rgb(205, 228, 255), true); });
    b.add("popBG_out_highlight", {50, 56}, [](QPainter& p, QSizeF s) { Shapes::bubble(p, s, Palette::rgb(170, 205, 245), true); });
    // Voice chips sit inside a message bubble or the input bar, which have their own tails: a
    // plain rounded strip, its corners inside the caps 10 (left) and 5 (top) it stretches by.
    b.add("voice_blue_bg", {22, 12}, [](QPainter& p, QSizeF s) { Shapes::panel(p, s, 5, Palette::rgb(205, 228, 255)); });
    b.add("voice_green_bg", {22, 12}, [](QPainter& p, QSizeF s) { Shapes::panel(p, s, 5, Palette::rgb(215, 240, 220)); });
    // The titled controls of a conference member's row (black titles).
    b.button("btn_host_hangup_phone", "", {60, 32}, kDangerTint, kDangerTintPressed);
    b.button("btn_host_out_meeting", "", {60, 32}, kDangerTint, kDangerTintPressed);
    b.button("btn_apply_speake", "", {68, 32}, P::kButton, P::kButtonPressed);
    b.button("btn_host_nospeake_down", "", {60, 32}, P::kButton, P::kButtonPressed);
    b.button("btn_host_nospeake", "", {60, 32}, P::kWarning, P::kButtonPressed);
    b.button("btn_host_call", "", {62, 32}, P::kOnline, P::kButtonPressed);
    // The titled buttons of the conference panel's bottom bar: dark titles on a light plate.
    b.panel("btn_thehost_management", {30, 30}, P::kButtonCornerRadius, P::kBackground, P::kFieldEdge);

    // Plain icons on light surfaces.
    const std::pair<const char*, const char*> icons[] = {
        {"btn_Private-letter", "forum"}, {"btn_add", "add"}, {"btn_cellPhone", "smartphone"},
        {"btn_cellPhone2", "phone_iphone"}, {"btn_email", "email"}, {"btn_message", "sms"},
        {"btn_play", "play_circle"},
        {"btn_qnInstall", "install_mobile"}, {"btn_qnqunmute", "notifications_off"},
        {"btn_qntransmit", "forward"}, {"btn_voting", "how_to_vote"},
        {"buttonAttachment_1", "attach_file"}, {"host_apply_speak", "record_voice_over"},
        {"ic_Investigation", "poll"}, {"ic_activity", "event"}, {"ic_add_file", "note_add"},
        {"ic_audioConference", "phone_in_talk"}, {"ic_comment_20", "comment"}, {"ic_expression", "insert_emoticon"},
        {"ic_group_sent", "send"}, {"ic_list_fold", "folder"}, {"ic_list_photo", "photo_library"}, {"ic_notice", "campaign"}, {"ic_voting", "how_to_vote"}, {"ic_photo", "photo_camera"}, {"ic_pic", "image"},
        {"ic_position", "place"}, {"ic_position2", "my_location"}, {"icon_video", "videocam"},
        {"icon_voiceBand", "graphic_eq"}, {"microphone", "mic"}, {"prohibit_speak", "mic_off"}, {"search", "search"},
        {"userGuide_flingPhoto", "swipe"},
        {"icon_map_KTV", "mic"}, {"icon_map_bank", "account_balance"}, {"icon_map_bus", "directions_bus"},
        {"icon_map_cate", "restaurant"}, {"icon_map_gasStation", "local_gas_station"},
        {"icon_map_starredHotel", "hotel"}, {"icon_map_supermarket", "local_grocery_store"},
        {"icon_map_tavern", "local_bar"}, {"voice0", "volume_mute"}, {"voice1", "volume_down"},
        {"voice2", "volume_up"}, {"voice3", "volume_up"}};
    for (const auto& [name, glyph] : icons) b.icon(name, {30, 30}, glyph, P::kIcon);
    // The map callout's "附近" button: a white arrow left of the text it shows at x 27, on the dark callout.
    b.add("button_nearby", {63, 35}, [](QPainter& p, QSizeF) { Material::icon(p, QRectF(5, 8, 19, 19), "near_me", P::kSurface); });
    b.icon("ic_position_blue", {30, 30}, "place", P::kButton);
    b.icon("voice_blue", {20, 20}, "volume_up", P::kButton);
    b.icon("voice_green", {20, 20}, "volume_up", P::kOnline);
    // The voice chip's icon while downloading, and the first picture of its playing animation.
    b.icon("voice_blue_icon", {20, 20}, "volume_mute", P::kButton);
    b.icon("voice_green_icon", {20, 20}, "volume_mute", P::kOnline);
    const char* waves[] = {"volume_mute", "volume_down", "volume_up"};
    for (int step = 1; step <= 3; ++step) {
        b.icon("voice_blue_animate" + std::to_string(step), {20, 20}, waves[step - 1], P::kButton);
        b.icon("voice_green_animate" + std::to_string(step), {20, 20}, waves[step - 1], P::kOnline);
    }
    // Icons with a pressed or selected form.
    const std::tuple<const char*, const char*, const char*> pairs[] = {
        {"btn_qnMute", "btn_qnMute_hold", "volume_off"},
        {"buttonFold", "buttonFoldHold", "unfold_less"}, {"buttonPosition", "buttonPositionHold", "place"},
        {"buttonSelectPic", "buttonSelectPicHold", "image"}, {"buttonTakePhoto", "buttonTakePhotoHold", "photo_camera"},
        {"buttonNotice_rest", "buttonNotice_hold", "notifications"}, {"button_notice_off", "button_notice_on", "campaign"}};
    for (const auto& [name, pressed, glyph] : pairs) b.icons(name, pressed, {30, 30}, glyph, P::kIcon, P::kButtonPressed);
    // The keep toggle of member cards sits in a 20-point header or a corner of the card.
    b.icons("btn_qnKeepCard", "btn_qnKeepCard_hold", {20, 20}, "star", P::kIcon, P::kButtonPressed);
    b.icon("buttonNotice_disabled", {30, 30}, "notifications", P::kLine);
    // The add-member button of the white member rows of the group and conference forms.
    b.icon("top_btn_addperson", {30, 30}, "person_add", P::kIcon);
    // The entries of the light grey function panels of groups and microblogs.
    const std::pair<const char*, const char*> panelIcons[] = {
        {"top_btn_Investigation", "poll"}, {"top_btn_activity", "event"},
        {"top_btn_append", "add"}, {"top_btn_notice", "campaign"}, {"top_btn_voting", "how_to_vote"}};
    for (const auto& [name, glyph] : panelIcons) b.icon(name, {30, 30}, glyph, P::kIcon);
    // White icons of the navigation bar.
    const std::pair<const char*, const char*> barIcons[] = {
        {"btn_qnArrowDown", "keyboard_arrow_down"}, {"btn_qnArrowUp", "keyboard_arrow_up"}, {"weibo_create", "edit"},
        {"weibo_refresh", "refresh"}, {"btn_qnAdd", "add_circle"}, {"btn_qnHome", "home"}, {"btn_qnUp", "arrow_upward"}};
    for (const auto& [name, glyph] : barIcons) b.icon(name, {30, 30}, glyph, kWhite);
    const std::pair<const char*, const char*> barPairs[] = {
        {"top_btn_arrow", "expand_more"}, {"top_btn_datted", "more_vert"}, {"top_btn_mylocation", "my_location"},
        {"top_btn_plus", "add"}};
    for (const auto& [name, glyph] : barPairs) {
        b.icons(name, std::string(name) + "_hold", {30, 30}, glyph, kWhite, UIColor{1, 1, 1, 0.6});
    }
}

}  // namespace

std::vector<Picture> catalogue() {
    Builder builder;
    frame(builder);
    controls(builder);
    heads(builder);
    files(builder);
    faces(builder);
    comingScreens(builder);
    return std::move(builder.pictures);
}

}  // namespace quenta::images
