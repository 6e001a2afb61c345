#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <utility>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Foundation/PercentEscapes.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/CustomUIkit/RQFaceData.h"
#include "iPhone/UI/CustomUIkit/HVUIFileType.h"
#include "iPhone/UI/Frame/HVNewcomerGuide.h"

namespace quenta {
namespace {

const std::filesystem::path kSources = QUENTA_SOURCE_DIR;

std::string stem(std::string name) {
    if (name.ends_with(".png")) name.resize(name.size() - 4);
    if (name.ends_with("@2x")) name.resize(name.size() - 3);
    return name;
}

// The names written out in the sources: the arguments of imageNamed("<name>") and, in the screens,
// the texts "<name>.png" (the core's ".png" texts are file names of its caches). A picture name
// without ".png" is only ever written inside such a call.
std::set<std::string> literalNames() {
    static const std::regex png(R"re("([A-Za-z][A-Za-z0-9_@-]*)\.png")re");
    static const std::regex call(R"re(imageNamed\(\s*"([^"]+)")re");
    std::set<std::string> names;
    const std::pair<const char*, bool> folders[] = {{"iPhone", true}, {"tools/quenta-gallery", true}, {"Core", false}};
    for (const auto& [folder, screens] : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kSources / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") continue;
            std::ifstream file(entry.path());
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            for (const std::regex* pattern : {&png, &call}) {
                if (pattern == &png && !screens) continue;
                for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) {
                    names.insert(stem((*it)[1]));
                }
            }
        }
    }
    return names;
}

// The names built from tables: the faces, the file-type icons, the guide pages and the launch
// picture of both screen heights, and the faces of a message's HTML form.
std::set<std::string> builtNames() {
    std::set<std::string> names;
    const auto faces = RQFaceData::getInstance();
    for (int index = 0; index < RQFaceData::kFaceCount; ++index) {
        names.insert(stem(*faces->getFileNameFromText(*faces->getTextFromIndex(index))));
    }
    for (int type = 0; type <= 10; ++type) {
        for (const bool open : {false, true}) names.insert(stem(HVUIFileType::iconName(type, open)));
    }
    for (const std::string height : {"", "-568h"}) {
        names.insert("Default" + height);
        for (int page = 1; page <= HVNewcomerGuide::kPages; ++page) names.insert("greenhand_" + std::to_string(page) + height);
    }
    struct HtmlFace {
        std::string_view code, emoji;
    };
    constexpr HtmlFace kHtmlFaces[] = {
#include "Resources/Faces/HtmlFaces.inc"
    };
    std::string allFaces;
    for (const auto& face : kHtmlFaces) allFaces += face.code;
    const std::string html = Utils::getHtmlString(allFaces);
    static const std::regex source(R"re(src='file://[^']*/([^'/]+)')re");
    int pictures = 0;
    for (std::sregex_iterator it(html.begin(), html.end(), source), end; it != end; ++it, ++pictures) {
        names.insert(stem(PercentEscapes::replacePercentEscapes((*it)[1].str())));
    }
    EXPECT_EQ(pictures, static_cast<int>(std::size(kHtmlFaces)));
    return names;
}

TEST(ImageNamesTest, EveryPictureTheCodeNamesIsThereAtBothScales) {
    const auto folder = UIImage::imagesFolder();
    std::set<std::string> names = literalNames();
    EXPECT_GT(names.size(), 50u);  // the scan found the sources
    names.merge(builtNames());
    for (const auto& name : names) {
        for (const std::string& file : {name + ".png", name + "@2x.png"}) {
            const auto image = UIImage::imageWithContentsOfFile(folder / file);
            EXPECT_NE(image, nullptr) << file;
        }
        if (const auto one = UIImage::imageWithContentsOfFile(folder / (name + ".png")),
            two = UIImage::imageWithContentsOfFile(folder / (name + "@2x.png"));
            one && two) {
            EXPECT_NEAR(two->size().width, one->size().width * 2, 1) << name;  // the same picture at twice the pixels
        }
    }
}

}  // namespace
}  // namespace quenta
