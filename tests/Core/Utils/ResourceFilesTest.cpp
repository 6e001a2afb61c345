/*
 * Checks where images, documents and message attachments are stored below the documents folder,
 * and how their file names are built from ids, display names and MIME types. Most tests write
 * through one call and read through another, so both must arrive at the same path. Ids and names
 * that contain path parts must stay inside the intended folder, and failures must show as an empty
 * path, false or no value.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/UIKit/JPEGCodec.h"
#include "Platform/UIKit/PNGCodec.h"
#include "Platform/UIKit/UIScreen.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

namespace fs = std::filesystem;

constexpr const char* kResID = "0F8E3C1A-1234-4ABC-8DEF-0123456789AB";

// Passing nullopt leaves a field absent, which the tests keep apart from an empty string.
HVResourceInfo info(std::optional<std::string> id, std::optional<std::string> name, std::optional<std::string> mime) {
    HVResourceInfo resource;
    resource.setResID(std::move(id));
    resource.setResName(std::move(name));
    resource.setResMimeType(std::move(mime));
    return resource;
}

class ResourceFilesTest : public test::ManualClockTest {
protected:
    fs::path documents() const { return DataLocations::documents(); }
    fs::path images() const { return documents() / "res" / "image"; }
    fs::path docs() const { return documents() / "res" / "doc"; }

    // Every regular file below the data folder, so a test can see that nothing landed elsewhere.
    std::set<fs::path> filesOutside(const fs::path& folder) const {
        // Compares the direct parent only, so a file in a subfolder of the given folder also
        // counts as outside.
        std::set<fs::path> outside;
        for (const auto& entry : fs::recursive_directory_iterator(home())) {
            if (entry.is_regular_file() && entry.path().parent_path() != folder) outside.insert(entry.path());
        }
        return outside;
    }
};

TEST_F(ResourceFilesTest, ImagesAreWrittenAndReadInTheirThreeSizes) {
    const Bytes full = toBytes("full"), message = toBytes("message");
    EXPECT_TRUE(CoreUtils::writeToFileWithMsgImgData(full, kResID));
    // This call adds just ".png", so the caller puts the size suffix into the name.
    EXPECT_TRUE(CoreUtils::writeToFileWithData(message, std::string(kResID) + "_200"));
    EXPECT_EQ(CoreUtils::getNormalImgWithResID(kResID), images() / (std::string(kResID) + ".png"));
    EXPECT_EQ(CoreUtils::getMsgImgWithResID(kResID), images() / (std::string(kResID) + "_200.png"));
    EXPECT_EQ(CoreUtils::getHeaderFileNameWithResID(kResID), images() / (std::string(kResID) + "_96.png"));
    // The readers differ by size, and not as their names suggest: readMsgImgToDataWithFile opens
    // the full image, readToDataWithFile the "_200" one.
    EXPECT_EQ(CoreUtils::readMsgImgToDataWithFile(kResID), full);
    EXPECT_EQ(CoreUtils::readToDataWithFile(kResID), message);
    EXPECT_EQ(CoreUtils::readDataWithFile(info(kResID, std::nullopt, std::nullopt)), full);  // no type: an image
    EXPECT_EQ(CoreUtils::readToDataWithFile("missing"), std::nullopt);
    // An empty id has no path, so the write below is refused instead of creating a file called
    // ".png".
    EXPECT_TRUE(CoreUtils::getMsgImgWithResID("").empty());
    EXPECT_FALSE(CoreUtils::writeToFileWithData(full, ""));
}

TEST_F(ResourceFilesTest, ASentPictureIsStoredWholeAndAsAMessageSizeJpeg) {
    Bitmap picture(400, 100);
    for (uint8_t& component : picture.rgba) component = 0xFF;
    const Bytes png = PNGCodec::encode(picture);

    const std::optional<std::string> resID = CoreUtils::writeImageToLocalWithData(png);
    ASSERT_TRUE(resID);
    EXPECT_EQ(resID->size(), 36u);
    EXPECT_EQ(CoreUtils::readMsgImgToDataWithFile(*resID), png);  // the bytes unchanged
    const std::optional<Bytes> messageSize = CoreUtils::readToDataWithFile(*resID);
    ASSERT_TRUE(messageSize);
    const Bitmap scaled = JPEGCodec::decode(*messageSize);  // JPEG under the .png name
    const double scale = UIScreen::mainScreen().scale();   // 200 x 50 points
    // The picture is 400 x 100 and is fitted to 200 points in width, keeping its 4:1 shape. On a
    // screen of scale 2 that makes 400 x 100 pixels again.
    EXPECT_EQ(scaled.width, static_cast<int>(200 * scale));
    EXPECT_EQ(scaled.height, static_cast<int>(50 * scale));

    EXPECT_FALSE(CoreUtils::writeImageToLocalWithData(toBytes("no picture")));
    // Both files come from the first call; bytes that do not decode as a picture leave nothing
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(images()), fs::directory_iterator()), 2);
}

TEST_F(ResourceFilesTest, OutsideIdsAndNamesNeverLeaveTheCacheFolder) {
    using namespace std::string_literals;
    // The s suffix builds each string with its full length, so the zero byte in the last id does
    // not cut it short.
    for (const std::string& id : {"../../x"s, "../../../etc/passwd"s, "a/b"s, "/abs/path"s, ".."s, "x\\..\\y"s, "nul\0byte"s}) {
        const fs::path path = CoreUtils::getNormalImgWithResID(id);
        ASSERT_FALSE(path.empty()) << id;
        EXPECT_EQ(path.parent_path(), images()) << id;
        EXPECT_TRUE(CoreUtils::writeToFileWithData(toBytes("x"), id)) << id;
        EXPECT_EQ(CoreUtils::readMsgImgToDataWithFile(id), toBytes("x")) << id;
    }
    EXPECT_TRUE(filesOutside(images()).empty());
    // Each slash becomes an underscore and the dots stay: "../../x" turns into ".._.._x".
    EXPECT_TRUE(fs::exists(images() / ".._.._x.png"));

    const fs::path doc = CoreUtils::getDocFileNameWithResInfo(info("../../y", "../../../evil.sh", "text/plain"));
    EXPECT_EQ(doc.parent_path(), docs());
    // Without a folder argument a path that leads outside is refused. With one, the name is
    // flattened into that folder, but a folder that itself leads outside is refused.
    EXPECT_EQ(CoreUtils::getDocumentFullName("../outside"), fs::path());
    EXPECT_EQ(CoreUtils::getDocumentFullName("/etc/passwd"), fs::path());
    EXPECT_EQ(CoreUtils::getDocumentFullName("demo.amr"), documents() / "demo.amr");
    EXPECT_EQ(CoreUtils::getDocumentFullName("../../x", "MsgImages"), documents() / "MsgImages" / ".._.._x");
    EXPECT_EQ(CoreUtils::getDocumentFullName("x", "../.."), fs::path());
}

TEST_F(ResourceFilesTest, DocumentNameRule) {
    const std::string id = kResID;
    struct Case {
        HVResourceInfo resource;
        std::string file;
    };
    // The id comes first. "report.pdf" already ends in the extension of its type and is appended
    // whole; "page.htm" and "report" do not, so only the type's own extension follows. An unknown
    // or absent type leaves the bare id.
    const Case cases[] = {
        {info(id, "report.pdf", "application/pdf"), id + ".report.pdf"},  // the whole display name follows
        {info(id, "page.htm", "text/html"), id + ".html"},
        {info(id, std::nullopt, "text/html"), id + ".html"},
        {info(id, "report", "application/pdf"), id + ".pdf"},
        {info(id, "", "application/msword"), id + ".doc"},
        {info(id, std::nullopt, "audio/amr"), id + ".audio"},
        {info(id, std::nullopt, "application/x-unknown"), id},
        {info(id, std::nullopt, std::nullopt), id},
    };
    for (const Case& c : cases) EXPECT_EQ(CoreUtils::getDocFileNameWithResInfo(c.resource), docs() / c.file) << c.file;
    EXPECT_TRUE(CoreUtils::getDocFileNameWithResInfo(info(std::nullopt, "a.pdf", "application/pdf")).empty());
    EXPECT_TRUE(CoreUtils::getDocFileNameWithResInfo(info("", "a.pdf", "application/pdf")).empty());

    // 文 takes 3 bytes in UTF-8, so this name has 300, and with the id, a dot and ".pdf" it comes
    // to 341. The result must fit in 255 bytes, and the cut must spare the extension.
    std::string longName;
    for (int i = 0; i < 100; ++i) longName += "文";
    const fs::path cut = CoreUtils::getDocFileNameWithResInfo(info(id, longName + ".pdf", "application/pdf"));
    EXPECT_LE(cut.filename().string().size(), 255u);
    EXPECT_EQ(cut.extension(), ".pdf");
    EXPECT_TRUE(CoreUtils::writeToDocFileWithData(toBytes("pdf"), info(id, longName + ".pdf", "application/pdf")));
}

TEST_F(ResourceFilesTest, DocumentsAreWrittenImportedAndSized) {
    const HVResourceInfo pdf = info(kResID, "report.pdf", "application/pdf");
    const Bytes bytes(1536, 7);
    EXPECT_TRUE(CoreUtils::writeToDocFileWithData(bytes, pdf));
    EXPECT_EQ(CoreUtils::readDataWithFile(pdf), bytes);
    // 1536 / 1024 = 1.5, shown with two decimals. A file that is not there gives the fixed text
    // "1.0KB" instead of an error.
    EXPECT_EQ(CoreUtils::getDocFileSizeNameWithResInfo(pdf), "1.50K");
    EXPECT_EQ(CoreUtils::getDocFileSizeStringWithFileName(docs() / "missing"), "1.0KB");
    EXPECT_EQ(CoreUtils::readDataWithFile(info("other", "x.pdf", "application/pdf")), std::nullopt);

    const fs::path source = home() / "Inbox" / "合同.docx";
    // An ofstream does not create folders, so this has to come first.
    fs::create_directories(source.parent_path());
    std::ofstream(source) << "contract";
    const std::optional<std::string> id = CoreUtils::importDocToLocal(source, "合同.docx");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->size(), 36u);
    // The document's path depends on the id, display name and type together, so all three must
    // match the import for the file to be found.
    const HVResourceInfo imported = info(*id, "合同.docx", CoreUtils::getMimeByFilename(source));
    EXPECT_EQ(CoreUtils::readDataWithFile(imported), toBytes("contract"));

    // A copy that fails reports failure instead of an id without a file.
    EXPECT_EQ(CoreUtils::importDocToLocal(home() / "Inbox" / "gone.pdf", "gone.pdf"), std::nullopt);
    EXPECT_EQ(CoreUtils::importDocToLocal(home() / "Inbox", "folder.pdf"), std::nullopt);
}

TEST_F(ResourceFilesTest, AttachmentsAndImmutableFiles) {
    // The name takes whole seconds: 1773504000123 ms gives 1773504000. With an empty prefix the
    // underscore goes as well.
    clock().setWallMillis(1773504000123);
    EXPECT_EQ(CoreUtils::getMMSAttachFullName("pic"), documents() / "MsgImages" / "pic_1773504000.png");
    EXPECT_EQ(CoreUtils::getMMSAttachFullName(""), documents() / "MsgImages" / "1773504000.png");
    // Nothing has been written yet, so asking for a path must have created the folder; the stream
    // below relies on it.
    EXPECT_TRUE(fs::is_directory(documents() / "MsgImages"));

    const fs::path voice = documents() / "MsgImages" / "voice.amr";
    std::ofstream(voice) << "amr";
    EXPECT_TRUE(CoreUtils::fileIsExist(voice));
    EXPECT_FALSE(CoreUtils::isFileImmutable(voice));
    EXPECT_TRUE(CoreUtils::setFileImmutable(voice));
    EXPECT_TRUE(CoreUtils::isFileImmutable(voice));
    EXPECT_TRUE(std::ofstream(voice) << "amr again") << "a played file can still be written";
    CoreUtils::deleteMMSAttachFile(voice);  // a marked file can still be removed
    EXPECT_FALSE(CoreUtils::fileIsExist(voice));
    // Two directory iterators are equal here only when both are at the end, which means the folder
    // is empty.
    EXPECT_EQ(fs::directory_iterator(voice.parent_path()), fs::directory_iterator()) << "and its mark goes with it";
    // A file that is gone can neither be given the mark nor report it.
    EXPECT_FALSE(CoreUtils::setFileImmutable(voice));
    EXPECT_FALSE(CoreUtils::isFileImmutable(voice));
    CoreUtils::deleteMMSAttachFile(voice);  // errors are ignored
}

}  // namespace
}  // namespace quenta
