/*
 * Fills the screen with a conference list table, built once from the type and group held when the
 * view loads.
 */
#include "iPhone/UI/Documents/HVUIAudioConferenceListViewController.h"

#include "iPhone/UI/Documents/HVUIAudioConferenceListTableView.h"

namespace quenta {

HVUIAudioConferenceListViewController::HVUIAudioConferenceListViewController() { setTitle("电话会议"); }

void HVUIAudioConferenceListViewController::viewDidLoad() {
    // The table gets the screen as a weak pointer, so the two don't own each other.
    tableView_ = HVUIAudioConferenceListTableView::initWithFrame({{0, 0}, view()->bounds().size}, type_, qunId_,
                                                                 weak_from_this());
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(tableView_);
}

}  // namespace quenta
