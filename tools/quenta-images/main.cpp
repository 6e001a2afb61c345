// quenta-images --out DIR --icon FILE: renders every picture of the catalogue to DIR/<name>.png
// and DIR/<name>@2x.png, writes DIR/LICENSES (the sources they are made from) and the
// application's 256 × 256 icon to FILE; --version prints its version. Pictures of DIR no longer in the catalogue are removed.
// Needs the Debian packages fonts-noto-color-emoji, fonts-material-design-icons-iconfont and
// fonts-noto-cjk.
#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "tools/quenta-images/Catalogue.h"
#include "tools/quenta-images/Illustrations.h"
#include "tools/quenta-images/Material.h"
#include "QuentaVersion.h"

namespace {

// Fixed text, not derived from the catalogue: a picture made from a new source needs its line
// added here.
constexpr const char* kLicenses =
    "Faces (emo_*): Noto Color Emoji, Debian package fonts-noto-color-emoji, SIL Open Font License 1.1\n"
    "Icons: Material Design Icons font, Debian package fonts-material-design-icons-iconfont, Apache License 2.0\n"
    "Captions: Noto Sans CJK, Debian package fonts-noto-cjk, SIL Open Font License 1.1\n"
    "Bars, buttons, fields, bubbles, marks, guide pages, launch picture and logo: drawn by tools/quenta-images, "
    "same licence as this repository\n";

QImage render(const quenta::images::Picture& picture, double scale) {
    // Adding 0.5 rounds to the nearest pixel: a width of 22.5 gives 23 pixels at scale 1 and 45 at
    // scale 2.
    QImage image(static_cast<int>(picture.size.width() * scale + 0.5), static_cast<int>(picture.size.height() * scale + 0.5),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the picture draws
    // nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Pictures draw in points at either scale, so the @2x file is drawn afresh with finer detail,
    // not enlarged from the small one.
    painter.scale(scale, scale);
    picture.draw(painter, picture.size);
    return image;
}

bool save(const QImage& image, const std::filesystem::path& file) {
    if (image.save(QString::fromStdString(file.string()), "PNG", 9)) return true;
    std::fprintf(stderr, "quenta-images: could not write %s\n", file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quenta::images;
    CLI::App app{"Renders the application's pictures"};
    app.set_version_flag("--version", std::string("quenta-images ") + kQuentaVersion);
    std::filesystem::path out, icon;
    app.add_option("--out", out, "the pictures' folder (Resources/Images)")->required();
    app.add_option("--icon", icon, "the application's icon file (Resources/quenta.png)")->required();
    CLI11_PARSE(app, argc, argv);

    // Qt picks its platform when the application object is built, so this must come first. It
    // replaces a value already set, and the tool runs without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    // Fonts can be registered only once the application object exists. A failure here leaves the
    // output folder untouched.
    if (!Material::load()) return 1;
    std::filesystem::create_directories(out);

    std::set<std::string> written;
    bool ok = true;
    for (const Picture& picture : catalogue()) {
        // A second picture of the same name would overwrite the first one's files, so the run
        // stops here, before the cleanup and LICENSES.
        if (!written.insert(picture.name).second) {
            std::fprintf(stderr, "quenta-images: %s is in the catalogue twice\n", picture.name.c_str());
            return 1;
        }
        // save stands left of && so that it still runs after an earlier failure: the other
        // pictures are written and each failed file is reported.
        ok = save(render(picture, 1), out / (picture.name + ".png")) && ok;
        ok = save(render(picture, 2), out / (picture.name + "@2x.png")) && ok;
    }
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        if (entry.path().extension() != ".png") continue;
        std::string stem = entry.path().stem().string();
        if (stem.ends_with("@2x")) stem.resize(stem.size() - 3);
        if (!written.contains(stem)) std::filesystem::remove(entry.path());
    }
    std::ofstream(out / "LICENSES") << kLicenses;
    // The logo is outside the catalogue, so it is not in the printed count, but failing to write
    // it still makes the exit code 1.
    ok = save(render({"quenta", QSizeF(256, 256), Illustrations::logo}, 1), icon) && ok;
    std::printf("%zu pictures in %s\n", written.size(), out.c_str());
    return ok ? 0 : 1;
}
