#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Utils/Date.h"
#include "Core/Utils/HVResourceInfo.h"
#include "Platform/Foundation/Bytes.h"

namespace quenta {

class DateFormatter;

// The toolbox every layer uses: texts, dates, identity, file types and the cached-resource files
// of the documents folder:
//   res/image/<resID>.png      full-size image
//   res/image/<resID>_200.png  message-size image
//   res/image/<resID>_96.png   avatar
//   res/doc/<document name>    documents (getDocFileNameWithResInfo)
//   MsgImages/<name>_<s>.png   multimedia-message attachments
// ".png" is part of the naming scheme, not a statement about the content. Every resource id and
// name is reduced to one safe path component, so no input leaves its folder; an unusable one
// gives no path (empty), no file and a failed write.
class CoreUtils {
public:
    // Texts ---------------------------------------------------------------------------------
    // The text without leading and trailing white space and line breaks.
    static std::string stringByTrimmingWhitespace(std::string_view text);
    // The UTF-16 length of that trimmed text.
    static std::size_t lengthOfStringByTrimmingWhitespace(std::string_view text);
    // True for a text made only of white space and line breaks (the empty text included).
    static bool isWhitespaceAndNewlines(std::string_view text);
    // True for a text with at least one character.
    static bool IsStringWithAnyText(const std::optional<std::string>& object);
    // The number without " ", "-", "(" and ")".
    static std::string filterMobileNumber(std::string_view text);
    // True when a begins with b, ignoring case (false for an empty b).
    static bool compareCaseInsense(std::string_view a, std::string_view b);
    // True when a contains b (false for an empty b).
    static bool rangeOfToString(std::string_view a, std::string_view b);
    static bool rangeOfToStringArray(const std::vector<std::string>& texts, std::string_view b);
    // Always false: the pinyin-aware test is Utils::isHasInCapital.
    static bool isHasInCapital(std::string_view name, std::string_view key);

    // Dates, in the device's time zone ------------------------------------------------------
    // This thread's formatter (made on first use; it follows a change of the device's zone).
    static DateFormatter& threadDateFormatter();
    // Milliseconds since 1970, truncated toward zero.
    static int64_t getLongFormatWithDate(Date date);
    static int64_t getLongFormatWithNowDate();
    // The date at the whole seconds of the milliseconds (the milliseconds are dropped).
    static Date getDateFormatWithLong(int64_t millis);
    // Seconds from the date to today's 00:00:00 (positive for a date before today).
    static double timeIntervalWithZeroTodayDate(Date date);
    // Whole days (24-hour spans by the calendar) from the date to now.
    static int64_t daysAgoWithDate(Date date);
    // "今天" 0 days ago, "昨天" 1 day ago, else getStringWithNormalDate.
    static std::string getStringWithDate(Date date);
    // "今天" from today's 00:00 to 24 hours later, "昨天" in the 24 hours before, else "MM月dd日".
    static std::string getMonthDayStringWithDate(Date date);
    // "MM月dd日" in the current year, else "yyyy年MM月dd日".
    static std::string getMonthDayStringWithDateEx(Date date);
    static std::string getMonthDayStringWithDateEx2(Date date);  // "MM-dd HH:mm"
    static std::string getStringWithNormalDate(Date date);       // "yyyy年MM月dd日"
    static std::string getTimeStringWithDate(Date date);         // "HH:mm"

    // Identity and framing ------------------------------------------------------------------
    // A new random UUID, upper case with hyphens (36 characters).
    static std::string getUUID();
    // The device's identifier; its first 6 characters on a simulator or an iPod touch.
    static std::string getClientNativeId();
    // The first four bytes as an unsigned big-endian number; 0 for fewer than 4 bytes.
    static uint32_t getPackageHeaderSize(const Bytes& data);

    // File types ----------------------------------------------------------------------------
    // The trimmed name's text after its last ".", in lower case; empty without one.
    static std::string getExtensionFromFileName(std::string_view name);
    // The MIME type of the path's extension; "application/octet-stream" when unknown.
    static std::string getMimeByFilename(const std::filesystem::path& path);
    // The short type of a MIME type (MimeTypeTable); empty for an unknown or empty one.
    static std::string getTypeByMime(std::string_view mime);
    // True for exactly "voice", the system's mark for voice messages.
    static bool isVoiceWithMimeType(std::string_view mime);
    // True for gif, jpeg, png, tiff and x-ms-bmp images, and for no type at all.
    static bool isImageWithMimeType(const std::optional<std::string>& mime);

    // Files ---------------------------------------------------------------------------------
    // documents/name (the name may hold sub-folders; empty when it would leave the folder).
    static std::filesystem::path getDocumentFullName(std::string_view name);
    // documents/folder/name, creating the folder; empty for an unusable name or folder.
    static std::filesystem::path getDocumentFullName(std::string_view name, std::string_view folder);
    static bool fileIsExist(const std::filesystem::path& path);
    // Removes the file and its played mark; errors are ignored.
    static void deleteMMSAttachFile(const std::filesystem::path& path);
    // MsgImages/<name>_<seconds>.png, or MsgImages/<seconds>.png without a name.
    static std::filesystem::path getMMSAttachFullName(std::string_view name);
    // Writes the data atomically to res/image/<name>.png; returns whether it succeeded.
    static bool writeToFileWithMsgImgData(ByteView data, std::string_view name);
    static bool writeToFileWithData(ByteView data, std::string_view name);
    // Stores a picture the user sends under a new resource id: the bytes unchanged as
    // res/image/<id>.png and, scaled for 200 x 200 (ImageHelper::imageData, JPEG bytes), as
    // res/image/<id>_200.png. Returns the id; nothing when the bytes are no picture or a write
    // failed (then neither file is left).
    static std::optional<std::string> writeImageToLocalWithData(const Bytes& data);
    // res/image/<resID>_200.png, <resID>.png and <resID>_96.png; empty for an empty id.
    static std::filesystem::path getMsgImgWithResID(std::string_view resID);
    static std::filesystem::path getNormalImgWithResID(std::string_view resID);
    static std::filesystem::path getHeaderFileNameWithResID(std::string_view resID);
    // The 36 characters of the last path component when "_" or "." follows them.
    static std::optional<std::string> getResIDfromImgPath(std::string_view path);
    // res/doc/<resID>.html for an HTML file with a display name, res/doc/<resID>.<display name>
    // when the name has a ".", else res/doc/<resID>.<short type> (res/doc/<resID> without one).
    // Creates res/doc; empty without a resID.
    static std::filesystem::path getDocFileNameWithResInfo(const HVResourceInfo& info);
    static bool writeToDocFileWithData(ByteView data, const HVResourceInfo& info);
    // Copies the file in as a new document under a new resource id and returns that id; nothing
    // when the copy failed.
    static std::optional<std::string> importDocToLocal(const std::filesystem::path& file, std::string_view resName);
    // The full-size image for an image type, else the document; nothing when there is no file.
    static std::optional<Bytes> readDataWithFile(const HVResourceInfo& info);
    static std::optional<Bytes> readMsgImgToDataWithFile(std::string_view name);  // res/image/<name>.png
    static std::optional<Bytes> readToDataWithFile(std::string_view name);        // res/image/<name>_200.png
    // "%.2f" of the size and "B", "K" or "M": 1536 bytes give "1.50K".
    static std::string getDocFileSizeString(int64_t bytes);
    // The size text of the file; "1.0KB" when its size cannot be read.
    static std::string getDocFileSizeStringWithFileName(const std::filesystem::path& path);
    static std::string getDocFileSizeNameWithResInfo(const HVResourceInfo& info);
    // The played mark of a voice message's file, kept in a file beside it (never on the file, so
    // that it can still be deleted, renamed or replaced); only an existing file carries it.
    static bool isFileImmutable(const std::filesystem::path& path);
    static bool setFileImmutable(const std::filesystem::path& path);
};

}  // namespace quenta
