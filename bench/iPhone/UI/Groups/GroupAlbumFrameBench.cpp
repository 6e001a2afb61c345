// The album of a group of 2,000 pictures in a 640 × 1136 window, each thumbnail a 200-pixel JPEG
// in the resource cache.
// - BM_AlbumScrollFrame: a frame while the grid scrolls (each frame the grid moves 37 points, the
//   rows coming into view are filled, and the window is drawn), against Qt's QListView in icon
//   mode drawing the same thumbnails in the same cells into an image of the same size. Counter
//   vsQListView; goal: at most 1.5. layout_us is the part of the frame spent moving the grid and
//   filling its rows, listView_us the list view's whole frame.
// - BM_AlbumReread: the grid re-read after the media library announced a change (as after every
//   page of pictures), on the main thread. Counter reread_ms.
// Both count the main thread's CPU time: decoding off the main thread is not the frame's cost.
// Baseline, 2026-12-15, RelWithDebInfo on a loaded 8-core machine: a scrolling frame 4.9 ms of
// which layout_us 29 (the rest drawing 24 thumbnails scaled from 200 pixels), the list view 124 us:
// vsQListView 39.6, the goal missed. A re-read 398 ms: every thumbnail is decoded again on the main
// thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QPainter>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/PainterCanvas.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/Core/Business/BenchSupport.h"
#include "bench/Platform/Graphics/QListViewBaseline.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumController.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumTableView.h"

using namespace quenta;

namespace {

constexpr int kPictures = 2000;
constexpr int64_t kGroupId = 77;
constexpr int kThumbnailPixels = 200;
constexpr double kThumbnailSide = 75;
constexpr double kScale = 2;
constexpr Size kScreen{320, 568};
constexpr double kStep = 37;
constexpr double kGoal = 1.5;

// A 200-pixel picture: a colour gradient, different for each seed.
std::shared_ptr<UIImage> thumbnail(int seed) {
    Bitmap bitmap(kThumbnailPixels, kThumbnailPixels);
    for (int y = 0; y < kThumbnailPixels; ++y) {
        for (int x = 0; x < kThumbnailPixels; ++x) {
            uint8_t* p = bitmap.pixel(x, y);
            p[0] = static_cast<uint8_t>(x + seed * 40);
            p[1] = static_cast<uint8_t>(y + seed * 15);
            p[2] = static_cast<uint8_t>(255 - x / 2 - seed * 25);
            p[3] = 255;
        }
    }
    return UIImage::imageWithBitmap(std::move(bitmap));
}

// The signed-in user's store with the group's 2,000 pictures in the media library (all of them
// cached, as after paging through the album) and their thumbnails on disk, and the album pushed in
// a window; made once.
class ShownAlbum {
public:
    static ShownAlbum& shared() {
        static ShownAlbum shown;
        return shown;
    }
    HVUIGroupAlbumTableView& grid() { return *album_->groupAlbumTableView(); }
    UIWindow& window() { return *window_; }

private:
    ShownAlbum() : home_("quenta-bench-group-album") {
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setLoginMobileNumber("13900000001");
        HVDatabaseManager::resetInstance();
        HVMediaLibraryBuzManager::getInstance().resetCache();
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = kGroupId;
        group->converDialogID = "Qun-" + std::to_string(kGroupId);
        group->setConverGroupName("team");
        std::vector<Bytes> encoded;
        for (int seed = 0; seed < 6; ++seed) encoded.push_back(thumbnail(seed)->jpegData(0.8));
        HVMediaLibraryBuzManager::Items pictures;
        for (int n = 0; n < kPictures; ++n) {
            auto picture = std::make_shared<HVModelMessage>();
            picture->serverID = 9'000'000 + n;
            picture->msgID = n + 1;
            picture->groupID = kGroupId;
            picture->address = "13900000002";
            picture->date = 1'765'800'000'000 - int64_t{n} * 60'000;
            picture->attachResID = "album-" + std::to_string(n);
            picture->mimeType = "image/png";
            pictures.push_back(picture);
            const auto file = CoreUtils::getMsgImgWithResID(*picture->attachResID);
            std::filesystem::create_directories(file.parent_path());
            const Bytes& bytes = encoded[static_cast<size_t>(n) % encoded.size()];
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
        }
        // The album read once (the library now caches this group's pictures), then every page in.
        HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(kGroupId, "image");
        HVMediaLibraryBuzManager::getInstance().addMedia(pictures, kGroupId, "image", false);
        album_->setMsgGroup(group);
        window_->setRootViewController(std::make_shared<UINavigationController>(album_));
        window_->makeKeyAndVisible();
        RunLoop::main().runPending();
        if (grid().groupPhotosArray().size() != kPictures) std::abort();
    }

    BenchHome home_;
    std::shared_ptr<HVUIGroupAlbumController> album_ = std::make_shared<HVUIGroupAlbumController>();
    std::shared_ptr<UIWindow> window_ = std::make_shared<UIWindow>(Rect{{0, 0}, kScreen});
};

// The list view in icon mode with the thumbnails of the rows the grid shows, in cells of the grid's.
bench::IconGridScreen listView(int rows, int columns, Size cell) {
    std::vector<std::shared_ptr<UIImage>> pictures;
    for (int n = 0; n < rows * columns; ++n) pictures.push_back(thumbnail(n % 6));
    return bench::IconGridScreen(pictures, kScreen, cell, kThumbnailSide, kScale);
}

void BM_AlbumScrollFrame(benchmark::State& state) {
    bench::widgetApplication();
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    auto& album = ShownAlbum::shared();
    auto& grid = album.grid();
    grid.setContentOffset({0, 0}, false);
    grid.layoutIfNeeded();
    const int shownRows = static_cast<int>(grid.indexPathsForVisibleRows().size());
    const double rowHeight = grid.rectForRowAtIndexPath({0, 0}).size.height;
    bench::IconGridScreen list = listView(shownRows, HVUIGroupAlbumTableView::kColumns,
                                          {kScreen.width / HVUIGroupAlbumTableView::kColumns, rowHeight});
    bench::ListViewTurns turns(list, kScreen, kScale);
    QImage image = bench::frameImage(kScreen, kScale);
    const double end = grid.contentSize().height - grid.bounds().size.height;
    double offset = 0;
    double layoutSpent = 0;
    const auto start = bench::BenchClock::now();
    for (auto _ : state) {
        offset = offset + kStep > end ? 0 : offset + kStep;
        const auto moved = bench::BenchClock::now();
        grid.setContentOffset({0, offset}, false);
        RunLoop::main().runPending();
        grid.layoutIfNeeded();
        layoutSpent += bench::seconds(bench::BenchClock::now() - moved);
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        PainterCanvas canvas(painter, kScale);
        album.window().renderInContext(canvas);
        benchmark::DoNotOptimize(image.constBits());
        turns.afterFrame();
    }
    const double spent = bench::seconds(bench::BenchClock::now() - start) - turns.spentSeconds();
    state.counters["rowsShown"] = shownRows;
    state.counters["listView_us"] = turns.frameSeconds() * 1e6;
    if (turns.frameSeconds() > 0) {
        const double frames = static_cast<double>(state.iterations());
        state.counters["vsQListView"] = spent / frames / turns.frameSeconds();
        state.counters["layout_us"] = layoutSpent / frames * 1e6;
    }
    state.counters["goal"] = kGoal;
}
BENCHMARK(BM_AlbumScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_AlbumReread(benchmark::State& state) {
    auto& grid = ShownAlbum::shared().grid();
    const auto start = bench::BenchClock::now();
    for (auto _ : state) {
        grid.refreshMedia();
        RunLoop::main().runPending();
        benchmark::DoNotOptimize(grid.groupPhotosArray().size());
    }
    if (state.iterations() > 0)
        state.counters["reread_ms"] =
            bench::seconds(bench::BenchClock::now() - start) / static_cast<double>(state.iterations()) * 1000;
}
BENCHMARK(BM_AlbumReread)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
