#pragma once

#include <memory>
#include <string>

#include "Core/Business/HVBaseRequest.h"
#include "Platform/Foundation/Bytes.h"

namespace quenta {

// Gives the user's own card a new head photo: stores a 480-pixel copy (as the 200-pixel file) and
// a 96-pixel copy of the picture under a new resource id, uploads the 480-pixel copy, and once the
// service has it, sends the photo change, sets the own card's photo and the user's photo in the
// directory, and finishes. Bytes that are no
// picture fail at once. The head-photo screens wait for it with startSync(60 s).
class HVModifyMyCardHeaderImgRequest : public HVBaseRequest {
public:
    static constexpr double kUploadSide = 480;
    static constexpr double kHeadSide = 96;

    explicit HVModifyMyCardHeaderImgRequest(Bytes resData) : resData_(std::move(resData)) {}

protected:
    void run(const CallBack& callBack) override;

private:
    // After the upload: the database work of the new photo, on the start-up object's queue.
    void refreshLocalData(const std::string& resId);

    const Bytes resData_;
};

}  // namespace quenta
