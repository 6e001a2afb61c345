/*
 * Sorts files into numbered kinds by extension or MIME type and names the icon for a kind. One
 * table serves both lookups and the icon names, so an office, text or picture format is added in
 * one place. Sound and video stand outside the table: they are recognised by MIME prefix and get
 * their icons in iconName.
 */
#include "iPhone/UI/CustomUIkit/HVUIFileType.h"

#include <array>
#include <initializer_list>

#include "Core/Utils/CoreUtils.h"

namespace quenta::HVUIFileType {

namespace {

struct Kind {
    int type;
    const char* icon;  // "ic_file_<icon>_blue.png" / "..._black.png"
    std::initializer_list<std::string_view> extensions;
    std::initializer_list<std::string_view> mimeTypes;
};

constexpr int kPicture = 7;
constexpr int kSound = 8;
constexpr int kVideo = 9;

// The numbers are what callers store and pass to iconName, so they must stay distinct and leave 0
// for unknown files. A new row also needs a larger array size. Pictures have a null icon and so
// get the general one.
const std::array<Kind, 7> kKinds{{
    {1, "htm", {"htm", "html"}, {"text/html"}},
    {2, "doc", {"doc", "dot", "docx", "dotm", "docm", "dotx"},
     {"application/msword", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
      "application/vnd.ms-word.template.macroEnabled.12", "application/vnd.ms-word.document.macroEnabled.12",
      "application/vnd.openxmlformats-officedocument.wordprocessingml.template"}},
    {3, "xls", {"xls", "xlsx", "xltx", "xltm", "xlsm", "xlsb", "xlam"},
     {"application/vnd.ms-excel", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.template",
      "application/vnd.ms-excel.template.macroEnabled.12", "application/vnd.ms-excel.sheet.macroEnabled.12",
      "application/vnd.ms-excel.sheet.binary.macroEnabled.12", "application/vnd.ms-excel.addin.macroEnabled.12"}},
    {4, "pdf", {"pdf"}, {"application/pdf"}},
    {5, "txt", {"txt"}, {"text/plain"}},
    {6, "ppt", {"ppt", "pptx", "potx", "ppsx", "pptm", "potm", "ppam", "ppsm"},
     {"application/vnd.ms-powerpoint", "application/vnd.openxmlformats-officedocument.presentationml.presentation",
      "application/vnd.openxmlformats-officedocument.presentationml.template",
      "application/vnd.openxmlformats-officedocument.presentationml.slideshow",
      "application/vnd.ms-powerpoint.presentation.macroEnabled.12",
      "application/vnd.ms-powerpoint.template.macroEnabled.12",
      "application/vnd.ms-powerpoint.addin.macroEnabled.12",
      "application/vnd.ms-powerpoint.slideshow.macroEnabled.12"}},
    {kPicture, nullptr, {"jpg", "jpeg", "jpe", "png", "gif", "bmp", "tif", "tiff"},
     {"image/gif", "image/jpeg", "image/png", "image/tiff", "image/x-ms-bmp"}},
}};

bool contains(std::initializer_list<std::string_view> list, std::string_view value) {
    for (std::string_view each : list) {
        // An exact, case-sensitive match: "text/html; charset=utf-8" does not match "text/html".
        if (each == value) return true;
    }
    return false;
}

}  // namespace

int fromFileName(std::string_view name) {
    const std::string extension = CoreUtils::getExtensionFromFileName(name);
    for (const Kind& kind : kKinds) {
        if (contains(kind.extensions, extension)) return kind.type;
    }
    // Sound and video names end here as well, since no row lists their extensions: "song.mp3"
    // gives 0, though "audio/mpeg" gives 8 by MIME type.
    return 0;
}

int fromMimeType(std::string_view mimeType) {
    for (const Kind& kind : kKinds) {
        if (contains(kind.mimeTypes, mimeType)) return kind.type;
    }
    if (mimeType.starts_with("audio/")) return kSound;
    if (mimeType.starts_with("video/")) return kVideo;
    return 0;
}

std::string iconName(int type, bool openChip) {
    const char* icon = nullptr;
    for (const Kind& kind : kKinds) {
        if (kind.type == type) icon = kind.icon;
    }
    if (type == kSound) icon = "music";
    if (type == kVideo) icon = "video";
    // Reached for pictures, 0 and unknown numbers. Otherwise type 2 on an open chip gives
    // "ic_file_doc_blue.png", and type 8 on a select chip "ic_file_music_black.png".
    if (!icon) return "ic_file.png";
    return std::string("ic_file_") + icon + (openChip ? "_blue.png" : "_black.png");
}

}  // namespace quenta::HVUIFileType
