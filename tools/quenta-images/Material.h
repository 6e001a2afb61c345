#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <string>

#include "Platform/UIKit/UIColor.h"

class QPainter;

namespace quenta::images {

// The installed open material the pictures are made from (Debian packages
// fonts-noto-color-emoji, fonts-material-design-icons-iconfont and fonts-noto-cjk).
struct Material {
    static constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    static constexpr const char* kIconFont =
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
    static constexpr const char* kIconCodepoints =
        "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";
    static constexpr const char* kTextFamily = "Noto Sans CJK SC";

    // Loads the fonts and the icon names; false (with the reason on stderr) when one is missing.
    static bool load();

    // The named Material icon, as large as fits the box, centred, in the colour.
    static void icon(QPainter& painter, QRectF box, const std::string& name, UIColor colour);
    // The emoji (UTF-8) as large as fits the box, centred, in its own colours.
    static void emoji(QPainter& painter, QRectF box, const std::string& text);
    // One or more lines of text centred in the box.
    static void text(QPainter& painter, QRectF box, const QString& text, double pointSize, UIColor colour,
                     bool bold = false);
};

QColor toQColor(UIColor colour);

}  // namespace quenta::images
