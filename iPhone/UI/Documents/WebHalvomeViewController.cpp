/*
 * Shows one document, web page or HTML text in a web view, with a loading indicator over it and,
 * for documents, a share sheet. viewDidLoad builds the views and starts the content; a document
 * missing from the cache is downloaded first and then shown from the cached file. The web view's
 * start, finish and failure callbacks drive the indicator, whose delayed hiding goes through one
 * shared timer. Content must be set before the view loads, because script limits and the share
 * button are decided there once. The object must be owned by a shared_ptr, since it hands itself
 * out as delegate.
 */
#include "iPhone/UI/Documents/WebHalvomeViewController.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <utility>

#include "Core/Business/HVGetResourceRequest.h"
#include "Core/Business/Request/HVCreateDocumentRequest.h"
#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/AddressBook/CharsetText.h"
#include "Platform/Foundation/HTMLEscape.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/CustomUIkit/HVProgressView.h"
#include "iPhone/UI/Shared/DocumentScreenActions.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {
namespace {

// Long enough for a follow-up load to cancel the hiding, so the indicator doesn't flicker between
// two loads.
constexpr auto kIndicatorHideDelay = std::chrono::milliseconds(100);
constexpr double kIndicatorSide = 80;
constexpr double kPanelSide = 120;
// The order is tied to the switch in clickedButtonAtIndex, which acts on the position: a button
// moved here must move there too.
const std::vector<std::string> kShareButtons{"保存到我的文档", "分享给联系人（群组）", "邮件导出", "用其他程序打开"};

// Null means the file could not be opened; an empty file gives empty bytes instead, so callers can
// tell the two apart.
std::optional<Bytes> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fileURL(const std::filesystem::path& path) { return "file://" + PercentEscapes::escapeURL(path.string()); }

}  // namespace

WebHalvomeViewController::WebHalvomeViewController() = default;

// Late answers reach nobody: the delegates the requests hold weakly go with the screen, and the
// latest success alert forgets it.
WebHalvomeViewController::~WebHalvomeViewController() {
    if (request_) request_->setDelegate(nullptr);
    if (alertView_) alertView_->setDelegate({});
    if (hideTimer_) RunLoop::main().cancel(hideTimer_);
}

void WebHalvomeViewController::setCaption(const std::string& caption) {
    caption_ = caption;
    setTitle(caption);
}

// Resource info without an id does not count as a document; the choice then falls to the address,
// and with that empty to the HTML text, even if that is empty too.
WebHalvomeViewController::Mode WebHalvomeViewController::mode() const {
    if (resInfo_ && resInfo_->resID()) return Mode::document;
    return url_.empty() ? Mode::html : Mode::url;
}

// UTF-8 is tried first because its byte rules are strict: the GBK bytes D6 D0 fail it, as D0
// cannot follow the lead byte D6, and so the loop goes on to GB18030.
std::string WebHalvomeViewController::textCharset(const Bytes& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (CharsetText::toUtf8(text, "UTF-8")) return "UTF-8";
    for (const char* charset : {"GB18030", "GBK", "GB2312"}) {
        if (CharsetText::toUtf8(text, charset)) return charset;
    }
    return "GB2312";
}

// With "text/html", "report" becomes "report.html" while "report.htm" stays as it is; "report"
// with any other type also stays.
std::string WebHalvomeViewController::mailAttachmentName(const std::string& resName, const std::string& mimeType) {
    if (CoreUtils::getExtensionFromFileName(resName).empty() && mimeType == "text/html") return resName + ".html";
    return resName;
}

// Empty without resource info, and an empty path does not exist on disk, so the existence checks
// simply fail.
std::filesystem::path WebHalvomeViewController::cachePath() const {
    return resInfo_ ? CoreUtils::getDocFileNameWithResInfo(*resInfo_) : std::filesystem::path();
}

// False before viewDidLoad. Testing indicator_ is enough to guard the background as well, since
// the background is created before it.
bool WebHalvomeViewController::isLoadingIndicatorShown() const {
    return indicator_ && indicator_->isAnimating() && !indicatorBackground_->isHidden();
}

void WebHalvomeViewController::viewDidLoad() {
    const Rect bounds = view()->bounds();
    view()->setBackgroundColor(UIColor::white(1));
    navigationItem().setLeftBarButtonItem(makeBackButtonItem([this] { back(); }));

    webView_ = std::make_shared<UIWebView>();
    webView_->setFrame({0, 0, bounds.size.width, bounds.size.height});
    webView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    webView_->setBackgroundColor(UIColor::white(1));
    webView_->setScalesPageToFit(scalesPageToFit_);
    webView_->setDelegate(std::static_pointer_cast<WebHalvomeViewController>(shared_from_this()));
    view()->addSubview(webView_);

    // With bounds of 320 by 480 the middle is (160, 240): the indicator's background covers x 120
    // to 200 and y 200 to 280, the progress panel x 100 to 220 and y 120 to 240.
    const Point middle{bounds.size.width / 2, bounds.size.height / 2};
    indicatorBackground_ = std::make_shared<UIImageView>(UIImage::imageNamed("wattingBG"));
    indicatorBackground_->setFrame({middle.x - kIndicatorSide / 2, middle.y - kIndicatorSide / 2, kIndicatorSide, kIndicatorSide});
    view()->addSubview(indicatorBackground_);
    indicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::whiteLarge);
    indicator_->setCenter(middle);
    view()->addSubview(indicator_);
    // Started here and not only by webViewDidStartLoad, so that it also turns while a document is
    // still downloading and the web view has nothing to load.
    indicator_->startAnimating();

    progressPanel_ = std::make_shared<HVProgressView>(Rect{middle.x - kPanelSide / 2, middle.y - kPanelSide, kPanelSide, kPanelSide});
    progressPanel_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                        UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
    view()->addSubview(progressPanel_);

    if (mode() == Mode::document) {
        shareButton_ = std::make_shared<UIButton>(Rect{0, 0, 44, 32});
        shareButton_->setImage(UIImage::imageNamed("btn_qnEduce"), UIControl::normal);
        shareButton_->addTarget(this, [this](UIControl&) { showShareSheet(); }, UIControl::touchUpInside);
        navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(shareButton_));
        // A document comes from someone else: it runs no script and reads no file but its own folder.
        webView_->setScriptsEnabled(false);
        // This and the script setting must come before showContent, so that they hold for the
        // first load already.
        webView_->setReadableFolder(cachePath().parent_path().string());
    }
    // Last, because loading and its callbacks use the indicator and panel made above.
    showContent();
}

void WebHalvomeViewController::showContent() {
    switch (mode()) {
        case Mode::document:
            if (std::filesystem::exists(cachePath())) {
                showCachedDocument();
            } else {
                startDownload();
            }
            break;
        case Mode::url:
            webView_->loadRequest(url_);
            break;
        case Mode::html:
            webView_->loadHTMLString(contentHtml_);
            break;
    }
}

// Pages and HTML texts load again each time the screen appears, and the title goes back to the
// caption until the page gives its own. A document is left alone: showing it again could start a
// second download while the first is running.
void WebHalvomeViewController::viewWillAppear(bool) {
    navigationItem().setTitle(caption_);
    if (webView_ && mode() != Mode::document) showContent();
}

void WebHalvomeViewController::showCachedDocument() {
    const auto path = cachePath();
    // Plain text goes through its bytes rather than its file address, because the charset has to
    // be found from the content and told to the web view.
    if (resInfo_->resMimeType() == std::optional<std::string>("text/plain")) {
        const auto bytes = readFile(path);
        if (!bytes) return showFailure("文档读取失败");
        return showText(*bytes);
    }
    // A file the web view refuses or cannot show fails its load, which says so (didFailLoadWithError).
    documentLoading_ = true;
    webView_->loadRequest(fileURL(path));
}

// documentLoading_ stays unset on this path, so a failed load here only hides the indicator and
// does not bring up the message for documents.
void WebHalvomeViewController::showText(const Bytes& bytes) {
    webView_->loadData(bytes, "text/plain", textCharset(bytes));
}

// A failure's text is shown as text, never as markup, and the indicator stops.
void WebHalvomeViewController::showFailure(const std::string& text) {
    webView_->loadHTMLString("<!DOCTYPE html><html><head><meta charset=\"UTF-8\"></head><body><p>" +
                             HTMLEscape::escape(text) + "</p></body></html>");
    // If the message's own load starts within the delay, webViewDidStartLoad cancels this timer
    // and the end of that load hides the indicator instead.
    hideIndicatorSoon();
}

// The callbacks use the bare this, which holds because the screen owns the delegate and the
// request keeps it only weakly. Called in document mode only, where resInfo_ and its id are set.
void WebHalvomeViewController::startDownload() {
    downloadDelegate_ = std::make_shared<NSGetResourceDelegate>();
    downloadDelegate_->onResponse = [this](const Bytes&) {
        // The answer's bytes are ignored; what counts is whether the file is in the cache, since
        // showCachedDocument reads from there.
        if (!std::filesystem::exists(cachePath())) return showFailure("文档下载失败");
        showCachedDocument();
    };
    downloadDelegate_->onError = [this](const std::string& text) { showFailure(text); };
    // The percentage becomes a fraction: 45 gives 0.45.
    downloadDelegate_->onProgress = [this](int32_t percentage) { progressPanel_->setProgress(percentage / 100.0); };
    getDocRequest_ = std::make_shared<HVGetResourceRequest>(resInfo_->resID().value_or(""), resInfo_->resMimeType());
    getDocRequest_->setDelegate(downloadDelegate_);
    getDocRequest_->startAsyn();
}

void WebHalvomeViewController::webViewDidStartLoad(UIWebView&) {
    // A hide still pending from the previous load would otherwise stop the indicator in the middle
    // of this one.
    if (hideTimer_) RunLoop::main().cancel(hideTimer_);
    hideTimer_ = 0;
    indicatorBackground_->setHidden(false);
    indicator_->startAnimating();
}

void WebHalvomeViewController::hideIndicator() {
    if (hideTimer_) RunLoop::main().cancel(hideTimer_);
    hideTimer_ = 0;
    indicatorBackground_->setHidden(true);
    indicator_->stopAnimating();
}

// At most one hide is pending at a time: an earlier one is cancelled before the new one is posted,
// and hideTimer_ is 0 when there is none.
void WebHalvomeViewController::hideIndicatorSoon() {
    if (hideTimer_) RunLoop::main().cancel(hideTimer_);
    std::weak_ptr<UIViewController> weak = shared_from_this();
    hideTimer_ = RunLoop::main().postAfter(kIndicatorHideDelay, [weak] {
        const auto self = std::static_pointer_cast<WebHalvomeViewController>(weak.lock());
        if (!self) return;
        // The timer has fired, so its id is dropped before hideIndicator could cancel it.
        self->hideTimer_ = 0;
        self->hideIndicator();
    });
}

// The title takes two steps, charset first and then title, each answered later by a callback. The
// screen may go between them, so each callback locks the weak pointer anew. Only the navigation
// item's title changes; caption_ keeps the caller's text for the next viewWillAppear.
void WebHalvomeViewController::webViewDidFinishLoad(UIWebView& webView) {
    documentLoading_ = false;
    hideIndicatorSoon();
    std::weak_ptr<UIViewController> weak = shared_from_this();
    webView.evaluateJavaScript("document.charset", [weak](std::string charset) {
        const auto self = std::static_pointer_cast<WebHalvomeViewController>(weak.lock());
        if (!self || charset != "UTF-8") return;
        self->webView_->evaluateJavaScript("document.title", [weak](std::string title) {
            const auto self = std::static_pointer_cast<WebHalvomeViewController>(weak.lock());
            if (self && self->changeCaption_ && !title.empty()) self->navigationItem().setTitle(title);
        });
    });
}

void WebHalvomeViewController::didFailLoadWithError(UIWebView& webView) {
    // Without an engine no page shows, a message of ours neither, and no load follows: the web
    // view says why, alone.
    if (!webView.unavailableText().empty()) {
        documentLoading_ = false;
        return hideIndicator();
    }
    // The flag is cleared before the message loads, so if that load fails as well, the next call
    // only hides the indicator instead of showing the message over and over.
    if (std::exchange(documentLoading_, false)) return showFailure(kCannotShowText);
    hideIndicatorSoon();
}

void WebHalvomeViewController::back() {
    if (webView_ && webView_->canGoBack()) return webView_->goBack();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void WebHalvomeViewController::showShareSheet() {
    auto sheet = std::make_shared<UIActionSheet>("", std::static_pointer_cast<WebHalvomeViewController>(shared_from_this()),
                                                 "取消", std::nullopt, kShareButtons);
    sheet->setTag(kShareSheetTag);
    // The sheet goes into the application's first window when there is one, else into this
    // screen's own view.
    const auto windows = UIWindow::windows();
    sheet->showInView(windows.empty() ? view() : std::static_pointer_cast<UIView>(windows.front()));
}

// The sheet is dismissed first, whatever was pressed, so that it is gone before an action puts up
// an alert or another screen. With four share buttons only 0 to 3 go further, which leaves 3 for
// the default case.
void WebHalvomeViewController::clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) {
    sheet.dismissWithClickedButtonIndex(index, false);
    if (sheet.tag() != kShareSheetTag || index < 0 || index >= static_cast<int32_t>(kShareButtons.size())) return;
    switch (index) {
        case 0: return saveToMyDocuments();
        case 1: return shareToConversation();
        case 2: return mailExport();
        default: return openWithOtherProgram();
    }
}

void WebHalvomeViewController::saveToMyDocuments() {
    progressPanel_->start();
    // An earlier save that is still running loses its delegate; its answer would otherwise stop
    // the panel and show an alert in the middle of the new save.
    if (request_) request_->setDelegate(nullptr);
    saveDelegate_ = std::make_shared<HVRequestDelegate>();
    saveDelegate_->onProgress = [this](float fraction) { progressPanel_->setProgress(fraction); };
    saveDelegate_->onRequestResponse = [this](HVRequest&) {
        progressPanel_->stop();
        // An older alert still on screen forgets this one, so closing it does not navigate a
        // second time.
        if (alertView_) alertView_->setDelegate({});
        alertView_ = std::make_shared<UIAlertView>("", kSaveDoneText,
                                                   std::static_pointer_cast<WebHalvomeViewController>(shared_from_this()),
                                                   std::nullopt, std::vector<std::string>{"知道了"});
        alertView_->show();
    };
    saveDelegate_->onRequestError = [this](HVRequest& request) {
        progressPanel_->stop();
        ModalAlert::say(request.stateDesc());
    };
    request_ = HVCreateDocumentRequest::create(*resInfo_, saveDelegate_);
    request_->startAsyn();
}

// Runs when the success alert is closed, whichever index comes: the user is taken to the saved
// documents.
void WebHalvomeViewController::alertView(UIAlertView&, int32_t) {
    alertView_.reset();
    showMyDocumentsFrom(navigationController());
}

// Does nothing when the screen is not on a navigation stack or no chooser is provided.
void WebHalvomeViewController::shareToConversation() {
    const auto navigation = navigationController();
    if (!navigation) return;
    auto chooser = ScreenNavigation::current().forwardingOfDocument(*resInfo_);
    if (!chooser) return;
    // Must be set before the push, which is when the bottom bar's visibility is decided.
    chooser->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(chooser, true);
}

// What the share actions do without the cached file (its download failed): nothing.
void WebHalvomeViewController::mailExport() {
    if (!MailComposeViewController::canSendMail()) return;
    // Read before the composer is made, so no mail without its attachment is ever offered.
    const auto bytes = readFile(cachePath());
    if (!bytes) return;
    auto composer = std::make_shared<MailComposeViewController>();
    composer->setMessageBody(kMailBody);
    const std::string mime = resInfo_->resMimeType().value_or("");
    composer->addAttachmentData(*bytes, mime, mailAttachmentName(resInfo_->resName().value_or(""), mime));
    // Sent, cancelled or failed, the composer is closed the same way; the result is not looked at.
    composer->setMailComposeDelegate([](MailComposeViewController& shown, MailComposeViewController::Result) {
        shown.dismissViewControllerAnimated(true);
    });
    presentViewController(composer, true);
}

void WebHalvomeViewController::openWithOtherProgram() {
    const auto path = cachePath();
    if (std::filesystem::exists(path)) UIApplication::sharedApplication().openURL(fileURL(path));
}

}  // namespace quenta
