/*
 * Drives the group album grid, the picture pager and the document list as a user would, against a
 * scripted service and an archive of messages. A typical case fills the archive, pushes a screen,
 * waits for the load to reach it, acts on it and then reads its views, the local media list or the
 * frames the service received. Loads and deletes end asynchronously, so a condition is awaited
 * before the results that depend on it are checked. Cases that replace the answer to a request
 * keep the earlier handler and put it back, so that one test can cover both a refusal and a
 * consent.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Groups/GroupMediaScreensTest.h"

namespace quenta::test {
namespace {

TEST_F(GroupMediaScreensTest, ThumbnailsSitFourToARow) {
    HVUIGroupAlbumTableViewCell row(HVUIGroupAlbumTableView::kColumns, "r");
    std::vector<double> xs;
    for (int column = 0; column < 4; ++column) xs.push_back(row.photoFrameInColum(column).origin.x);
    // The tiles are 75 points wide with a gap of 4, so the step is 79: 4, 83, 162, 241. The last
    // tile ends at 316, which leaves the same gap of 4 before the edge of a 320-point screen.
    EXPECT_EQ(xs, (std::vector<double>{4, 83, 162, 241}));
    // Columns count from 0, so 4 is the first one past the row and gets an empty frame rather than
    // a position off the screen.
    EXPECT_EQ(row.photoFrameInColum(4), Rect{});
    // With a single column there are no neighbouring tiles to space out, and the gap must come out
    // as 0.
    EXPECT_EQ(HVUIGroupAlbumTableViewCell(1, "one").photoSpace(), 0);
}

TEST_F(GroupMediaScreensTest, PicturesAreShownAtMostThreeHundredPointsWide) {
    // 600 points shrink to 300, a factor of 0.5, and the height follows from 400 to 200.
    EXPECT_EQ(GroupAlbumDetailView::pictureSize({600, 400}), (Size{300, 200}));
    // A narrower picture is not enlarged in proportion: the height stays 100 where a factor of 1.5
    // would give 150, while the width is still reported as 300.
    EXPECT_EQ(GroupAlbumDetailView::pictureSize({200, 100}), (Size{300, 100}));
}

// A picture already stored is sized as the page is made, and both buttons move 5 points under it;
// they stretch their picture between its rounded ends instead of scaling it whole.
TEST_F(GroupMediaScreensTest, ThePagesButtonsSitUnderAStoredPictureAndKeepTheirPicturesRoundedEnds) {
    // The picture must be on disk before the page is constructed, because the button positions
    // checked below come from the size the page finds at that moment.
    storePicture("page-pic", "");
    auto message = std::make_shared<HVModelMessage>();
    message->serverID = 101;
    message->attachResID = std::string("page-pic");
    const auto page = std::make_shared<GroupAlbumDetailView>(Rect{0, 0, 320, 416}, message, true);
    for (const auto& button : {page->btnSave(), page->btnDelete()}) {
        ASSERT_TRUE(button);
        // The stored picture is 200 x 100, which pictureSize turns into 300 x 100, so both buttons
        // are expected at 71 + 100 + 15 = 186.
        EXPECT_EQ(button->frame().origin.y, 71 + 100 + 15) << "under the 300 x 100 picture";
        // The normal and the held state use different pictures, so both are compared; a stretch
        // set up for just one of them would fail in the other round.
        for (const auto& [pressed, picture] : {std::pair{false, "buttonBg_1"}, {true, "buttonBg_1Hold"}}) {
            SCOPED_TRACE(button->currentTitle().value_or("") + " " + picture);
            button->setHighlighted(pressed);
            // The caps are 20 points wide and half the button high. The expected count is 0, so a
            // single differing colour channel in a corner is enough to fail.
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
    // One frame for five pictures: the album asks once for the list, not once per picture.
    EXPECT_EQ(framesOf(5104), 1u);
    // Five pictures at four to a row fill row 0 and leave one for row 1, which is why the cell
    // read next holds a single photo at the first column's x of 4.
    EXPECT_EQ(grid.numberOfRowsInSection(0), 2);
    EXPECT_TRUE(grid.tipsView()->isHidden());
    const auto lastRow = std::dynamic_pointer_cast<HVUIGroupAlbumTableViewCell>(
        grid.dataSource()->cellForRowAtIndexPath(*album->groupAlbumTableView(), {0, 1}));
    ASSERT_EQ(lastRow->photoArray().size(), 1u);
    EXPECT_EQ(lastRow->photoArray()[0]->photo()->frame().origin.x, 4);

    // The tap is delivered through the photo's own view, so the grid has to work out from that
    // view which picture was meant.
    album->groupAlbumTableView()->imageClick(*grid.groupPhotosArray()[4]->photo());
    advance(1s);
    const auto pager = std::dynamic_pointer_cast<Pager>(topController());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->currentIndex(), 4u);
    // Indexes run from 0 to 4 and the pager opens at 4, so there is a neighbour on the left and no
    // page 5 to build on the right.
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
    // Added after the first load has delivered its two pictures, so this one can reach the grid
    // only through a pull. Its id of 150 is above 101 and 102, which makes it the newest.
    archive.addMessage(id, "13700000001", {{"id", 150}, {"messageType", 1}, {"attachmentType", "image"},
                                           {"attachmentResId", "new-pic"}, {"mimeType", "image/jpeg"}});
    const auto& header = *grid.refreshHeaderView();
    // The first pull finds one new picture and the second finds none. The header has to close
    // after both, so an answer without news must end the load as well.
    for (size_t pull = 1; pull <= 2; ++pull) {
        SCOPED_TRACE(pull);
        // The drag goes 80 points past the top, and the load is expected once the finger lifts, so
        // the state is read after endDrag.
        driver().drag(grid, Point{0, -80});
        driver().endDrag(grid);
        EXPECT_EQ(header.state(), RefreshState::loading);
        // The frame count adds up over the test, so it must equal the number of the pull. On the
        // second pull the size is already 3, and without the frame count the wait would end before
        // the service had been asked.
        waitFor([&] { return framesOf(5105) == pull && grid.groupPhotosArray().size() == 3; }, "the newer picture");
        advance(1s);
        waitFor([&] { return header.state() == RefreshState::normal; }, "the end of the load");
        advance(1s);
        EXPECT_EQ(header.statusLabel()->text(), "下拉获取新图片...");
        // While loading, the header may hold the grid down by an inset. It must be back to zero
        // here, or the first row would rest below the top.
        EXPECT_EQ(grid.contentInset(), UIEdgeInsets{});
        EXPECT_EQ(grid.contentOffset().y, 0) << "the header is out of sight";
    }
    // The newest picture comes first in the grid, ahead of the two loaded earlier.
    EXPECT_EQ(grid.groupPhotosArray()[0]->photo()->resourceID(), "new-pic");
}

// A thumbnail reads its picture only once shown, off the main thread, reduced to the tile's pixels;
// another thumbnail of that picture gets the kept one at once; a picture not stored is fetched.
TEST_F(GroupMediaScreensTest, ThumbnailsReadTheirStoredPictureInTheBackgroundOnceShown) {
    storePicture("stored-pic");
    const auto first = thumbnailOf(1, "stored-pic");
    // The placeholder is kept for comparison by identity: an image that is still this object means
    // that no picture has been put in place yet.
    const auto grey = first->photo()->getImage();
    advance(1s);
    EXPECT_EQ(first->photo()->getImage(), grey) << "nothing is read before the thumbnail is shown";
    first->loadPicture();
    // Checked straight after the call without letting time pass, so a read done inside loadPicture
    // would show up here as a changed image.
    EXPECT_EQ(first->photo()->getImage(), grey) << "the picture is read in the background";
    waitFor([&] { return first->photo()->getImage() != grey; }, "the thumbnail");
    const auto thumbnail = first->photo()->getImage();
    EXPECT_EQ(thumbnail->size(), (Size{75, 75}));
    // The stored copy is 200 pixels wide and the tile is 75 points, so 75 x 2 = 150 proves that
    // the picture was reduced and not just drawn smaller.
    EXPECT_EQ(thumbnail->bitmap().width, 150) << "the tile's pixels at scale 2";

    const auto second = thumbnailOf(2, "stored-pic");
    second->loadPicture();
    // The two thumbnails belong to different messages, 1 and 2, but name the same resource.
    // Getting the same image object with no wait shows that the kept picture is found by its
    // resource and not by its message.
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
    // near and other show the same resource through separate photo objects, so a row can later
    // swap one for the other without the stored picture changing.
    const auto near = thumbnailOf(1, "near-pic"), far = thumbnailOf(2, "far-pic"), other = thumbnailOf(3, "near-pic");
    const auto grey = near->photo()->getImage();
    // A plain view stands in for the table: adding the row to it counts as coming on the screen
    // and removing the row as leaving it.
    const auto table = std::make_shared<UIView>(Rect{0, 0, 320, 480});
    const auto row = std::make_shared<HVUIGroupAlbumTableViewCell>(HVUIGroupAlbumTableView::kColumns, "row 0");
    // The photos are handed over while the row is still off the screen; it is joining the table
    // that sets off their read.
    row->showPhotos({near});
    table->addSubview(row);
    waitFor([&] { return near->photo()->getImage() != grey; }, "the thumbnail");
    const auto picture = near->photo()->getImage();

    row->removeFromSuperview();
    EXPECT_EQ(near->photo()->getImage(), grey) << "off the screen";
    row->showPhotos({near});
    table->addSubview(row);
    EXPECT_EQ(near->photo()->getImage(), picture) << "the kept picture, at once";

    // The row is still in the table when far is added, so its read begins, and the removal on the
    // next step comes before that read can deliver.
    row->showPhotos({near, far});
    row->removeFromSuperview();
    // Waits on the reader's store and not on the photo, because the photo is expected not to
    // change. The file and the tile size together find the kept picture.
    waitFor([&] { return ThumbnailReader::shared().kept(far->photo()->cacheFileOf("far-pic"), far->photo()->bounds().size) != nullptr; },
            "the read that began while the row was shown");
    EXPECT_EQ(far->photo()->getImage(), grey) << "the row had left when it ended";

    const auto next = std::make_shared<HVUIGroupAlbumTableViewCell>(HVUIGroupAlbumTableView::kColumns, "row 1");
    next->showPhotos({near});
    table->addSubview(next);
    // near now sits in the other row. When this row replaces its old photos it must let go just of
    // those it still holds, otherwise it would pull near out of the row that took it.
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
    // The load has already stored the messages locally, so the pager gets its list from there. It
    // is set before the push so that the first pages can be built from it.
    pager->setMsgs(HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(id, "image"));
    pager->setGroupId(id);
    push(pager);
    EXPECT_EQ(pageIndexes(*pager), (std::vector<uint32_t>{0, 1}));
    const auto first = pager->visiblePages().front();
    // Moves the offset to where page 1 begins and then calls the scroll callback directly, which
    // is where the pager works out the current index and the pages to keep.
    pager->pagingScrollView()->setContentOffset(pager->frameForPageAtIndex(1).origin);
    pager->scrollViewDidScroll(*pager->pagingScrollView());
    EXPECT_EQ(pager->currentIndex(), 1u);
    EXPECT_EQ(pageIndexes(*pager), (std::vector<uint32_t>{0, 1, 2}));
    // Compares the page object and not just its index: a page rebuilt for picture 0 would pass the
    // index check above and fail here.
    EXPECT_EQ(pager->visiblePages().front(), first) << "picture 0's page stays";
}

// A manager deletes on the service; only its consent removes the picture, and the pager re-pages.
TEST_F(GroupMediaScreensTest, DeletingRePagesAroundTheShownPictureAndARefusalKeepsIt) {
    const int64_t id = groupWithMedia(3);
    const auto album = openAlbum(id, true);
    const auto& grid = *album->groupAlbumTableView();
    waitFor([&] { return grid.groupPhotosArray().size() == 3; }, "the pictures");
    // The thumbnail objects are kept so that the grid can later be checked for reusing them and
    // not making new ones for the same pictures.
    const auto before = grid.groupPhotosArray();
    album->groupAlbumTableView()->imageClick(*grid.groupPhotosArray()[1]->photo());
    advance(1s);
    const auto pager = std::dynamic_pointer_cast<Pager>(topController());
    ASSERT_TRUE(pager);
    // Both ids are read before the delete, while the list still has three entries; afterwards
    // index 2 would no longer exist.
    const int64_t shown = currentPage(*pager)->msgServerId();
    const int64_t next = pager->msgs()[2]->serverID.value_or(0);

    // The working handler is saved before the refusing script takes its place, and is restored for
    // the second attempt.
    const auto desk = service.handlerOf(5111);
    service.on(5111, service::Script::answerState(9, "无权删除"));
    ASSERT_TRUE(currentPage(*pager)->btnDelete());
    currentPage(*pager)->deleteImage();
    pressAlertTitled("是");
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the refusal");
    EXPECT_EQ(alertText(), "无权删除");
    advance(1s);
    EXPECT_TRUE(currentPage(*pager)->waitingView()->isHidden());
    // The refused picture must still be in the local media list, which the pager and the grid are
    // filled from.
    EXPECT_EQ(HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(id, "image").size(), 3u);
    // The refusal has to be gone before the next attempt, because pressAlertTitled acts on the
    // current alert and must find the new confirmation there.
    UIAlertView::dismissAll();

    service.on(5111, desk);
    ASSERT_TRUE(currentPage(*pager)->btnDelete());
    currentPage(*pager)->deleteImage();
    pressAlertTitled("是");
    waitFor([&] { return pager->msgs().size() == 2; }, "the re-paging");
    // The request names just the picture that was on screen, so its neighbours cannot be deleted
    // along with it.
    EXPECT_EQ(bodiesOf(5111).back()["userMessageIdList"], nlohmann::json({shown}));
    EXPECT_EQ(currentPage(*pager)->msgServerId(), next) << "the neighbour takes the deleted picture's place";
    EXPECT_EQ(grid.groupPhotosArray(), (std::vector{before[0], before[2]}))
        << "the grid re-reads itself; the pictures still listed keep their thumbnails";

    // With left = 2 the wait ends at one remaining picture, and with left = 1 at none. The second
    // condition covers the last round, where the pager may already have left the stack by the time
    // it is checked.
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
    // The settings object is shared, so an earlier test may have cleared the flag; it is set here
    // to begin from a known state.
    HVSettings::getInstance()->setShowFlingPhotoGuide(true);
    // The first opening has to clear the flag, and the second checks that opening the pager again
    // does not set it back.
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
    // The screen gets its own copy of the stored group, so what it does to that object does not
    // alter the stored one.
    screen->setMsgGroup(std::make_shared<HVModelMessageGroup>(*stored(id)));
    screen->setCanEdit(true);
    push(screen);
    waitFor([&] { return screen->arrFiles().size() == 2; }, "the documents");
    EXPECT_EQ(framesOf(5104), 1u);
    EXPECT_TRUE(screen->tipsView()->isHidden());
    std::vector<std::string> texts;
    for (const auto& label : findViews<UILabel>(screen->tableView()->dataSource()->cellForRowAtIndexPath(*screen->tableView(), {0, 0})))
        texts.push_back(label->text());
    // The attachment name is "计划,v2.docx,12KB". It is split at the last comma, so the comma inside
    // the file name survives and 12KB becomes the size.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "计划,v2.docx"), texts.end());
    // Of the two documents, 201 comes from the other person and 202 from the user. Row 0 names the
    // user as "我", so the newer document is listed first.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "我 12KB"), texts.end()) << ::testing::PrintToString(texts);

    const auto desk = service.handlerOf(5111);
    service.on(5111, service::Script::answerState(9, "无权删除"));
    // Calls the table's edit callback the way a swipe to delete would. No confirmation is pressed
    // here, so the first alert to appear is the service's refusal.
    screen->tableView()->dataSource()->commitEditingStyle(*screen->tableView(), UITableViewCell::EditingStyle::remove, {0, 0});
    waitForAlert();
    EXPECT_EQ(alertText(), "无权删除");
    advance(1s);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(screen->arrFiles().size(), 2u);
    UIAlertView::dismissAll();

    service.on(5111, desk);
    // Taken before the delete, because afterwards position 0 holds the other document.
    const int64_t first = screen->arrFiles()[0]->serverID.value_or(0);
    screen->tableView()->dataSource()->commitEditingStyle(*screen->tableView(), UITableViewCell::EditingStyle::remove, {0, 0});
    waitFor([&] { return screen->arrFiles().size() == 1; }, "the delete");
    EXPECT_NE(screen->arrFiles()[0]->serverID, first);
    waitFor([&] { return !toasts->toasts().empty(); }, "the toast");
    EXPECT_EQ(toasts->toasts().back().text, HVUIFileController::kDeletedText);
}

// Without a session the delete fails at once and the overlay does not stay.
TEST_F(GroupMediaScreensTest, ADeleteWithoutASessionDoesNotHang) {
    const int64_t id = groupWithMedia(0, 1);
    auto screen = std::make_shared<HVUIFileController>();
    screen->setMsgGroup(std::make_shared<HVModelMessageGroup>(*stored(id)));
    screen->setCanEdit(true);
    push(screen);
    waitFor([&] { return screen->arrFiles().size() == 1; }, "the documents");
    // The session ends after the documents have loaded, since the load itself needs the service.
    // The delete is then the first request to meet the missing session.
    SessionMaintainer::getInstance()->disConnect();
    SessionManager::getInstance()->logout();
    screen->deleteDocument(screen->arrFiles()[0]->serverID.value_or(0));
    waitForAlert();
    advance(1s);
    EXPECT_TRUE(screen->waitingView()->isHidden());
    // The failure has to be decided on the device: the alert appears although no delete request
    // went out.
    EXPECT_EQ(framesOf(5111), 0u);
}

}  // namespace
}  // namespace quenta::test
