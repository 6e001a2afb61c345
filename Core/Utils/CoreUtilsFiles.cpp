/*
 * Maps resource ids and names to files below the documents folder, and reads, writes, copies and
 * marks those files. Path builders come first in each operation and answer an unusable name with
 * an empty path, which the readers and writers turn into an absent or false result. Building an
 * image path creates no folder, whereas building a document or attachment path does. File system
 * errors are reported through return values or ignored, using the overloads that take an error
 * code.
 */
#include <cstdio>
#include <fstream>
#include <iterator>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/ImageHelper.h"
#include "Core/Utils/SafeFileName.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/PrivateFolder.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

namespace fs = std::filesystem;

namespace {

constexpr const char* kImageFolder = "res/image";
constexpr const char* kDocumentFolder = "res/doc";
constexpr const char* kAttachmentFolder = "MsgImages";
// Images and documents come again from the service when lost: written whole, without a flush.
constexpr AtomicFile::Options kDownloadedFile{.ownerOnly = true, .flushToDisk = false};

// The folder below the documents folder, created with its parents (errors are ignored).
fs::path documentsFolder(const char* relative) {
    const fs::path folder = DataLocations::documents() / relative;
    PrivateFolder::make(folder);
    return folder;
}

fs::path imageFile(std::string_view name, std::string_view suffix) {
    // Tested before the suffix is added; otherwise an empty id would yield a usable name such as
    // "_200.png".
    if (name.empty()) return {};
    return SafeFileName::inFolder(DataLocations::documents() / kImageFolder, std::string(name) + std::string(suffix));
}

std::optional<Bytes> readFile(const fs::path& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // Only a file that cannot be opened is absent; an existing empty file gives empty bytes.
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

fs::path CoreUtils::getDocumentFullName(std::string_view name) {
    const fs::path documents = DataLocations::documents();
    // Normalising first moves any escaping ".." to the front, so looking at the first component is
    // enough: "a/../b" becomes "b", while "a/../../x" becomes "../x" and is refused. This works on
    // the text alone and does not resolve symbolic links.
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.empty()) return documents;
    if (relative.is_absolute() || *relative.begin() == "..") return {};
    return documents / relative;
}

fs::path CoreUtils::getDocumentFullName(std::string_view name, std::string_view folder) {
    // The folder may have several levels, but the name must be a single component inside it.
    const fs::path directory = getDocumentFullName(folder);
    if (directory.empty()) return {};
    PrivateFolder::make(directory);
    return SafeFileName::inFolder(directory, name);
}

bool CoreUtils::fileIsExist(const fs::path& path) {
    std::error_code ignored;
    return !path.empty() && fs::exists(path, ignored);
}

namespace {

// The played mark of a file: an empty file beside it, which never stands in the way of deleting,
// renaming or replacing the file itself.
fs::path playedMarkOf(const fs::path& path) {
    // Appends to the whole name, keeping the extension: "a.png" is marked by "a.png.played".
    fs::path mark = path;
    mark += ".played";
    return mark;
}

}  // namespace

void CoreUtils::deleteMMSAttachFile(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(playedMarkOf(path), ignored);
}

fs::path CoreUtils::getMMSAttachFullName(std::string_view name) {
    const std::string seconds = std::to_string(getLongFormatWithNowDate() / 1000);
    // Name "a" at second 1700000000 gives "a_1700000000.png".
    const std::string file = name.empty() ? seconds + ".png" : std::string(name) + "_" + seconds + ".png";
    return getDocumentFullName(file, kAttachmentFolder);
}

bool CoreUtils::writeToFileWithMsgImgData(ByteView data, std::string_view name) {
    // imageFile only computes the path, so the folder has to be made before the write.
    documentsFolder(kImageFolder);
    return AtomicFile::write(imageFile(name, ".png"), data, kDownloadedFile);
}

bool CoreUtils::writeToFileWithData(ByteView data, std::string_view name) {
    return writeToFileWithMsgImgData(data, name);
}

std::optional<std::string> CoreUtils::writeImageToLocalWithData(const Bytes& data) {
    constexpr double kMessageImageSide = 200;
    const auto image = UIImage::imageWithData(data);
    if (!image) return std::nullopt;
    const std::string resID = getUUID();
    const Bytes messageImage = ImageHelper::imageData(image, kMessageImageSide, kMessageImageSide);
    // The order matters for the cleanup: the scaled picture is written first and the original
    // last, so a failure can leave only the "_200" file behind, and that is the one removed below.
    // The id is handed out only when both files exist.
    if (!messageImage.empty() && writeToFileWithData(messageImage, resID + "_200") && writeToFileWithData(data, resID)) {
        return resID;
    }
    deleteMMSAttachFile(getMsgImgWithResID(resID));
    return std::nullopt;
}

fs::path CoreUtils::getMsgImgWithResID(std::string_view resID) { return imageFile(resID, "_200.png"); }

fs::path CoreUtils::getNormalImgWithResID(std::string_view resID) { return imageFile(resID, ".png"); }

fs::path CoreUtils::getHeaderFileNameWithResID(std::string_view resID) { return imageFile(resID, "_96.png"); }

std::optional<std::string> CoreUtils::getResIDfromImgPath(std::string_view path) {
    constexpr std::size_t kResIDLength = 36;
    const std::size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The length test comes first so that index 36 exists. Only length, separator and ASCII are
    // checked, so 36 other ASCII characters pass as an id too.
    if (last.size() <= kResIDLength || (last[kResIDLength] != '_' && last[kResIDLength] != '.')) return std::nullopt;
    for (char c : last.substr(0, kResIDLength)) {
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;  // an id is ASCII
    }
    return std::string(last.substr(0, kResIDLength));
}

fs::path CoreUtils::getDocFileNameWithResInfo(const HVResourceInfo& info) {
    if (!info.resID() || info.resID()->empty()) return {};
    const std::string& resID = *info.resID();
    const std::string mime = info.resMimeType().value_or("");
    std::string name;
    // With id X, "report.pdf" becomes "X.report.pdf", but an HTML file loses its display name and
    // becomes "X.html". A name without a dot is not used at all; the MIME type then supplies the
    // ending.
    if (info.resName() && info.resName()->find('.') != std::string::npos) {
        name = mime == "text/html" ? resID + ".html" : resID + "." + *info.resName();
    } else {
        const std::string shortType = getTypeByMime(mime);
        name = shortType.empty() ? resID : resID + "." + shortType;
    }
    return SafeFileName::inFolder(documentsFolder(kDocumentFolder), name);
}

bool CoreUtils::writeToDocFileWithData(ByteView data, const HVResourceInfo& info) {
    return AtomicFile::write(getDocFileNameWithResInfo(info), data, kDownloadedFile);
}

std::optional<std::string> CoreUtils::importDocToLocal(const fs::path& file, std::string_view resName) {
    HVResourceInfo info;
    info.setResID(getUUID());
    info.setResMimeType(getMimeByFilename(file));
    info.setResName(std::string(resName));
    // All three fields must be set before this call, which derives the file name from them. The
    // type comes from the source file's extension, not from the display name.
    const fs::path target = getDocFileNameWithResInfo(info);
    std::error_code error;
    if (target.empty() || !fs::is_regular_file(file, error) ||
        !fs::copy_file(file, target, fs::copy_options::overwrite_existing, error)) {
        return std::nullopt;
    }
    // The copy may take over the source's permissions, so they are narrowed to the owner's. A
    // failure here does not undo the import.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, error);
    return info.resID();
}

std::optional<Bytes> CoreUtils::readDataWithFile(const HVResourceInfo& info) {
    // A resource without a type counts as an image, so it is looked up in res/image and never
    // among the documents.
    if (isImageWithMimeType(info.resMimeType())) return readFile(getNormalImgWithResID(info.resID().value_or("")));
    return readFile(getDocFileNameWithResInfo(info));
}

std::optional<Bytes> CoreUtils::readMsgImgToDataWithFile(std::string_view name) { return readFile(imageFile(name, ".png")); }

std::optional<Bytes> CoreUtils::readToDataWithFile(std::string_view name) { return readFile(imageFile(name, "_200.png")); }

std::string CoreUtils::getDocFileSizeString(int64_t bytes) {
    double size = static_cast<double>(bytes);
    const char* unit = "B";
    // The comparison is strict, so exactly 1024 bytes stay "1024.00B" and 1025 give "1.00K". "M"
    // is the largest unit: 5 GiB reads "5120.00M".
    if (size > 1024) {
        size /= 1024;
        unit = "K";
        if (size > 1024) {
            size /= 1024;
            unit = "M";
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", size, unit);
    return text;
}

std::string CoreUtils::getDocFileSizeStringWithFileName(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? std::string("1.0KB") : getDocFileSizeString(static_cast<int64_t>(size));
}

std::string CoreUtils::getDocFileSizeNameWithResInfo(const HVResourceInfo& info) {
    return getDocFileSizeStringWithFileName(getDocFileNameWithResInfo(info));
}

bool CoreUtils::isFileImmutable(const fs::path& path) {
    std::error_code error;
    // The file is tested as well as the mark, so a mark left without its file does not count.
    return !path.empty() && fs::is_regular_file(path, error) && fs::exists(playedMarkOf(path), error);
}

bool CoreUtils::setFileImmutable(const fs::path& path) {
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error)) return false;
    // Opening the stream is what creates the empty mark; nothing is written to it, and marking a
    // file twice changes nothing.
    std::ofstream mark(playedMarkOf(path), std::ios::binary);
    return static_cast<bool>(mark);
}

}  // namespace quenta
