#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"

#include "iPhone/UI/Contacts/ContacterMobiles.h"

namespace quenta {

HVUICreateAudioConferenceViewController::HVUICreateAudioConferenceViewController() : StandInViewController("电话会议") {}

void HVUICreateAudioConferenceViewController::setArrDefault(std::vector<std::shared_ptr<HVModelUniversalContacter>> contacts) {
    arrDefault_ = std::move(contacts);
    record("arrDefault", ContacterMobiles::joined(arrDefault_));
}

}  // namespace quenta
