#include "Platform/Host/QtFileDialog.h"

#include <QApplication>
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
}  // namespace

QtFileDialog::QtFileDialog(QWindow* over) : over_(over) {}

QtFileDialog::~QtFileDialog() {
    if (dialog_) dialog_->disconnect();
}

void QtFileDialog::open(const Request& request, Answer answer) {
    if (dialog_) {
        dialog_->disconnect();
        dialog_->close();
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        RunLoop::main().post([answer = std::move(answer)] { answer(std::nullopt); });
        return;
    }
    dialog_ = std::make_unique<QFileDialog>(nullptr, QString::fromStdString(request.title),
                                            QFile::decodeName(request.folder.c_str()));
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    dialog_->setNameFilter(nameFilter(request));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->winId();  // makes the window handle, to keep the dialog above the program's window
    if (dialog_->windowHandle() && over_) dialog_->windowHandle()->setTransientParent(over_);
    // The screens hear the answer on a turn of the main loop, not inside Qt's event delivery.
    QObject::connect(dialog_.get(), &QFileDialog::fileSelected, [answer](const QString& file) {
        RunLoop::main().post([answer, path = std::filesystem::path(QFile::encodeName(file).toStdString())] { answer(path); });
    });
    QObject::connect(dialog_.get(), &QFileDialog::rejected,
                     [answer] { RunLoop::main().post([answer] { answer(std::nullopt); }); });
    dialog_->open();
}

}  // namespace quenta
