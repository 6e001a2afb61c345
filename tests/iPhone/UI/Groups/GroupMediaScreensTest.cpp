#include <gtest/gtest.h>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/RecordingWebEngine.h"
#include "Platform/UIKit/UIScrollView.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVUIFileTableView.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Groups/GroupAlbumDetailView.h"
#include "iPhone/UI/Groups/HVUIFileController.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumController.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumDetailControllerNew.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumTableView.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumTableViewCell.h"
#include "iPhone/UI/Groups/HVUIMessagePhoto.h"
#include "iPhone/UI/Groups/ThumbnailReader.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"
#include "tests/support/DrawnCorners.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
using Pager = HVUIGroupAlbumDetailControllerNew;

class GroupMediaScreensTest : public GroupScreenFixture {
protected:
    // A group whose service holds `pictures` image messages (server ids 101...) and `documents`
    // document messages (201...).
    int64_t groupWithMedia(int pictures, int documents = 0) {
        const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
        for (int i = 0; i < pictures; ++i)
            archive.addMessage(id, "13700000001",
                               {{"id", 101 + i}, {"messageType", 1}, {"attachmentType", "image"},
                                {"contactInfos", {{{"value", "13700000001"}}}},
                                {"attachmentResId", "pic" + std::to_string(i)}, {"mimeType", "image/png"}});
        for (int i = 0; i < documents; ++i)
            archive.addMessage(id, i % 2 ? kMobile : "13700000001",
                               {{"id", 201 + i}, {"messageType", 1}, {"attachmentType", "doc"},
                                {"contactInfos", {{{"value", i % 2 ? kMobile : "13700000001"}}}}, {"attachmentResId", "doc" + std::to_string(i)},
                                {"attachmentName", "计划,v2.docx,12KB"}, {"mimeType", "application/msword"}});
        return id;
    }
    std::shared_ptr<HVUIGroupAlbumController> openAlbum(int64_t id, bool manager) {
        auto group = std::make_shared<HVModelMessageGroup>(*stored(id));
        group->selfIsManager = manager;
        auto album = std::make_shared<HVUIGroupAlbumController>();
        album->setMsgGroup(group);
        push(album);
        return album;
    }
    static std::vector<uint32_t> pageIndexes(const Pager& pager) {
        std::vector<uint32_t> indexes;
        for (const auto& page : pager.visiblePages()) indexes.push_back(page->index());
        return indexes;
    }
    void pressAlertTitled(const std::string& title) {
        const auto alert = driver().currentAlert();
        ASSERT_TRUE(alert);
        const auto& titles = alert->buttonTitles();
        const auto found = std::find(titles.begin(), titles.end(), title);
        ASSERT_NE(found, titles.end());
        ASSERT_TRUE(driver().pressAlertButton(static_cast<int32_t>(found - titles.begin())));
    }
    // A 200 x 100 picture stored as the 200-pixel copy of the resource (the thumbnails read it), or
    // with no suffix as the full picture (the pager's pages read it).
    static void storePicture(const std::string& resource, const std::string& copy = "_200") {
        Bitmap pixels(200, 100);
        std::fill(pixels.rgba.begin(), pixels.rgba.end(), uint8_t{200});
        ASSERT_TRUE(CoreUtils::writeToFileWithData(UIImage::imageWithBitmap(std::move(pixels))->pngData(), resource + copy));
    }
    static std::shared_ptr<HVUIMessagePhoto> thumbnailOf(int64_t id, const std::string& resource) {
        auto picture = std::make_shared<HVModelMessage>();
        picture->msgID = id;
        picture->attachResID = resource;
        return HVUIMessagePhoto::msgPhotoFromDBMsg(picture);
    }
    std::shared_ptr<GroupAlbumDetailView> currentPage(const Pager& pager) {
        for (const auto& page : pager.visiblePages())
            if (page->index() == pager.currentIndex()) return page;
        return nullptr;
    }
};

TEST_F(GroupMediaScreensTest, ThumbnailsSitFourToARow) {
    HVUIGroupAlbumTableViewCell row(HVUIGroupAlbumTableView::kColumns, "r");
    std::vector<double> xs;
    for (int column = 0; column < 4; ++column) xs.push_back(row.photoFrameInColum(column).origin.x);
    EXPECT_EQ(xs, (std::vector<double>{4, 83, 162, 241}));
    EXPECT_EQ(row.photoFrameInColum(4), Rect{});
    EXPECT_EQ(HVUIGroupAlbumTableViewCell(1, "one").photoSpace(), 0);
}

TEST_F(GroupMediaScreensTest, PicturesAreShownAtMostThreeHundredPointsWide) {
    EXPECT_EQ(GroupAlbumDetailView::pictureSize({600, 400}), (Size{300, 200}));
    EXPECT_EQ(GroupAlbumDetailView::pictureSize({200, 100}), (Size{300, 100}));
}

// A picture already stored is sized as the page is made, and both buttons move 5 points under it;
// they stretch their picture between its rounded ends instead of scaling it whole.
TEST_F(GroupMediaScreensTest, ThePagesButtonsSitUnderAStoredPictureAndKeepTheirPicturesRoundedEnds) {
    storePicture("page-pic", "");
    auto message = std::make_shared<HVModelMessage>();
    message->serverID = 101;
    message->attachResID = std::string("page-pic");
    const auto page = std::make_shared<GroupAlbumDetailView>(Rect{0, 0, 320, 416}, message, true);
    for (const auto& button : {page->btnSave(), page->btnDelete()}) {
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame().origin.y, 71 + 100 + 15) << "under the 300 x 100 picture";
        for (const auto& [pressed, picture] : {std::pair{false, "buttonBg_1"}, {true, "buttonBg_1Hold"}}) {
            SCOPED_TRACE(button->currentTitle().value_or("") + " " + picture);
            button->setHighlighted(pressed);
            EXPECT_EQ(cornerChannelsDifferingFromPicture(*button, *UIImage::imageNamed(picture), {20, button->bounds().size.height / 2}), 0);
        }
    }
}

// An empty album asks the service, draws the pictures it stores, and opens the pager at a tapped one.
TEST_F(GroupMediaScreensTest, AnEmptyAlbumLoadsFromTheServiceAndOpensThePagerAtTheTappedPicture) {
    const int64_t id = groupWithMedia(5);
    const auto album = openAlbum(id, false);
    const auto& grid = *album->groupAlbumTableView();
    waitFor([&] { return grid.groupPhotosArray().size() == 5; }, "the pictures");
    EXPECT_EQ(framesOf(5104), 1u);
    EXPECT_EQ(grid.numberOfRowsInSection(0), 2);
    EXPECT_TRUE(grid.tipsView()->isHidden());
    const auto lastRow = std::dynamic_pointer_cast<HVUIGroupAlbumTableViewCell>(
        grid.dataSource()->cellForRowAtIndexPath(*album->groupAlbumTableView(), {0, 1}));
    ASSERT_EQ(lastRow->photoArray().size(), 1u);
    EXPECT_EQ(lastRow->photoArray()[0]->photo()->frame().origin.x, 4);

    album->groupAlbumTableView()->imageClick(*grid.groupPhotosArray()[4]->photo());
    advance(1s);
    const auto pager = std::dynamic_pointer_cast<Pager>(topController());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->currentIndex(), 4u);
    EXPECT_EQ(pageIndexes(*pager), (std::vector<uint32_t>{3, 4})) << "the last picture and its one neighbour";
    const double shownHeight = pager->view()->bounds().size.height;
    EXPECT_EQ(currentPage(*pager)->bounds().size.height, shownHeight) << "a page ends where the screen does";
    EXPECT_EQ(pager->pagingScrollView()->contentSize().height, shownHeight) << "and pages only sideways";
    EXPECT_FALSE(currentPage(*pager)->btnDelete()) << "no delete without the edit right";
}

// A pull-down brings the pictures sent since; the header closes once the answer has come and its
// second has passed, so the grid's first row is back at the top and the album can be pulled again.
TEST_F(GroupMediaScreensTest, APullDownBringsNewerPicturesAndTheHeaderClosesWhenTheLoadEnds) {
    const int64_t id = groupWithMedia(2);
    const auto album = openAlbum(id, false);
    auto& grid = *album->groupAlbumTableView();
    waitFor([&] { return grid.groupPhotosArray().size() == 2; }, "the pictures");
    advance(1s);
    archive.addMessage(id, "13700000001", {{"id", 150}, {"messageType", 1}, {"attachmentType", "image"},
                                           {"attachmentResId", "new-pic"}, {"mimeType", "image/jpeg"}});
    const auto& header = *grid.refreshHeaderView();
    for (size_t pull = 1; pull <= 2; ++pull) {
        SCOPED_TRACE(pull);
        driver().drag(grid, Point{0, -80});
        driver().endDrag(grid);
        EXPECT_EQ(header.state(), RefreshState::loading);
        waitFor([&] { return framesOf(5105) == pull && grid.groupPhotosArray().size() == 3; }, "the newer picture");
        advance(1s);
        waitFor([&] { return header.state() == RefreshState::normal; }, "the end of the load");
        advance(1s);
        EXPECT_EQ(header.statusLabel()->text(), "下拉获取新图片...");
        EXPECT_EQ(grid.contentInset(), UIEdgeInsets{});
        EXPECT_EQ(grid.contentOffset().y, 0) << "the header is out of sight";
    }
    EXPECT_EQ(grid.groupPhotosArray()[0]->photo()->resourceID(), "new-pic");
}

// A thumbnail reads its picture only once shown, off the main thread, reduced to the tile's pixels;
// another thumbnail of that picture gets the kept one at once; a picture not stored is fetched.
TEST_F(GroupMediaScreensTest, ThumbnailsReadTheirStoredPictureInTheBackgroundOnceShown) {
    storePicture("stored-pic");
    const auto first = thumbnailOf(1, "stored-pic");
    const auto grey = first->photo()->getImage();
    advance(1s);
    EXPECT_EQ(first->photo()->getImage(), grey) << "nothing is read before the thumbnail is shown";
    first->loadPicture();
    EXPECT_EQ(first->photo()->getImage(), grey) << "the picture is read in the background";
    waitFor([&] { return first->photo()->getImage() != grey; }, "the thumbnail");
    const auto thumbnail = first->photo()->getImage();
    EXPECT_EQ(thumbnail->size(), (Size{75, 75}));
    EXPECT_EQ(thumbnail->bitmap().width, 150) << "the tile's pixels at scale 2";

    const auto second = thumbnailOf(2, "stored-pic");
    second->loadPicture();
    EXPECT_EQ(second->photo()->getImage(), thumbnail);

    const auto missing = thumbnailOf(3, "missing-pic");
    missing->loadPicture();
    waitFor([&] { return missing->photo()->isLoading(); }, "the download of the picture not stored");
    EXPECT_EQ(missing->photo()->resourceID(), "missing-pic");
}

// A row the table takes off the screen gives up its pictures (an album of thousands holds only the
// rows shown) and gets the kept ones back at once when shown again; a read that ends after its
// row left shows nothing; a thumbnail another row has taken since stays in that row.
TEST_F(GroupMediaScreensTest, ARowOffTheScreenGivesUpItsPicturesAndGetsThemBackWhenShown) {
    storePicture("near-pic");
    storePicture("far-pic");
    const auto near = thumbnailOf(1, "near-pic"), far = thumbnailOf(2, "far-pic"), other = thumbnailOf(3, "near-pic");
    const auto grey = near->photo()->getImage();
    const auto table = std::make_shared<UIView>(Rect{0, 0, 320, 480});
    const auto row = std::make_shared<HVUIGroupAlbumTableViewCell>(HVUIGroupAlbumTableView::kColumns, "row 0");
    row->showPhotos({near});
    table->addSubview(row);
    waitFor([&] { return near->photo()->getImage() != grey; }, "the thumbnail");
    const auto picture = near->photo()->getImage();

    row->removeFromSuperview();
    EXPECT_EQ(near->photo()->getImage(), grey) << "off the screen";
    row->showPhotos({near});
    table->addSubview(row);
    EXPECT_EQ(near->photo()->getImage(), picture) << "the kept picture, at once";

    row->showPhotos({near, far});
    row->removeFromSuperview();
    waitFor([&] { return ThumbnailReader::shared().kept(far->photo()->cacheFileOf("far-pic"), far->photo()->bounds().size) != nullptr; },
            "the read that began while the row was shown");
    EXPECT_EQ(far->photo()->getImage(), grey) << "the row had left when it ended";

    const auto next = std::make_shared<HVUIGroupAlbumTableViewCell>(HVUIGroupAlbumTableView::kColumns, "row 1");
    next->showPhotos({near});
    table->addSubview(next);
    row->showPhotos({other});
    table->addSubview(row);
    EXPECT_EQ(near->photo()->superview(), next->contentView()) << "the row that took it keeps it";
    EXPECT_EQ(near->photo()->getImage(), picture);
}

TEST_F(GroupMediaScreensTest, SwipingKeepsTheNeighbourAndPlacesTheNextPage) {
    const int64_t id = groupWithMedia(4);
    const auto album = openAlbum(id, false);
    waitFor([&] { return album->groupAlbumTableView()->groupPhotosArray().size() == 4; }, "the pictures");
    auto pager = std::make_shared<Pager>();
    pager->setMsgs(HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(id, "image"));
    pager->setGroupId(id);
    push(pager);
    EXPECT_EQ(pageIndexes(*pager), (std::vector<uint32_t>{0, 1}));
    const auto first = pager->visiblePages().front();
    pager->pagingScrollView()->setContentOffset(pager->frameForPageAtIndex(1).origin);
    pager->scrollViewDidScroll(*pager->pagingScrollView());
    EXPECT_EQ(pager->currentIndex(), 1u);
    EXPECT_EQ(pageIndexes(*pager), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(pager->visiblePages().front(), first) << "picture 0's page stays";
}

// A manager deletes on the service; only its consent removes the picture, and the pager re-pages.
TEST_F(GroupMediaScreensTest, DeletingRePagesAroundTheShownPictureAndARefusalKeepsIt) {
    const int64_t id = groupWithMedia(3);
    const auto album = openAlbum(id, true);
    const auto& grid = *album->groupAlbumTableView();
    waitFor([&] { return grid.groupPhotosArray().size() == 3; }, "the pictures");
    const auto before = grid.groupPhotosArray();
    album->groupAlbumTableView()->imageClick(*grid.groupPhotosArray()[1]->photo());
    advance(1s);
    const auto pager = std::dynamic_pointer_cast<Pager>(topController());
    ASSERT_TRUE(pager);
    const int64_t shown = currentPage(*pager)->msgServerId();
    const int64_t next = pager->msgs()[2]->serverID.value_or(0);

    const auto desk = service.handlerOf(5111);
    service.on(5111, service::Script::answerState(9, "无权删除"));
    ASSERT_TRUE(currentPage(*pager)->btnDelete());
    currentPage(*pager)->deleteImage();
    pressAlertTitled("是");
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the refusal");
    EXPECT_EQ(alertText(), "无权删除");
    advance(1s);
    EXPECT_TRUE(currentPage(*pager)->waitingView()->isHidden());
    EXPECT_EQ(HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(id, "image").size(), 3u);
    UIAlertView::dismissAll();

    service.on(5111, desk);
    ASSERT_TRUE(currentPage(*pager)->btnDelete());
    currentPage(*pager)->deleteImage();
    pressAlertTitled("是");
    waitFor([&] { return pager->msgs().size() == 2; }, "the re-paging");
    EXPECT_EQ(bodiesOf(5111).back()["userMessageIdList"], nlohmann::json({shown}));
    EXPECT_EQ(currentPage(*pager)->msgServerId(), next) << "the neighbour takes the deleted picture's place";
    EXPECT_EQ(grid.groupPhotosArray(), (std::vector{before[0], before[2]}))
        << "the grid re-reads itself; the pictures still listed keep their thumbnails";

    for (int left = 2; left > 0; --left) {
        ASSERT_TRUE(currentPage(*pager)->btnDelete());
        currentPage(*pager)->deleteImage();
        pressAlertTitled("是");
        waitFor([&] { return pager->msgs().size() < static_cast<size_t>(left) || topController() != pager; }, "a delete");
    }
    advance(1s);
    EXPECT_EQ(topController(), album) << "the last picture gone, the pager leaves";
}

TEST_F(GroupMediaScreensTest, TheSwipeHintShowsOnce) {
    const int64_t id = groupWithMedia(1);
    HVSettings::getInstance()->setShowFlingPhotoGuide(true);
    for (int opening = 0; opening < 2; ++opening) {
        auto pager = std::make_shared<Pager>();
        pager->setGroupId(id);
        push(pager);
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
    EXPECT_FALSE(HVSettings::getInstance()->showFlingPhotoGuide());
}

// Documents: local first, else the service; a manager's delete leaves only with the service's consent.
TEST_F(GroupMediaScreensTest, DocumentsLoadFromTheServiceAndAManagerDeletesThemThere) {
    const int64_t id = groupWithMedia(0, 2);
    auto screen = std::make_shared<HVUIFileController>();
    screen->setMsgGroup(std::make_shared<HVModelMessageGroup>(*stored(id)));
    screen->setCanEdit(true);
    push(screen);
    waitFor([&] { return screen->arrFiles().size() == 2; }, "the documents");
    EXPECT_EQ(framesOf(5104), 1u);
    EXPECT_TRUE(screen->tipsView()->isHidden());
    std::vector<std::string> texts;
    for (const auto& label : findViews<UILabel>(screen->tableView()->dataSource()->cellForRowAtIndexPath(*screen->tableView(), {0, 0})))
        texts.push_back(label->text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "计划,v2.docx"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "我 12KB"), texts.end()) << ::testing::PrintToString(texts);

    const auto desk = service.handlerOf(5111);
    service.on(5111, service::Script::answerState(9, "无权删除"));
    screen->tableView()->dataSource()->commitEditingStyle(*screen->tableView(), UITableViewCell::EditingStyle::remove, {0, 0});
    waitForAlert();
    EXPECT_EQ(alertText(), "无权删除");
    advance(1s);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(screen->arrFiles().size(), 2u);
    UIAlertView::dismissAll();

    service.on(5111, desk);
    const int64_t first = screen->arrFiles()[0]->serverID.value_or(0);
    screen->tableView()->dataSource()->commitEditingStyle(*screen->tableView(), UITableViewCell::EditingStyle::remove, {0, 0});
    waitFor([&] { return screen->arrFiles().size() == 1; }, "the delete");
    EXPECT_NE(screen->arrFiles()[0]->serverID, first);
    waitFor([&] { return !toasts->toasts().empty(); }, "the toast");
    EXPECT_EQ(toasts->toasts().back().text, HVUIFileController::kDeletedText);
}

// A document sent with an attachment name without a size part is listed without a name, and opens
// as the file the download stored (opening once looked for it under another name and showed
// "文档下载失败"); opened again, it is read from there without a second download.
TEST_F(GroupMediaScreensTest, ADocumentListedWithoutANameOpensAsTheDownloadedFile) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const std::string text = "第一季度计划";
    resources.store().put("plain-doc", {std::make_shared<const Bytes>(text.begin(), text.end()), "text/plain", "plan.txt"});
    archive.addMessage(id, "13700000001",
                       {{"id", 301}, {"messageType", 2}, {"attachmentType", "doc"}, {"contactInfos", {{{"value", "13700000001"}}}},
                        {"attachmentResId", "plain-doc"}, {"attachmentName", "plan.txt"}, {"mimeType", "text/plain"}});
    auto screen = std::make_shared<HVUIFileController>();
    screen->setMsgGroup(std::make_shared<HVModelMessageGroup>(*stored(id)));
    push(screen);
    waitFor([&] { return screen->arrFiles().size() == 1; }, "the document");
    screen->tableView()->layoutIfNeeded();
    EXPECT_FALSE(findViewWithText(screen->tableView(), "plan.txt")) << "the row keeps its empty name";

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(driver().selectRow(*screen->tableView(), {0, 0}));
        advance(1s);
        const auto viewer = std::dynamic_pointer_cast<WebHalvomeViewController>(topController());
        ASSERT_TRUE(viewer);
        auto& engine = *RecordingWebEngine::of(*viewer->webView());
        waitFor([&] { return !engine.loads().empty(); }, "the document shown");
        EXPECT_EQ(engine.loads().back().kind, RecordingWebEngine::Load::Kind::data);
        EXPECT_EQ(engine.loads().back().content, text);
        EXPECT_TRUE(viewer->navigationItem().rightBarButtonItem()) << "the document can be shared";
        navigation->popViewControllerAnimated(false);
        advance(1s);
    }
    EXPECT_EQ(framesOf(8102), 1u) << "the second opening reads the stored file";
}

// Without a session the delete fails at once and the overlay does not stay.
TEST_F(GroupMediaScreensTest, ADeleteWithoutASessionDoesNotHang) {
    const int64_t id = groupWithMedia(0, 1);
    auto screen = std::make_shared<HVUIFileController>();
    screen->setMsgGroup(std::make_shared<HVModelMessageGroup>(*stored(id)));
    screen->setCanEdit(true);
    push(screen);
    waitFor([&] { return screen->arrFiles().size() == 1; }, "the documents");
    SessionMaintainer::getInstance()->disConnect();
    SessionManager::getInstance()->logout();
    screen->deleteDocument(screen->arrFiles()[0]->serverID.value_or(0));
    waitForAlert();
    advance(1s);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(framesOf(5111), 0u);
}

}  // namespace
}  // namespace quenta::test
