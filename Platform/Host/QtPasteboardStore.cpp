/*
 * Reads and writes the desktop clipboard's text through Qt, converting between UTF-8 and QString.
 */
#include "Platform/Host/QtPasteboardStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quenta {

std::optional<std::string> QtPasteboardStore::text() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A clipboard holding only an image, say, gives none.
    if (!data || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
}

void QtPasteboardStore::setText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

}  // namespace quenta
