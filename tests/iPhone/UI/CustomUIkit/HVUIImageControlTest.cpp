/*
 * Checks an image control with each source it can take: a picture, a file, a resource id and a web
 * address. Setting an id or address either finds a cached copy at once or starts a download, and
 * waitForAnswer runs the loop until isLoading() drops, after success and failure alike. The
 * request counts of the resource service and of the small web server tell cached, shared and
 * repeated fetches apart. Other cases cover taps, failure and retry, refused input, rescaling,
 * rounding, captions and the pressed look.
 */
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/UIKit/CircularProgressView.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "tests/iPhone/UI/CustomUIkit/ImageServiceFixture.h"
#include "tests/support/TinyHTTPServer.h"

namespace quenta::test {
namespace {

namespace fs = std::filesystem;

constexpr Rect kHead{{10, 10}, {48, 48}};
const std::string kId = "0123456789abcdef0123456789abcdef0123";  // 36 characters, as ids are

// Builds the string from iterators, so zero bytes inside a picture do not cut it short.
std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Counts the taps the delegate hears.
struct TapRecorder {
    std::shared_ptr<HVUIImageControlDelegate> delegate = std::make_shared<HVUIImageControlDelegate>();
    int taps = 0;
    TapRecorder() {
        // The callback holds this recorder's address, so a recorder must stay in place and alive
        // while a control can still call it. The cases declare it before their controls.
        delegate->imageClick = [this](HVUIImageControl&) { ++taps; };
    }
};

class HVUIImageControlTest : public ImageServiceTest {
protected:
    void waitForAnswer(const HVUIImageControl& control) {
        ASSERT_TRUE(loop().runUntil([&] { return !control.isLoading(); }));
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(web.port()) + path; }

    TinyHTTPServer web;
};

TEST_F(HVUIImageControlTest, EachSourceShowsItsPicture) {
    // A picture given directly.
    auto given = HVUIImageControl::initWithFrameAndImageType(kHead, 2);
    given->setImage(UIImage::imageWithData(picture(5, 4)));
    EXPECT_EQ(given->getImage()->size(), (Size{5, 4}));

    // A file: its picture, and the resource id its name carries.
    const fs::path file = DataLocations::documents() / (kId + "_200.png");
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(AtomicFile::write(file, picture(6, 6)));
    // The id is read from the file name: the 36 characters before "_200.png".
    auto fromFile = HVUIImageControl::initWithFrameImageTypeAndFileName(kHead, 2, file.string());
    EXPECT_EQ(fromFile->getImage()->size(), (Size{6, 6}));
    EXPECT_EQ(fromFile->resourceID(), kId);

    // A resource id whose size copy is cached: read, not downloaded.
    ASSERT_TRUE(CoreUtils::writeToFileWithData(picture(7, 7), kId + "_96"));
    // Type 3 uses the copy whose name ends in _96, so the file written above is the one it finds
    // and no download starts.
    auto cached = HVUIImageControl::initWithFrameImageTypeAndResourceID(kHead, 3, kId);
    EXPECT_FALSE(cached->isLoading());
    EXPECT_EQ(cached->fileName(), CoreUtils::getHeaderFileNameWithResID(kId).string());
    EXPECT_FALSE(cached->getImage()->isPlaceholder());

    // A resource id not cached: downloaded into the size copy's file, then shown.
    storePicture("remote");
    // Type 2 keeps its copy under the path that getMsgImgWithResID gives, which is checked after
    // the answer.
    auto remote = HVUIImageControl::initWithFrameImageTypeAndResourceID(kHead, 2, "remote");
    EXPECT_TRUE(remote->isLoading());
    waitForAnswer(*remote);
    EXPECT_FALSE(remote->getImage()->isPlaceholder());
    EXPECT_TRUE(CoreUtils::fileIsExist(CoreUtils::getMsgImgWithResID("remote")));

    // An address: downloaded into the download cache; a second control reads it from there.
    web.answer("/pic.png", text(picture(9, 3)));
    auto web1 = HVUIImageControl::initWithFrameImageTypeAndURL(kHead, 2, url("/pic.png"));
    EXPECT_TRUE(web1->isLoading());
    waitForAnswer(*web1);
    EXPECT_EQ(web1->getImage()->size(), (Size{9, 3}));
    // The same address again: the picture is there without loading, and the server's count stays
    // at 1.
    auto web2 = HVUIImageControl::initWithFrameImageTypeAndURL(kHead, 2, url("/pic.png"));
    EXPECT_FALSE(web2->isLoading());
    EXPECT_EQ(web2->getImage()->size(), (Size{9, 3}));
    EXPECT_EQ(web.requests().size(), 1u);
    const std::string cachedBody = HVUIImageControl::getLocalImgPathfromURL(url("/pic.png"));
    EXPECT_EQ(fs::path(cachedBody).parent_path(), DataLocations::documents() / "res" / "URLCache");
}

TEST_F(HVUIImageControlTest, ADownloadSharedByTwoControlsIsFetchedOnce) {
    storePicture("shared");
    auto first = HVUIImageControl::initWithFrameImageTypeAndResourceID(kHead, 3, "shared");
    auto second = HVUIImageControl::initWithFrameImageTypeAndResourceID(kHead, 3, "shared");
    waitForAnswer(*first);
    waitForAnswer(*second);
    // Lets leftover work finish before counting, so that a second request sent late would still be
    // seen.
    settleBackgroundWork();
    EXPECT_EQ(downloadsAsked(), 1u);
    for (const auto& control : {first, second}) EXPECT_FALSE(control->getImage()->isPlaceholder());
}

TEST_F(HVUIImageControlTest, WhileLoadingTheIndicatorShowsAndTapsAreIgnored) {
    // The service never answers, so both controls stay in their loading state for the whole case.
    service.on(8102, service::Script::silent());
    TapRecorder recorder;
    auto spinning = HVUIImageControl::initWithFrameImageTypeAndResourceID({{0, 0}, {100, 60}}, 3, "slow");
    auto progressing = HVUIImageControl::initWithFrameImageTypeAndResourceID({{0, 100}, {100, 60}}, 1, "slower");
    spinning->setDelegate(recorder.delegate);
    show(spinning);
    show(progressing);
    // Waits until both requests are out; a count still at 2 after the tap then shows that the tap
    // sent none.
    ASSERT_TRUE(loop().runUntil([&] { return downloadsAsked() == 2; }));

    EXPECT_TRUE(spinning->isLoading());
    EXPECT_EQ(spinning->loadingView()->alpha(), 1);
    EXPECT_TRUE(spinning->spinner()->isAnimating());
    // Both indicators are centred in 100 by 60. The spinner of 25 sits at (100 - 25) / 2 = 37.5
    // and (60 - 25) / 2 = 17.5, the circle of 50 at 25 and 5.
    EXPECT_EQ(spinning->loadingView()->frame(), (Rect{{37.5, 17.5}, {25, 25}}));
    EXPECT_EQ(progressing->loadingView()->frame(), (Rect{{25, 5}, {50, 50}}));
    EXPECT_FALSE(progressing->progressView()->isHidden());

    driver().tap(*spinning);
    EXPECT_EQ(recorder.taps, 0);
    EXPECT_EQ(downloadsAsked(), 2u);
}

TEST_F(HVUIImageControlTest, ASpinnerStyleSetBeforeTheSpinnerExistsIsKept) {
    auto control = HVUIImageControl::initWithFrameAndImageType({{0, 0}, {100, 60}}, 1);  // a progress circle
    ASSERT_FALSE(control->spinner());
    // There is no spinner to take the style yet. The control has to remember it until
    // setLoadingStyle(2) creates one.
    control->setSpinnerStyle(1);
    control->setLoadingStyle(2);
    ASSERT_TRUE(control->spinner());
    EXPECT_EQ(control->spinner()->activityIndicatorViewStyle(), UIActivityIndicatorView::Style::white);
}

TEST_F(HVUIImageControlTest, AFailedDownloadShowsTheFailurePictureAndATapRetriesIt) {
    TapRecorder recorder;
    auto control = HVUIImageControl::initWithFrameImageTypeAndResourceID(kHead, 2, "late");
    control->setDelegate(recorder.delegate);
    show(control);
    waitForAnswer(*control);
    EXPECT_TRUE(control->loadFailed());
    ASSERT_TRUE(control->getImage());  // type 2 has no default picture: this is the failure picture
    EXPECT_EQ(control->loadingView()->alpha(), 0);

    // The picture appears only after the first failure. The next tap is spent on the retry and
    // does not reach the delegate; once the picture is shown, a tap does.
    storePicture("late", 12, 12);
    driver().tap(*control);
    EXPECT_EQ(recorder.taps, 0);
    waitForAnswer(*control);
    EXPECT_FALSE(control->loadFailed());
    EXPECT_EQ(control->getImage()->size(), (Size{12, 12}));
    EXPECT_EQ(downloadsAsked(), 2u);

    driver().tap(*control);
    EXPECT_EQ(recorder.taps, 1);
}

TEST_F(HVUIImageControlTest, AFailedWebFetchIsRetriedByATap) {
    web.answer("/later.png", "", 404);
    auto control = HVUIImageControl::initWithFrameImageTypeAndURL(kHead, 2, url("/later.png"));
    show(control);
    waitForAnswer(*control);
    EXPECT_TRUE(control->loadFailed());

    // The answer changes from 404 to a picture. The second request shows that the failed answer
    // was not kept in the cache.
    web.answer("/later.png", text(picture(4, 4)));
    driver().tap(*control);
    waitForAnswer(*control);
    EXPECT_FALSE(control->loadFailed());
    EXPECT_EQ(control->getImage()->size(), (Size{4, 4}));
    EXPECT_EQ(web.requests().size(), 2u);
}

TEST_F(HVUIImageControlTest, TheFailureFollowsTheDelegateFirstAndDisableWhenExistSettings) {
    TapRecorder recorder;
    auto first = HVUIImageControl::initWithFrameImageTypeAndResourceID({{0, 0}, {48, 48}}, 2, "gone");
    // With this setting a tap on the failed control goes to the delegate and starts no new
    // download.
    first->setResponseDelegateFirst(true);
    first->setDelegate(recorder.delegate);
    auto disabled = HVUIImageControl::initWithFrameAndImageType({{0, 60}, {48, 48}}, 2);
    // The control is disabled while it has nothing to fetch, but a failed download has to enable
    // it again, or no tap could retry.
    disabled->setDisableWhenExist(true);
    EXPECT_FALSE(disabled->isEnabled());  // nothing to download
    disabled->setResourceID("gone-too");
    auto album = HVUIImageControl::initWithFrameImageTypeAndResourceID({{0, 120}, {48, 48}}, 6, "gone-three");
    // Taken before the answer arrives, to compare with the picture after the failure.
    const auto grey = album->getImage();
    for (const auto& control : {first, disabled, album}) {
        show(control);
        waitForAnswer(*control);
        EXPECT_TRUE(control->loadFailed());
    }
    driver().tap(*first);
    EXPECT_EQ(recorder.taps, 1);
    EXPECT_FALSE(first->isLoading());
    EXPECT_TRUE(disabled->isEnabled());
    EXPECT_EQ(album->getImage(), grey);  // the album thumbnail keeps its grey picture
    EXPECT_EQ(album->bounds().size, (Size{75, 75}));
}

TEST_F(HVUIImageControlTest, UploadProgressOfTheOwnResourceShowsOnTheIndicator) {
    auto control = HVUIImageControl::initWithFrameAndImageType(kHead, 2);
    control->setImage(UIImage::imageWithData(picture(8, 8)));
    service.on(8102, service::Script::silent());  // the download of the missing copy stays open
    // The picture was set first, so the control already shows something when its upload starts.
    // With the download silent, progress above 0 can come only from the upload.
    control->setResourceID("outgoing");
    HVResourceInfo info;
    info.setResID("outgoing");
    ResourceManager::getInstance()->uploadImgWithData(Bytes(600 * 1024, 7), info);
    ASSERT_TRUE(loop().runUntil([&] { return control->progressView()->progress() > 0; }));
    EXPECT_EQ(control->loadingView()->alpha(), 1);
}

TEST_F(HVUIImageControlTest, BadInputIsRefusedAndNothingIsWrittenOutsideTheDataFolder) {
    const fs::path outside = home().parent_path() / "escaped_96.png";
    // The store does hold a picture under this id, so a request would succeed. The control must
    // refuse the id before asking, which leaves its resourceID empty.
    storePicture("../../escaped");
    auto traversing = HVUIImageControl::initWithFrameImageTypeAndResourceID(kHead, 3, "../../escaped");
    EXPECT_FALSE(traversing->isLoading());
    EXPECT_TRUE(traversing->resourceID().empty());

    for (const std::string address : {"file:///etc/passwd", "ftp://127.0.0.1/pic.png", "javascript:alert(1)"}) {
        auto refused = HVUIImageControl::initWithFrameImageTypeAndURL(kHead, 3, address);
        EXPECT_FALSE(refused->isLoading()) << address;
    }

    // Downloaded data that holds no picture, and a picture over the decoders' limit, show the
    // failure picture in a message (2), the viewer (1) and the album (6), and a tap downloads again.
    Bytes oversized = picture(1, 1);
    // Bytes 16 and 20 are the high bytes of the PNG header's width and height. Each goes from 1 to
    // 0x7f000001, or 2130706433, though the file itself stays tiny.
    oversized[16] = oversized[20] = 0x7f;  // the header's width and height become enormous
    Bytes truncated = UIImage::imageWithData(picture(40, 30))->jpegData(0.8);
    // Half a JPEG still begins with a valid header, so the loss shows only when the picture data
    // is decoded.
    truncated.resize(truncated.size() / 2);
    struct Case {
        std::string id;
        Bytes bytes;
    };
    const Case cases[] = {{"not-a-picture", Bytes{'<', 'h', 't', 'm', 'l', '>'}}, {"oversized", oversized},
                          {"truncated-jpeg", truncated}};
    for (const Case& c : cases) storeBytes(c.id, c.bytes);
    // Type 6 belongs here too: it keeps its grey picture when the resource is missing, but shows
    // the failure picture when data arrives that cannot be decoded.
    for (const int type : {2, 1, 6}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id + " in type " + std::to_string(type));
            auto control = HVUIImageControl::initWithFrameImageTypeAndResourceID(kHead, type, c.id);
            show(control);
            waitForAnswer(*control);
            EXPECT_EQ(control->getImage(), UIImage::imageNamed("download_failed.png"));
            EXPECT_TRUE(control->loadFailed());
        }
    }
    auto retried = HVUIImageControl::initWithFrameImageTypeAndResourceID(kHead, 2, "truncated-jpeg");
    show(retried);
    waitForAnswer(*retried);
    driver().tap(*retried);
    EXPECT_TRUE(retried->isLoading());
    waitForAnswer(*retried);
    settleBackgroundWork();
    // 3 * 3 + 2 = 11: nine controls in the loops, the retried control and its tap. The full count
    // also shows that undecodable data is not reused as a cached copy, since the retried control
    // repeats an id and type from the loops.
    EXPECT_EQ(downloadsAsked(), std::size(cases) * 3 + 2) << "one for each control and one for the tap; none for refused input";
    EXPECT_FALSE(fs::exists(outside));
}

TEST_F(HVUIImageControlTest, LargeFullPicturesAreRescaledSoTheShorterSideIs1024) {
    struct Case {
        int width, height;
        bool forceOrgImge, autoResize;
        Size shown;
    };
    // The shorter side becomes 1024 and the other keeps the ratio: 2048 by 1536 gives 2048 * 1024
    // / 1536, about 1365.3. The same rule enlarges 1500 by 800 to 1500 * 1024 / 800 = 1920. A
    // picture of 800 by 600 is left alone, and forceOrgImge turns the rescaling off.
    const Case cases[] = {
        {2048, 1536, false, false, {2048.0 * 1024 / 1536, 1024}},
        {1500, 800, false, false, {1920, 1024}},
        {2048, 1536, true, false, {2048, 1536}},
        {1500, 800, false, true, {1500, 800}},  // the control takes the picture's size first
        {800, 600, false, false, {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto control = HVUIImageControl::initWithFrameAndImageType({{0, 0}, {320, 460}}, 1);
        // Both settings go in before the picture, because setImage is the step that applies them.
        control->setForceOrgImge(c.forceOrgImge);
        control->setAutoResize(c.autoResize);
        control->setImage(UIImage::imageWithBitmap(Bitmap(c.width, c.height)));
        EXPECT_NEAR(control->getImage()->size().width, c.shown.width, 1);  // whole pixels
        EXPECT_NEAR(control->getImage()->size().height, c.shown.height, 1);
        if (c.autoResize) {
            EXPECT_EQ(control->frame().size, (Size{1500, 800}));
        }
    }
    // A delegate that hears the size keeps the control's size.
    auto told = HVUIImageControl::initWithFrameAndImageType({{0, 0}, {320, 460}}, 1);
    auto delegate = std::make_shared<HVUIImageControlDelegate>();
    Size heard;
    // With this callback set, autoResize reports the picture's 30 by 20 and leaves the frame at
    // 320 by 460.
    delegate->imageSizeChange = [&](HVUIImageControl&, Size size) { heard = size; };
    told->setDelegate(delegate);
    told->setAutoResize(true);
    told->setImage(UIImage::imageWithBitmap(Bitmap(30, 20)));
    EXPECT_EQ(heard, (Size{30, 20}));
    EXPECT_EQ(told->frame().size, (Size{320, 460}));
}

TEST_F(HVUIImageControlTest, RoundedTypesRoundOnceTheControlHasASize) {
    auto control = HVUIImageControl::initWithFrameAndImageType({}, 3);
    control->setImage(UIImage::imageWithData(picture(48, 48)));
    // Reads the alpha of the top left pixel: 0xff while the picture is square, 0 once its corner
    // is cut away.
    const auto cornerAlpha = [&] { return control->getImage()->bitmap().pixel(0, 0)[3]; };
    EXPECT_EQ(cornerAlpha(), 0xff);
    // The control had an empty frame when the picture was set, so the rounding has to happen here,
    // when it first gets a size.
    control->setFrame(kHead);
    EXPECT_EQ(cornerAlpha(), 0);
}

TEST_F(HVUIImageControlTest, CaptionTypeChangesAndPressedLooks) {
    auto control = HVUIImageControl::initWithFrameAndImageType({{0, 0}, {60, 40}}, 3);
    control->setTextString(std::nullopt);
    EXPECT_TRUE(control->imageText()->isHidden());
    // An empty caption differs from none: it shows the label, a strip 13 high along the bottom
    // edge, from 27 to 40.
    control->setTextString("");
    EXPECT_FALSE(control->imageText()->isHidden());
    EXPECT_EQ(control->imageText()->frame(), (Rect{{0, 27}, {60, 13}}));

    // Changing the type also brings in that type's loading and highlight styles.
    control->setImageType(10);
    EXPECT_EQ(control->loadingStyle(), 2);
    EXPECT_EQ(control->highLightStyle(), 1);

    control->setHighLightStyle(2);
    control->setImageHighlight();
    // Style 2 shrinks the picture to nine tenths: 60 by 40 becomes 54 by 36.
    EXPECT_EQ(control->imageView()->bounds().size, (Size{54, 36}));
    control->deHighlightImage();
    EXPECT_EQ(control->imageView()->bounds().size, (Size{60, 40}));
    control->setHighLightStyle(1);
    control->setImageHighlight();
    EXPECT_TRUE(control->imageView()->isHighlighted());
    EXPECT_TRUE(control->imageView()->highlightedImage());
    control->deHighlightImage();
    EXPECT_FALSE(control->imageView()->isHighlighted());
}

TEST_F(HVUIImageControlTest, ThePressedLookFollowsANewPicture) {
    auto control = HVUIImageControl::initWithFrameAndImageType({{0, 0}, {40, 40}}, 4);
    control->setImage(UIImage::imageWithData(picture(40, 40)));
    control->setImageHighlight();
    control->deHighlightImage();
    // A highlighted picture was already made for the first, 40 by 40 picture. Keeping it would
    // show the old picture when pressed, so it has to be made anew for the 20 by 10 one.
    control->setImage(UIImage::imageWithData(picture(20, 10)));
    control->setImageHighlight();
    EXPECT_EQ(control->imageView()->highlightedImage()->size(), control->getImage()->size());
}

}  // namespace
}  // namespace quenta::test
