#include "Platform/Host/QtFileDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <QWindow>

#include "Platform/Foundation/RunLoop.h"

namespace quenta {

namespace {
// "图片 (*.png *.PNG …)": both cases, as the desktop's names are matched exactly.
QString nameFilter(const FileDialog::Request& request) {
    QStringList patterns;
    for (const auto& extension : request.extensions) {
        const QString lower = QString::fromStdString(extension).toLower();
        patterns << "*." + lower << "*." + lower.toUpper();
    }
    return QString::fromStdString(request.filterName) + " (" + patterns.join(' ') + ")";
}

// The input the window under an open dialog does not take.
bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
    }
}
}  // namespace

QtFileDialog::QtFileDialog(QWindow* over) : over_(over) {
    if (over_) over_->installEventFilter(this);
}

QtFileDialog::~QtFileDialog() {
    if (over_) over_->removeEventFilter(this);
    dispose();
}

void QtFileDialog::dispose() {
    if (!dialog_) return;
    QFileDialog* const leaving = dialog_;
    dialog_ = nullptr;
    leaving->disconnect();
    leaving->hide();
    // The file name's completion list is a window of its own, which the file model may show
    // again as it fills: it closes now and goes with the dialog.
    for (auto* completer : leaving->findChildren<QCompleter*>()) {
        completer->disconnect();
        if (completer->popup()) completer->popup()->hide();
    }
    leaving->deleteLater();
}

bool QtFileDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != over_ || !dialog_) return false;
    if (event->type() == QEvent::Close) {
        // Cancelled on the way: the window closes as it would without the dialog.
        dialog_->reject();
        return false;
    }
    if (!isInput(event->type())) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        dialog_->raise();
        dialog_->activateWindow();
    }
    return true;
}

void QtFileDialog::open(const Request& request, Answer answer) {
    dispose();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        RunLoop::main().post([answer = std::move(answer)] { answer(std::nullopt); });
        return;
    }
    dialog_ = new QFileDialog(nullptr, QString::fromStdString(request.title), QFile::decodeName(request.folder.c_str()));
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    dialog_->setNameFilter(nameFilter(request));
    // Modal to the window by the filter above: Qt's own modality would block the window's close.
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->winId();  // makes the window handle, to keep the dialog above the program's window
    if (dialog_->windowHandle() && over_) dialog_->windowHandle()->setTransientParent(over_);
    // The screens hear the answer on a turn of the main loop, not inside Qt's event delivery.
    QObject::connect(dialog_, &QFileDialog::fileSelected, [answer](const QString& file) {
        RunLoop::main().post([answer, path = std::filesystem::path(QFile::encodeName(file).toStdString())] { answer(path); });
    });
    QObject::connect(dialog_, &QFileDialog::finished, [this, answer](int result) {
        if (result == QDialog::Rejected) RunLoop::main().post([answer] { answer(std::nullopt); });
        dispose();
    });
    dialog_->show();  // open() would make it modal to the window in Qt's way
}

}  // namespace quenta
