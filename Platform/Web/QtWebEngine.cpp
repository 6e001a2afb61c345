#include "Platform/Web/QtWebEngine.h"

#include <unistd.h>

#include <utility>

#include <QApplication>
#include <QPointer>
#include <QCoreApplication>
#include <QRegion>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/ProcessState.h"

namespace quenta {

class QtWebPage : public QWebEnginePage {
public:
    QtWebPage() {
        QWebEngineSettings* s = settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        // A PDF is drawn by the engine's own viewer, its one plugin; without it the load ends as a
        // failed download.
        s->setAttribute(QWebEngineSettings::PluginsEnabled, true);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
        QObject::connect(this, &QWebEnginePage::loadStarted, [this] {
            if (events) events->loadStarted();
        });
        QObject::connect(this, &QWebEnginePage::loadFinished, [this](bool succeeded) {
            if (events) events->loadFinished(succeeded);
        });
    }

    WebEngineEvents* events = nullptr;
    // Loads the web view asked for and checked itself, whose navigation is still to come.
    int ownLoads = 0;

protected:
    // An own load (an HTML text or data arrives as a data: address) goes; what the page starts is
    // checked now.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame && ownLoads > 0) {
            --ownLoads;
            return true;
        }
        return events && events->navigationAllowed(url.toString().toStdString());
    }
    void javaScriptAlert(const QUrl& /*origin*/, const QString& message) override {
        if (events) events->javaScriptAlert(message.toStdString());
    }
};

namespace {

struct Host {
    QWindow* window = nullptr;
    std::function<QRectF(Rect)> toWindow;
};

Host& host() {
    static Host shown;
    return shown;
}

}  // namespace

// Makes the pages of the engines that wait for the window's next frame, once it is painted: the
// first page starts the engine, which holds the main thread for a while. A test begins as a new
// process would: no page made yet, none waiting.
class PageStarter final : public QObject {
public:
    static PageStarter& shared() {
        static auto* starter = [] {
            auto* made = new PageStarter;  // lives as long as the application, like the window
            ProcessState::addReset(made, [made] { made->reset(); });
            return made;
        }();
        return *starter;
    }
    // Whether a page was made in this process: the engine runs, later pages are made at once.
    bool engineStarted() const { return engineStarted_; }
    void noteEngineStarted() { engineStarted_ = true; }

    void wait(QtWebEngine& engine) {
        waiting_.push_back(&engine);
        if (watched_ != host().window) {
            if (watched_) watched_->removeEventFilter(this);
            watched_ = host().window;
            watched_->installEventFilter(this);
        }
        watched_->requestUpdate();  // a frame comes even when nothing else changed
    }
    void forget(QtWebEngine& engine) { std::erase(waiting_, &engine); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The frame is painted while this event is handled; the pages are made after it.
        if (event->type() == QEvent::UpdateRequest && !waiting_.empty()) QTimer::singleShot(0, this, [this] { makePages(); });
        return false;
    }

private:
    void makePages() {
        for (QtWebEngine* engine : std::exchange(waiting_, {})) engine->makePage();
    }
    void reset() {
        engineStarted_ = false;
        waiting_.clear();
    }

    bool engineStarted_ = false;
    std::vector<QtWebEngine*> waiting_;
    QPointer<QWindow> watched_;  // a window that goes is forgotten
};

// The pages' views are widgets, so the program's Qt application is a widget one.
void QtWebEngine::prepare() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quenta";
    static char* argv[] = {name, nullptr};
    // Never destroyed, as the Gui application it stands for (GuiApplication.cpp).
    static const auto* application = new QApplication(argc, argv);
    (void)application;
}

void QtWebEngine::showIn(QWindow* window, std::function<QRectF(Rect)> toWindow) {
    host() = {window, std::move(toWindow)};
}

void QtWebEngine::install() {
    setWebEngineFactory([] { return std::make_unique<QtWebEngine>(); });
}

std::optional<std::string> QtWebEngine::startProblem() {
    if (geteuid() != 0) return std::nullopt;
    const auto disabled = Configuration::value(Configuration::kWebEngineSandboxDisabled);
    const auto flags = Configuration::value(Configuration::kWebEngineFlags);
    if (disabled == "1" || (flags && flags->find("--no-sandbox") != std::string::npos)) {
        return std::nullopt;
    }
    return "网页引擎不能以管理员身份运行（以 QTWEBENGINE_DISABLE_SANDBOX=1 启动可以关闭它的沙箱）";
}

QtWebEngine::QtWebEngine() {
    // The engine's page is made only where it can start: otherwise its helper process ends ours.
    if (startProblem()) return;
    if (PageStarter::shared().engineStarted() || !host().window || !host().window->isExposed()) {
        makePage();
    } else {
        PageStarter::shared().wait(*this);
    }
}

QtWebEngine::~QtWebEngine() {
    PageStarter::shared().forget(*this);
    view_.reset();  // the view goes before the page it shows
}

void QtWebEngine::makePage() {
    PageStarter::shared().noteEngineStarted();
    page_ = std::make_unique<QtWebPage>();
    page_->events = events_;
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, scriptsEnabled_);
    if (pendingLoad_) load(std::exchange(pendingLoad_, nullptr));
    place();
}

void QtWebEngine::setPlacement(std::optional<WebPlacement> placement) {
    if (placement == placed_) return;
    placed_ = placement;
    place();
}

void QtWebEngine::place() {
    if (!page_ || !host().window || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (!placed_) {
        if (view_) view_->hide();
        return;
    }
    if (!view_) {
        view_ = std::make_unique<QWebEngineView>();
        view_->setPage(page_.get());
        view_->setAttribute(Qt::WA_NativeWindow);
        view_->winId();  // makes its native window, which then lives inside the program's window
        view_->windowHandle()->setParent(host().window);
    }
    const QRect area = host().toWindow(placed_->area).toAlignedRect();
    page_->setZoomFactor(area.width() / placed_->area.size.width);
    view_->setGeometry(area);
    // The window shows what the screen draws over the page through the holes cut for it.
    QRegion shown(QRect(QPoint(0, 0), area.size()));
    for (const Rect& cut : placed_->cutOuts) shown -= host().toWindow(cut).toAlignedRect().translated(-area.topLeft());
    view_->windowHandle()->setMask(placed_->cutOuts.empty() ? QRegion() : shown);  // empty: no mask
    view_->show();
}

void QtWebEngine::setEvents(WebEngineEvents* events) {
    events_ = events;
    if (page_) page_->events = events;
}

void QtWebEngine::setScriptsEnabled(bool enabled) {
    scriptsEnabled_ = enabled;
    if (page_) page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void QtWebEngine::load(std::function<void(QWebEnginePage&)> start) {
    if (!page_) {
        pendingLoad_ = std::move(start);
        return;
    }
    page_->ownLoads = 1;
    start(*page_);
}

void QtWebEngine::loadURL(const std::string& url) {
    load([address = QUrl(QString::fromStdString(url))](QWebEnginePage& page) { page.load(address); });
}

void QtWebEngine::loadHTML(const std::string& html) {
    load([text = QString::fromStdString(html)](QWebEnginePage& page) { page.setHtml(text, QUrl()); });
}

void QtWebEngine::loadData(const Bytes& data, const std::string& mimeType, const std::string& charset) {
    const QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    load([bytes, type = QString::fromStdString(mimeType + ";charset=" + charset)](QWebEnginePage& page) {
        page.setContent(bytes, type, QUrl());
    });
}

bool QtWebEngine::canGoBack() const { return page_ && page_->history()->canGoBack(); }

void QtWebEngine::goBack() {
    if (page_) page_->triggerAction(QWebEnginePage::Back);
}

void QtWebEngine::evaluate(const std::string& script, std::function<void(std::string)> done) {
    if (!page_) return done("");
    page_->runJavaScript(QString::fromStdString(script),
                         [done = std::move(done)](const QVariant& result) { done(result.toString().toStdString()); });
}

}  // namespace quenta

// The engine frees some of its own objects with a sized delete of another type; the address
// sanitizer of sanitizer builds (which alone reads this) is told not to check that.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

// The engine runs many libraries of its own (event loop, fonts, its browser) that are not built for
// the thread checker, which would report their memory operations as races; in programs with the
// engine it checks only what is built for it.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
