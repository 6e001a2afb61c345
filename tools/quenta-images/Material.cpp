#include "tools/quenta-images/Material.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QFontDatabase>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>
#include <map>

namespace quenta::images {
namespace {

struct Loaded {
    QString emojiFamily;
    QString iconFamily;
    std::map<std::string, char32_t> codepoints;
};

Loaded& loaded() {
    static Loaded fonts;
    return fonts;
}

QString familyOf(const char* file) {
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}

// A font whose glyphs fill about `height` points: the ascent of both icon and emoji fonts is close
// to their em, so the pixel size is the box height.
QFont sizedFont(const QString& family, double height) {
    QFont font(family);
    font.setPixelSize(std::max(1, static_cast<int>(height)));
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void drawCentred(QPainter& painter, QRectF box, const QFont& font, const QString& text) {
    painter.save();
    painter.setFont(font);
    // The text's box, moved to the centre of the box and scaled to fit it.
    const QRectF ink = QFontMetricsF(font).boundingRect(text);
    const double scale = std::min(box.width() / ink.width(), box.height() / ink.height());
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-ink.center());
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

}  // namespace

QColor toQColor(UIColor colour) { return QColor::fromRgbF(colour.red, colour.green, colour.blue, colour.alpha); }

bool Material::load() {
    Loaded& fonts = loaded();
    fonts.emojiFamily = familyOf(kEmojiFont);
    fonts.iconFamily = familyOf(kIconFont);
    QFile codepoints(kIconCodepoints);
    if (fonts.emojiFamily.isEmpty() || fonts.iconFamily.isEmpty() || !codepoints.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "quenta-images: needs %s, %s and %s (Debian packages fonts-noto-color-emoji and "
                             "fonts-material-design-icons-iconfont)\n", kEmojiFont, kIconFont, kIconCodepoints);
        return false;
    }
    // Lines such as:	"chat": e0b7,
    static const QRegularExpression entry("\"([a-z0-9_]+)\":\\s*([0-9a-f]+)");
    auto matches = entry.globalMatch(QString::fromUtf8(codepoints.readAll()));
    while (matches.hasNext()) {
        const auto match = matches.next();
        fonts.codepoints[match.captured(1).toStdString()] = static_cast<char32_t>(match.captured(2).toUInt(nullptr, 16));
    }
    if (!QFontDatabase::families().contains(kTextFamily)) {
        std::fprintf(stderr, "quenta-images: needs the font %s (Debian package fonts-noto-cjk)\n", kTextFamily);
        return false;
    }
    return true;
}

void Material::icon(QPainter& painter, QRectF box, const std::string& name, UIColor colour) {
    const auto found = loaded().codepoints.find(name);
    if (found == loaded().codepoints.end()) {
        std::fprintf(stderr, "quenta-images: no icon named %s\n", name.c_str());
        std::exit(1);
    }
    painter.save();
    painter.setPen(toQColor(colour));
    // The icon font draws each glyph inside its em square: keep that square, not the ink box, so
    // that icons of one set line up.
    const double side = std::min(box.width(), box.height());
    QFont font = sizedFont(loaded().iconFamily, 100);
    painter.setFont(font);
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / 100, side / 100);
    painter.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, QString::fromUcs4(&found->second, 1));
    painter.restore();
}

void Material::emoji(QPainter& painter, QRectF box, const std::string& text) {
    drawCentred(painter, box, sizedFont(loaded().emojiFamily, 109), QString::fromStdString(text));
}

void Material::text(QPainter& painter, QRectF box, const QString& text, double pointSize, UIColor colour, bool bold) {
    painter.save();
    QFont font(kTextFamily);
    font.setPixelSize(static_cast<int>(pointSize * 4));
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(toQColor(colour));
    // Laid out at four times the size, so that hinting at small sizes does not move the glyphs.
    painter.translate(box.topLeft());
    painter.scale(0.25, 0.25);
    painter.drawText(QRectF(0, 0, box.width() * 4, box.height() * 4), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.restore();
}

}  // namespace quenta::images
