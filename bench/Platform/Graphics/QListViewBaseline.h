#pragma once

// The baseline of the frame benchmarks: Qt's own QListView drawing rows of a picture and a line of
// text, with the fonts and pictures of the screen it stands against, into an image of the screen's
// size at the screen's scale.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>

#include "Platform/Graphics/QtFonts.h"
#include "bench/ThreadCpuTime.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta::bench {

// The list view needs a widget application; never destroyed, as ensureGuiApplication's.
inline void widgetApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static const auto* app = new QApplication(argc, argv);
    (void)app;
}

inline QImage toQImage(const UIImage& image) {
    const Bitmap& bitmap = image.bitmap();
    return QImage(bitmap.rgba.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                  QImage::Format_RGBA8888_Premultiplied)
        .copy();
}

inline QImage frameImage(Size screen, double scale) {
    QImage image(static_cast<int>(screen.width * scale), static_cast<int>(screen.height * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// A list view over its model, filling a screen without frame or scroll bar.
struct ListViewScreen {
    void show(Size screen, double pictureSide, double scale) {
        view.setIconSize(QSize(static_cast<int>(pictureSide * scale), static_cast<int>(pictureSide * scale)));
        view.setModel(&model);
        view.setFrameShape(QFrame::NoFrame);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(static_cast<int>(screen.width * scale), static_cast<int>(screen.height * scale));
    }
    void render(QImage& image) { view.render(&image); }

    QStandardItemModel model;
    QListView view;
};

// A list view showing one row per text, each with its picture (none: no picture).
struct ListScreen : ListViewScreen {
    ListScreen(const std::vector<std::string>& texts, const std::vector<std::shared_ptr<UIImage>>& pictures,
               Size screen, double rowHeight, double pictureSide, const UIFont& font, double scale) {
        for (size_t row = 0; row < texts.size(); ++row) {
            const auto& picture = row < pictures.size() ? pictures[row] : nullptr;
            auto* item = picture ? new QStandardItem(QIcon(QPixmap::fromImage(toQImage(*picture))),
                                                     QString::fromStdString(texts[row]))
                                 : new QStandardItem(QString::fromStdString(texts[row]));
            item->setSizeHint(QSize(static_cast<int>(screen.width * scale), static_cast<int>(rowHeight * scale)));
            model.appendRow(item);
        }
        view.setFont(qtFont(font, scale));
        show(screen, pictureSide, scale);
    }
};

// A list view in icon mode: the pictures in cells of `cell` points, as many a row as fit the
// screen's width, as a picture grid shows them.
struct IconGridScreen : ListViewScreen {
    IconGridScreen(const std::vector<std::shared_ptr<UIImage>>& pictures, Size screen, Size cell,
                   double pictureSide, double scale) {
        for (const auto& picture : pictures) {
            model.appendRow(new QStandardItem(QIcon(QPixmap::fromImage(toQImage(*picture))), QString()));
        }
        view.setViewMode(QListView::IconMode);
        view.setMovement(QListView::Static);
        view.setUniformItemSizes(true);
        view.setGridSize(QSize(static_cast<int>(cell.width * scale), static_cast<int>(cell.height * scale)));
        show(screen, pictureSide, scale);
    }
};

using BenchClock = ThreadCpuClock;

inline double seconds(BenchClock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// A list view's frames drawn in turns with the frames of the screen it stands against: the screen's
// timed loop calls afterFrame() once per frame, and every kTurn calls the list view draws kTurn
// frames of its own into an image of its own. Both sides then run under the same conditions of the
// machine (a list view measured once, at another moment, swung the ratio between 0.7 and 1.9 on a
// busy machine), and the loop's time less spentSeconds() is the screen's.
template <typename Screen>
class ListViewTurns {
public:
    static constexpr int kTurn = 16;

    ListViewTurns(Screen& list, Size screen, double scale) : list_(list), image_(frameImage(screen, scale)) {
        list_.render(image_);  // warms the font and picture caches, as the benchmark loops' first frame does
    }

    void afterFrame() {
        if (++calls_ % kTurn != 0) return;
        const auto start = BenchClock::now();
        for (int frame = 0; frame < kTurn; ++frame) list_.render(image_);
        spent_ += BenchClock::now() - start;
        frames_ += kTurn;
    }

    double spentSeconds() const { return seconds(spent_); }
    // One frame of the list view; 0 before its first turn.
    double frameSeconds() const { return frames_ > 0 ? spentSeconds() / frames_ : 0; }

private:
    Screen& list_;
    QImage image_;
    int calls_ = 0;
    int frames_ = 0;
    BenchClock::duration spent_{};
};

}  // namespace quenta::bench
