#pragma once

#include <QObject>
#include <QPointer>

#include "Platform/Host/FileDialog.h"

class QFileDialog;
class QWindow;

namespace quenta {

// The desktop's file dialog through Qt (the desktop's own where one is installed), kept above a
// window and modal to that window only: the window takes no input while the dialog is open (a
// press there raises the dialog), but a request to close the window still reaches it, cancelling
// the dialog on its way. The main run loop keeps turning meanwhile. Nothing of a dialog outlives
// its answer: its completion list goes with it. Without Qt's widget application no dialog can be
// shown and the answer is a cancel. Main thread only.
class QtFileDialog final : public FileDialog, private QObject {
public:
    explicit QtFileDialog(QWindow* over);
    ~QtFileDialog() override;
    QtFileDialog(const QtFileDialog&) = delete;
    QtFileDialog& operator=(const QtFileDialog&) = delete;

    void open(const Request& request, Answer answer) override;

private:
    // The window's events while a dialog is open.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closes the open dialog unanswered and lets it go, with its completion list.
    void dispose();

    QPointer<QWindow> over_;
    QPointer<QFileDialog> dialog_;  // the one open
};

}  // namespace quenta
