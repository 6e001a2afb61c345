#pragma once

#include <memory>

#include "Platform/Host/FileDialog.h"

class QFileDialog;
class QWindow;

namespace quenta {

// The desktop's file dialog through Qt (the desktop's own where one is installed), kept above a
// window and modal to the application, so the window below takes no input while it is open; the
// main run loop keeps turning meanwhile. Without Qt's widget application no dialog can be shown
// and the answer is a cancel. Main thread only.
class QtFileDialog final : public FileDialog {
public:
    explicit QtFileDialog(QWindow* over);
    ~QtFileDialog() override;
    QtFileDialog(const QtFileDialog&) = delete;
    QtFileDialog& operator=(const QtFileDialog&) = delete;

    void open(const Request& request, Answer answer) override;

private:
    QWindow* over_;
    std::unique_ptr<QFileDialog> dialog_;  // the one open, or last open
};

}  // namespace quenta
