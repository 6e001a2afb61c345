/*
 * Runs a pull-to-refresh header as a machine of three states. While the user drags, scroll
 * callbacks switch it between normal and pulling around the trigger distance; letting go beyond
 * that calls the delegate and enters loading, and the owner's finish report returns it to normal
 * and closes the inset. setState() changes texts, arrow and spinner together. Headers have to come
 * from create(), since the constructor makes no subviews and setState() dereferences them.
 */
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"

#include <algorithm>
#include <numbers>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/DateFormatter.h"
#include "Platform/Foundation/UserDefaults.h"

namespace quenta {
namespace {

constexpr double kArrowTurnDuration = 0.18;
constexpr double kOpenDuration = 0.2;
constexpr double kCloseDuration = 0.3;

std::string orDefault(std::string text, const char* fallback) { return text.empty() ? fallback : text; }

// "  yyyy年MM月dd日 a hh:mm" with the morning and afternoon written " 上午" and " 下午".
std::string lastUpdatedText(Date date) {
    // One formatter serves three formats in turn, each set just before it is used.
    DateFormatter& formatter = CoreUtils::threadDateFormatter();
    formatter.setDateFormat("  yyyy年MM月dd日 ");
    std::string text = formatter.stringFromDate(date);
    formatter.setDateFormat("H");
    // The 24-hour number picks the half of the day: 15:05 gives " 下午" and then 03:05, while 00:10
    // counts as morning and reads 12:10.
    text += std::stoi(formatter.stringFromDate(date)) < 12 ? " 上午" : " 下午";
    formatter.setDateFormat(" hh:mm");
    return text + formatter.stringFromDate(date);
}

}  // namespace

std::shared_ptr<PLRRefreshTableHeaderView> PLRRefreshTableHeaderView::create(Rect frame, std::string normalState,
                                                                             std::string pullState, std::string endState) {
    auto header = std::make_shared<PLRRefreshTableHeaderView>(frame, std::move(normalState), std::move(pullState),
                                                              std::move(endState));
    header->buildSubviews();
    return header;
}

PLRRefreshTableHeaderView::PLRRefreshTableHeaderView(Rect frame, std::string normalState, std::string pullState,
                                                     std::string endState)
    : UIView(frame),
      normalText_(orDefault(std::move(normalState), "下拉更新本地通讯录...")),
      pullingText_(orDefault(std::move(pullState), "松开即可获取更多...")),
      loadingText_(orDefault(std::move(endState), "数据获取中...")) {
    setAutoresizingMask(flexibleWidth);
    setBackgroundColor(RefreshViewLook::background());
}

void PLRRefreshTableHeaderView::buildSubviews() {
    // Children are placed up from the bottom edge, the part that a pull uncovers first: in a
    // header 460 high the date line starts at y 430 and the status line at 412.
    const double width = bounds().size.width, height = bounds().size.height;
    lastUpdatedLabel_ = RefreshViewLook::makeLabel(Rect{0, height - 30, width, 20}, UIFont::systemFontOfSize(12));
    addSubview(lastUpdatedLabel_);
    statusLabel_ = RefreshViewLook::makeLabel(Rect{0, height - 48, width, 20}, UIFont::boldSystemFontOfSize(13));
    addSubview(statusLabel_);
    arrowView_ = std::make_shared<UIImageView>(Rect{25, height - 65, 30, 55});
    arrowView_->setImage(UIImage::imageNamed("grayArrow.png"));
    arrowView_->setContentMode(UIViewContentMode::scaleAspectFit);
    addSubview(arrowView_);
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    spinner_->setFrame(Rect{25, height - 38, 20, 20});
    addSubview(spinner_);
    // Has to come last, as it uses the labels, arrow and spinner made above.
    setState(RefreshState::normal);
}

void PLRRefreshTableHeaderView::refreshLastUpdatedDate() {
    const auto delegate = delegate_.lock();
    const auto date = delegate ? delegate->plrRefreshTableHeaderDataSourceLastUpdated(*this) : std::nullopt;
    if (!date) {
        lastUpdatedLabel_->setText("");
        return;
    }
    lastUpdatedLabel_->setText("   最后更新: " + lastUpdatedText(*date));
    // Keeps the finished display text, prefix included, not the date itself. Without a date the
    // method has already returned, so the text stored earlier stays.
    UserDefaults::standard().setString(kLastRefreshKey, lastUpdatedLabel_->text());
}

void PLRRefreshTableHeaderView::turnArrow(bool down, bool animated) {
    const auto transform = down ? AffineTransform::rotation(std::numbers::pi) : AffineTransform::identity();
    if (!animated) {
        arrowView_->setTransform(transform);
        return;
    }
    // The lambda holds its own reference to the arrow and does not need this header.
    UIView::animateWithDuration(kArrowTurnDuration, 0, animationNone,
                                [arrow = arrowView_, transform] { arrow->setTransform(transform); });
}

void PLRRefreshTableHeaderView::setState(RefreshState state) {
    switch (state) {
        case RefreshState::pulling:
            statusLabel_->setText(pullingText_);
            turnArrow(true, true);
            break;
        case RefreshState::normal:
            // state_ still holds the previous state here, because it is assigned only after the
            // switch.
            if (state_ == RefreshState::pulling) turnArrow(false, true);
            statusLabel_->setText(normalText_);
            spinner_->stopAnimating();
            arrowView_->setHidden(false);
            // Loading hides the arrow while it is still turned from the pull, so coming back from
            // there needs it set upright at once.
            turnArrow(false, false);
            refreshLastUpdatedDate();
            break;
        case RefreshState::loading:
            statusLabel_->setText(loadingText_);
            spinner_->startAnimating();
            arrowView_->setHidden(true);
            break;
    }
    state_ = state;
}

bool PLRRefreshTableHeaderView::delegateIsLoading() {
    const auto delegate = delegate_.lock();
    // A delegate that is gone counts as not loading.
    return delegate && delegate->plrRefreshTableHeaderDataSourceIsLoading(*this);
}

void PLRRefreshTableHeaderView::plrRefreshScrollViewDidScroll(UIScrollView& scrollView) {
    // The offset is negative while the content is pulled below its top: a pull of 70 points gives
    // -70.
    const double offset = scrollView.contentOffset().y;
    if (state_ == RefreshState::loading) {
        if (!scrollView.isDecelerating()) {
            // The inset follows the content within 0 and kOpenHeight: an offset of -30 gives 30,
            // -100 gives 60 and 20 gives 0.
            scrollView.setContentInset(UIEdgeInsets{std::min(std::max(-offset, 0.0), kOpenHeight), 0, 0, 0});
        } else if (endDragged_ && lastOffset_ <= offset) {
            // Runs once per release, as endDragged_ is cleared below. lastOffset_ is not updated
            // while loading, so it is the last offset seen before: after -80, an offset of -85
            // waits and -78 settles the header at its open height.
            RefreshViewLook::animateInsets(scrollView, UIEdgeInsets{kOpenHeight, 0, 0, 0}, kOpenDuration, true);
            endDragged_ = false;
        }
        return;
    }
    if (scrollView.isDragging()) {
        const bool loading = delegateIsLoading();
        // The arrow turns back between -65 and 0, both excluded, and turns over beyond -65. At
        // exactly -65 neither branch applies and the current state stays.
        if (state_ == RefreshState::pulling && offset > -kTriggerDistance && offset < 0 && !loading) {
            setState(RefreshState::normal);
        } else if (state_ == RefreshState::normal && offset < -kTriggerDistance && !loading) {
            setState(RefreshState::pulling);
        }
    }
    lastOffset_ = offset;
}

void PLRRefreshTableHeaderView::plrRefreshScrollViewDidEndDragging(UIScrollView& scrollView) {
    // A release at exactly -65 passes this test and refreshes. A load already running stops a
    // second one from being triggered.
    if (scrollView.contentOffset().y > -kTriggerDistance || delegateIsLoading()) return;
    // The delegate is called while the header is still in its old state; loading is entered after
    // it returns, so the finish report has to come later than this call.
    if (auto delegate = delegate_.lock()) delegate->plrRefreshTableHeaderDidTriggerRefresh(*this);
    endDragged_ = true;
    setState(RefreshState::loading);
}

void PLRRefreshTableHeaderView::showLoading(UIScrollView& scrollView) {
    // Set before the inset and offset, so that a scroll callback they cause takes the loading
    // branch.
    setState(RefreshState::loading);
    scrollView.setContentInset(UIEdgeInsets{kOpenHeight, 0, 0, 0});
    // Matches the inset, so the content rests 60 points down.
    scrollView.setContentOffset({0, -kOpenHeight});
}

void PLRRefreshTableHeaderView::plrRefreshScrollViewDataSourceDidFinishedLoading(UIScrollView& scrollView) {
    // Out of loading first: the closing inset moves the content, and a loading header would
    // re-open itself at the new offset.
    setState(RefreshState::normal);
    RefreshViewLook::animateInsets(scrollView, UIEdgeInsets{}, kCloseDuration);
}

}  // namespace quenta
