// The desktop's file dialog over the program's window on a private X display, as a person meets
// it: each road in a process of its own (the display and Qt's application go with it).
#include "Platform/Host/QtFileDialog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Host/Host.h"
#include "tests/Platform/Host/RecordedInput.h"
#include "tests/support/XDisplayServer.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr unsigned kRoadSeconds = 20;  // a road that hangs ends its process as a failure

// The program's window shown on a private display, and the dialog's folder with two pictures.
struct ShownWindow {
    ShownWindow() {
        alarm(kRoadSeconds);
        // The widget application, as the program makes it: the dialog is a widget.
        static int argc = 1;
        static char name[] = "test_platform_host";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // kept: the process ends without unwinding
        ensureGuiApplication();
        host = new Host(input, [] { std::fprintf(stderr, "the window closed\n"); });
        host->window().show();
        window = display->waitForWindowOf(getpid(), 10s);
        if (window == 0) std::exit(4);
        fs::create_directories(folder);
        for (const char* name : {"山水.png", "山峰.png"}) std::ofstream(folder / name) << "picture";
        dialog = std::make_shared<QtFileDialog>(&host->window());
    }
    void openDialog() {
        dialog->open({"头像修改", folder, "图片", {"png"}}, [](const std::optional<fs::path>& chosen) {
            std::fprintf(stderr, "answered %s\n", chosen ? chosen->filename().c_str() : "cancel");
        });
    }
    // Turns Qt's events until `condition` holds; exits the process when it never does.
    static void until(const std::function<bool()>& condition, const char* what) {
        const QDeadlineTimer deadline(10000);
        while (!condition()) {
            if (deadline.hasExpired()) {
                std::fprintf(stderr, "never: %s\n", what);
                std::exit(5);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        }
    }
    static QWidget* shownTopLevel() {
        for (auto* widget : QApplication::topLevelWidgets())
            if (widget->isVisible()) return widget;
        return nullptr;
    }
    static QFileDialog* shownDialog() {
        for (auto* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) return dialog;
        return nullptr;
    }

    test::XDisplayServer* display = &test::XDisplayServer::forThisProcess();
    test::RecordedInput input;
    Host* host = nullptr;
    xcb_window_t window = 0;
    fs::path folder = fs::temp_directory_path() / ("quenta-dialog-" + std::to_string(getpid()));
    std::shared_ptr<QtFileDialog> dialog;
};

// The window manager's close button while the dialog is open.
void closeTheWindowOverTheDialog() {
    ShownWindow shown;
    shown.openDialog();
    ShownWindow::until([] { return ShownWindow::shownDialog() != nullptr; }, "the dialog shows");
    shown.display->askToClose(shown.window);
    RunLoop::main().run();  // returns once the closing stops it
    QCoreApplication::processEvents();
    std::fprintf(stderr, "dialog %s\n", ShownWindow::shownTopLevel() ? "still shown" : "gone");
    std::exit(0);
}

TEST(QtFileDialogTest, ClosingTheWindowWhileTheDialogIsOpenCancelsItAndEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, with no Qt application yet
    EXPECT_EXIT(closeTheWindowOverTheDialog(), ::testing::ExitedWithCode(0), "the window closed\ndialog gone\n$");
}

// A file name typed into the dialog opens its completion list; the name is then taken with Return.
void pickATypedName() {
    ShownWindow shown;
    shown.openDialog();
    QFileDialog* dialog = nullptr;
    ShownWindow::until([&] { return (dialog = ShownWindow::shownDialog()) != nullptr; }, "the dialog shows");
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* files = dialog->findChild<QFileSystemModel*>();
    if (!name || !files) std::exit(6);
    // The person types once the folder's files are listed.
    const QString folder = QString::fromStdString(shown.folder.string());
    ShownWindow::until([&] { return files->rowCount(files->index(folder)) == 2; }, "the folder is listed");
    QApplication::setActiveWindow(dialog);
    name->setFocus();
    const auto type = [](QWidget* to, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &release);
    };
    type(name, 0, "山");
    ShownWindow::until([] { return QApplication::activePopupWidget() != nullptr; }, "the completion list shows");
    for (const char* each : {"水", ".", "p", "n", "g"}) {
        QWidget* focus = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : name;
        type(focus, 0, QString::fromUtf8(each));
    }
    QWidget* focus = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : name;
    type(focus, Qt::Key_Return, "\r");
    if (QApplication::activePopupWidget() == nullptr && dialog && dialog->isVisible()) type(name, Qt::Key_Return, "\r");
    ShownWindow::until([] { return !ShownWindow::shownDialog(); }, "the dialog closes");
    // The file model fills on its own thread after the dialog closed: nothing of it shows again.
    const QDeadlineTimer settle(1500);
    while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    RunLoop::main().runUntil([] { return false; }, RunLoop::main().clock().now());
    const QWidget* left = ShownWindow::shownTopLevel();
    std::fprintf(stderr, "%s\n", left ? (QApplication::activePopupWidget() ? "a popup is left" : "a window is left") : "nothing is left");
    std::exit(0);
}

TEST(QtFileDialogTest, ATypedNameLeavesNoCompletionListAfterTheDialog) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(pickATypedName(), ::testing::ExitedWithCode(0), "answered 山水.png\nnothing is left\n$");
}

}  // namespace
}  // namespace quenta
