#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Core/Utils/HVResourceInfo.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/UIActionSheetDelegate.h"
#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWebView.h"

namespace quenta {

class HVCreateDocumentRequest;
class HVGetResourceRequest;
class HVProgressView;
class UIActivityIndicatorView;
class UIButton;
class UIImageView;
struct HVRequestDelegate;
struct NSGetResourceDelegate;

// The in-application viewer: one of a stored document (shown from the document cache, fetched into
// it first when missing, with a share sheet), a web page by its address, or an HTML text; the
// first of them that is set wins when the view is made. A page's own title replaces the caption
// only for a UTF-8 page and when changeCaption allows. Documents are shown with scripts off and may
// read only their own cache folder; an error is shown as escaped text. Answers that arrive after
// the screen went reach nobody. A document whose file cannot be shown says so instead of a blank page.
// Where the web engine cannot start, the web view's reason shows alone, the indicator stopped.
class WebHalvomeViewController : public UIViewController,
                                 public UIWebViewDelegate,
                                 public UIActionSheetDelegate,
                                 public UIAlertViewDelegate {
public:
    enum class Mode { document, url, html };
    static constexpr int32_t kShareSheetTag = 101;
    static constexpr const char* kSaveDoneText = "操作成功！";
    static constexpr const char* kMailBody = "您好，分享一篇文档，希望你喜欢。";
    // Shown instead of a document whose file the web view cannot show.
    static constexpr const char* kCannotShowText = "文档无法显示";

    WebHalvomeViewController();
    ~WebHalvomeViewController() override;

    void setCaption(const std::string& caption);
    void setUrl(const std::string& url) { url_ = url; }
    void setScalesPageToFit(bool fit) { scalesPageToFit_ = fit; }
    void setChangeCaption(bool change) { changeCaption_ = change; }
    // A stored document to show; only its id, name and MIME type are read.
    void setResInfo(const HVResourceInfo& info) { resInfo_ = info; }
    void setloadHtml(const std::string& html) { contentHtml_ = html; }

    const std::string& caption() const { return caption_; }
    const std::string& url() const { return url_; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    bool changeCaption() const { return changeCaption_; }
    const std::optional<HVResourceInfo>& resInfo() const { return resInfo_; }
    const std::string& contentHtml() const { return contentHtml_; }
    // The content shown, by the rule above.
    Mode mode() const;

    // The charset a text file is shown in: "UTF-8" when its bytes are UTF-8, else the first of
    // GB18030, GBK and GB2312 that reads them, else GB2312.
    static std::string textCharset(const Bytes& bytes);
    // The attachment name of a mailed document: an HTML document named without an extension gets
    // ".html"; any other name stays.
    static std::string mailAttachmentName(const std::string& resName, const std::string& mimeType);

    const std::shared_ptr<UIWebView>& webView() const { return webView_; }
    bool isLoadingIndicatorShown() const;
    const std::shared_ptr<HVProgressView>& progressPanel() const { return progressPanel_; }
    // The share button (document mode only; none otherwise).
    const std::shared_ptr<UIButton>& shareButton() const { return shareButton_; }

    // Back: a page back in the web view's history, else the screen leaves.
    void back();
    void showShareSheet();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView) override;
    void clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) override;
    void alertView(UIAlertView& alert, int32_t index) override;

private:
    std::filesystem::path cachePath() const;
    void showContent();
    void showCachedDocument();
    void showText(const Bytes& bytes);
    void showFailure(const std::string& text);
    void startDownload();
    void hideIndicator();
    // A tenth later, unless a load starts meanwhile.
    void hideIndicatorSoon();
    void saveToMyDocuments();
    void shareToConversation();
    void mailExport();
    void openWithOtherProgram();

    std::optional<HVResourceInfo> resInfo_;
    std::string url_;
    std::string caption_;
    std::string contentHtml_;
    bool scalesPageToFit_ = true;
    bool changeCaption_ = true;

    std::shared_ptr<UIWebView> webView_;
    std::shared_ptr<UIImageView> indicatorBackground_;
    std::shared_ptr<UIActivityIndicatorView> indicator_;
    std::shared_ptr<HVProgressView> progressPanel_;
    std::shared_ptr<UIButton> shareButton_;
    TimerId hideTimer_ = 0;
    // The document's own file is loading: its failure is told as such.
    bool documentLoading_ = false;

    std::shared_ptr<HVGetResourceRequest> getDocRequest_;
    std::shared_ptr<NSGetResourceDelegate> downloadDelegate_;
    std::shared_ptr<HVCreateDocumentRequest> request_;
    std::shared_ptr<HVRequestDelegate> saveDelegate_;
    std::shared_ptr<UIAlertView> alertView_;
};

}  // namespace quenta
