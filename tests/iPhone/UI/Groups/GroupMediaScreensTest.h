/*
 * Supplies the album, pager and document tests with groups full of media, opened screens and
 * pictures on disk. groupWithMedia fills the service's archive and returns the group id that
 * openAlbum turns into a pushed album; storePicture and thumbnailOf work without a group, for
 * tests of single thumbnails. The other helpers read the pager's pages and answer alerts. The
 * group and the messages must exist before a screen is pushed, because the screen begins loading
 * from there.
 */
#pragma once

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
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"
#include "tests/support/DrawnCorners.h"

// The fixture of the GroupMediaScreens cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Groups that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;
using Pager = HVUIGroupAlbumDetailControllerNew;

class GroupMediaScreensTest : public GroupScreenFixture {
protected:
    // A group whose service holds `pictures` image messages (server ids 101...) and `documents`
    // document messages (201...).
    int64_t groupWithMedia(int pictures, int documents = 0) {
        const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
        // Resources are named by position, pic0 for id 101 and pic1 for id 102. No file is stored
        // for them here, so a test that needs the pixels calls storePicture itself.
        for (int i = 0; i < pictures; ++i)
            archive.addMessage(id, "13700000001",
                               {{"id", 101 + i}, {"messageType", 1}, {"attachmentType", "image"},
                                {"contactInfos", {{{"value", "13700000001"}}}},
                                {"attachmentResId", "pic" + std::to_string(i)}, {"mimeType", "image/png"}});
        // The senders alternate: even positions come from the other person and odd ones from the
        // user, so two documents already cover both. The name carries an inner comma before the
        // one that sets off the size, to exercise the splitting.
        for (int i = 0; i < documents; ++i)
            archive.addMessage(id, i % 2 ? kMobile : "13700000001",
                               {{"id", 201 + i}, {"messageType", 1}, {"attachmentType", "doc"},
                                {"contactInfos", {{{"value", i % 2 ? kMobile : "13700000001"}}}}, {"attachmentResId", "doc" + std::to_string(i)},
                                {"attachmentName", "计划,v2.docx,12KB"}, {"mimeType", "application/msword"}});
        return id;
    }
    std::shared_ptr<HVUIGroupAlbumController> openAlbum(int64_t id, bool manager) {
        // A copy, so that the manager right given to this album does not leak into the stored
        // group. The right is set before the push because the pages opened from the album depend
        // on it.
        auto group = std::make_shared<HVModelMessageGroup>(*stored(id));
        group->selfIsManager = manager;
        auto album = std::make_shared<HVUIGroupAlbumController>();
        album->setMsgGroup(group);
        push(album);
        return album;
    }
    // The indexes keep the pager's own order and are not sorted, so a test that expects {0, 1, 2}
    // checks the order of the pages too.
    static std::vector<uint32_t> pageIndexes(const Pager& pager) {
        std::vector<uint32_t> indexes;
        for (const auto& page : pager.visiblePages()) indexes.push_back(page->index());
        return indexes;
    }
    // Finds the button by its title and presses it by its position in the list. The assertions
    // here end just this helper and not the calling test, which goes on with a failure recorded;
    // they also require the function to return void.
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
        // The same value goes into the colour and alpha bytes alike, so the picture is one even
        // tone; the tests compare its size and identity, not its content.
        std::fill(pixels.rgba.begin(), pixels.rgba.end(), uint8_t{200});
        // The file name is the resource followed by the suffix, so "near-pic" is stored as
        // "near-pic_200" by default.
        ASSERT_TRUE(CoreUtils::writeToFileWithData(UIImage::imageWithBitmap(std::move(pixels))->pngData(), resource + copy));
    }
    // The message is made in memory and not stored; the thumbnail needs no more than its id and
    // resource. Two calls with one resource give two separate photos that share a picture.
    static std::shared_ptr<HVUIMessagePhoto> thumbnailOf(int64_t id, const std::string& resource) {
        auto picture = std::make_shared<HVModelMessage>();
        picture->msgID = id;
        picture->attachResID = resource;
        return HVUIMessagePhoto::msgPhotoFromDBMsg(picture);
    }
    // Searches by index and not by position, since the current page may be anywhere in the list:
    // at picture 1 the pages are 0, 1 and 2, and the second is the current one. The result is null
    // when no page has been built for the current index, so callers that dereference it rely on
    // the pager having laid out its pages.
    std::shared_ptr<GroupAlbumDetailView> currentPage(const Pager& pager) {
        for (const auto& page : pager.visiblePages())
            if (page->index() == pager.currentIndex()) return page;
        return nullptr;
    }
};

}  // namespace quenta::test
