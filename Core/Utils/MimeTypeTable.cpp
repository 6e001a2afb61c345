/*
 * Answers two lookups from constant tables: from a file extension to a MIME type, and from a MIME
 * type to a short type name. The two can be chained: "docx" gives the long wordprocessingml type,
 * and that type gives "doc". Both scan their table from the top and compare whole strings byte by
 * byte, so case matters. The second lookup falls back to the family of the type for audio and
 * video. Nothing here changes at run time, so calls may come in any order and from several
 * threads.
 */
#include "Core/Utils/MimeTypeTable.h"

#include <utility>

namespace quenta::MimeTypeTable {

namespace {

// Each extension stands here once, in lower case and without its dot, while several may share one
// MIME type: "jpg", "jpeg" and "jpe" all give image/jpeg. A MIME type entered here gets a short
// type only if the second table spells it identically or it begins with audio/ or video/, so check
// both tables when changing one.
constexpr std::pair<std::string_view, std::string_view> kMimeByExtension[] = {
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"jpe", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"bmp", "image/x-ms-bmp"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"doc", "application/msword"},
    {"dot", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"dotx", "application/vnd.openxmlformats-officedocument.wordprocessingml.template"},
    {"docm", "application/vnd.ms-word.document.macroEnabled.12"},
    {"dotm", "application/vnd.ms-word.template.macroEnabled.12"},
    {"xls", "application/vnd.ms-excel"},
    {"xlt", "application/vnd.ms-excel"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"xltx", "application/vnd.openxmlformats-officedocument.spreadsheetml.template"},
    {"xlsm", "application/vnd.ms-excel.sheet.macroEnabled.12"},
    {"xltm", "application/vnd.ms-excel.template.macroEnabled.12"},
    {"xlsb", "application/vnd.ms-excel.sheet.binary.macroEnabled.12"},
    {"xlam", "application/vnd.ms-excel.addin.macroEnabled.12"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"pot", "application/vnd.ms-powerpoint"},
    {"pps", "application/vnd.ms-powerpoint"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"potx", "application/vnd.openxmlformats-officedocument.presentationml.template"},
    {"ppsx", "application/vnd.openxmlformats-officedocument.presentationml.slideshow"},
    {"pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.12"},
    {"potm", "application/vnd.ms-powerpoint.template.macroEnabled.12"},
    {"ppam", "application/vnd.ms-powerpoint.addin.macroEnabled.12"},
    {"ppsm", "application/vnd.ms-powerpoint.slideshow.macroEnabled.12"},
    {"pdf", "application/pdf"},
    {"html", "text/html"},
    {"htm", "text/html"},
    {"txt", "text/plain"},
    {"xml", "text/xml"},
    {"csv", "text/csv"},
    {"rtf", "text/rtf"},
    {"json", "application/json"},
    {"zip", "application/zip"},
    {"rar", "application/x-rar-compressed"},
    {"mp3", "audio/mpeg"},
    {"m4a", "audio/mp4"},
    {"aac", "audio/aac"},
    {"wav", "audio/wav"},
    {"amr", "audio/amr"},
    {"caf", "audio/x-caf"},
    {"ogg", "audio/ogg"},
    {"mp4", "video/mp4"},
    {"m4v", "video/x-m4v"},
    {"mov", "video/quicktime"},
    {"3gp", "video/3gpp"},
    {"avi", "video/x-msvideo"},
};

// Exact matches, tested in this order; then the "audio/" and "video/" families.
constexpr std::pair<std::string_view, std::string_view> kShortTypeByMime[] = {
    {"image/jpeg", "jpeg"},
    {"image/png", "png"},
    {"image/x-ms-bmp", "bmp"},
    {"application/msword", "doc"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "doc"},
    {"application/vnd.ms-word.template.macroEnabled.12", "doc"},
    {"application/vnd.ms-word.document.macroEnabled.12", "doc"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.template", "doc"},
    {"application/vnd.ms-excel", "xls"},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xls"},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.template", "xls"},
    {"application/vnd.ms-excel.template.macroEnabled.12", "xls"},
    {"application/vnd.ms-excel.sheet.macroEnabled.12", "xls"},
    {"application/vnd.ms-excel.sheet.binary.macroEnabled.12", "xls"},
    {"application/vnd.ms-excel.addin.macroEnabled.12", "xls"},
    {"application/vnd.ms-powerpoint", "ppt"},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "ppt"},
    {"application/vnd.openxmlformats-officedocument.presentationml.template", "ppt"},
    {"application/vnd.openxmlformats-officedocument.presentationml.slideshow", "ppt"},
    {"application/vnd.ms-powerpoint.presentation.macroEnabled.12", "ppt"},
    {"application/vnd.ms-powerpoint.template.macroEnabled.12", "ppt"},
    {"application/vnd.ms-powerpoint.addin.macroEnabled.12", "ppt"},
    {"application/vnd.ms-powerpoint.slideshow.macroEnabled.12", "ppt"},
    {"application/pdf", "pdf"},
    {"text/html", "html"},
    {"text/plain", "txt"},
    {"text/xml", "xml"},
};

}  // namespace

// The argument is compared as it stands, so "PDF" and ".pdf" both find nothing. The result points
// at a string literal and stays valid for the whole run.
std::string_view mimeForExtension(std::string_view extension) {
    for (const auto& [known, mime] : kMimeByExtension) {
        if (known == extension) return mime;
    }
    // This view has a null data pointer as well as size 0, so callers should test empty() and not
    // hand data() to a C function.
    return {};
}

// Only the bare type matches a row: "text/html; charset=utf-8" is not equal to "text/html" and
// gives the empty text.
std::string_view shortTypeForMime(std::string_view mime) {
    for (const auto& [known, shortType] : kShortTypeByMime) {
        if (known == mime) return shortType;
    }
    // Reached only when no row matched, so a row added for one audio type would win over its
    // family. "mp3" maps to audio/mpeg, which has no row and becomes "audio" here.
    if (mime.starts_with("audio/")) return "audio";
    if (mime.starts_with("video/")) return "video";
    // Types such as application/zip end here, and so does the empty text that mimeForExtension()
    // returns for an unknown extension.
    return {};
}

}  // namespace quenta::MimeTypeTable
