/*
 * Shows voice message controls in their different looks, using audio files made on the spot. For
 * each of the five controls, voice generates a tone and encodes it at the path the document cache
 * gives for its resource id. chips then lays the controls out under captions and opens the last
 * one against a recording sink, so playback needs no sound device.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Media/AudioDevices.h"
#include "Platform/Media/RecordingAudioSink.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Shared/AmrFiles.h"
#include "iPhone/UI/Shared/AudioPlayer.h"
#include "iPhone/UI/Shared/HVUIVoiceControl.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// The gallery run's own document cache for the voice files, removed when the run ends.
struct GalleryVoiceHome {
    // The process id in the name keeps two gallery runs at the same time out of each other's
    // folder.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quenta-gallery-voice-" + std::to_string(getpid()));
    ~GalleryVoiceHome() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// A voice message of `seconds` in the document cache, marked played when asked.
HVModelDocument voice(const std::string& resourceId, double seconds, bool played) {
    // Static, so that all calls share the folder until exit. An ordinary local would delete the
    // file as soon as this function returned.
    static const GalleryVoiceHome home;
    // Has to come before the file name is looked up below, so that the path falls inside the
    // temporary folder.
    DataLocations::setHome(home.path);
    HVModelDocument document;
    document.resourceId = resourceId;
    document.mimeType = "voice";
    document.documentName = "demo.amr";
    HVResourceInfo info;
    info.setResID(resourceId);
    info.setResMimeType("voice");
    info.setResName("demo.amr");
    const auto file = CoreUtils::getDocFileNameWithResInfo(info);
    Bytes pcm;
    // Makes 16000 samples per second at two bytes each, so 12 seconds give 192000 samples and
    // 384000 bytes. The step of 0.17 radians makes a tone of about 433 Hz, and the peak of 6000
    // stays well within 16 bits.
    for (int index = 0; index < static_cast<int>(seconds * 16000); ++index) {
        const auto sample = static_cast<int16_t>(6000 * std::sin(index * 0.17));
        // Low byte first: a sample of 6000, or 0x1770, is stored as 0x70 and then 0x17.
        pcm.push_back(static_cast<uint8_t>(sample & 0xFF));
        pcm.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
    }
    AmrFiles::amrEncodePcmData(pcm, 16, file);
    // The played mark is the file's immutable state, so it is set only after the audio has been
    // written.
    if (played) CoreUtils::setFileImmutable(file);
    return document;
}

std::shared_ptr<UILabel> caption(const std::string& text, double y) {
    auto label = std::make_shared<UILabel>(Rect{20, y, 280, 18});
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(UIColor::white(0.4));
    return label;
}

// Received (blue), own (green) and plain voice messages: not yet played, played, and one playing.
std::shared_ptr<UIWindow> chips() {
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::rgba(0.93, 0.93, 0.95));
    struct Chip {
        const char* caption;
        int type;
        double seconds;
        bool played;
    };
    // The order matters: the control left over from the loop is the one that plays, so its row
    // must stay last.
    const Chip list[] = {
        {"收到的语音，未播放", HVUIVoiceControl::kTypeReceived, 7.3, false},
        {"收到的语音，已播放", HVUIVoiceControl::kTypeReceived, 75.2, true},
        {"自己的语音", HVUIVoiceControl::kTypeOwn, 3.1, true},
        {"无气泡的语音，未播放", HVUIVoiceControl::kTypePlain, 9.4, false},
        {"正在播放", HVUIVoiceControl::kTypeReceived, 12.0, false},
    };
    double y = 60;
    int index = 0;
    std::shared_ptr<HVUIVoiceControl> last;
    for (const Chip& chip : list) {
        window->addSubview(caption(chip.caption, y));
        // One digit completes the id, so up to nine rows get distinct ids of equal length.
        const std::string id = "5b1d0c3e-0000-4000-8000-00000000000" + std::to_string(++index);
        last = HVUIVoiceControl::initWithAction(1, voice(id, chip.seconds, chip.played), chip.type);
        // Own messages start at 100 and end at 300, in line with the right edge of the captions;
        // the others start at the captions' left edge.
        last->setFrame({chip.type == HVUIVoiceControl::kTypeOwn ? 100.0 : 20.0, y + 22, 200, 34});
        window->addSubview(last);
        y += 90;
    }
    // The last one plays on a recording output, so that its icon animates.
    const auto sink = std::make_shared<RecordingAudioSink>();
    // Installed before openFile, so that the playback it starts gets this sink, and reset right
    // after so that later playback does not.
    AudioDevices::installSinkFactory([sink] { return sink; });
    last->openFile();
    AudioDevices::installSinkFactory(nullptr);
    return window;
}

const GalleryRegistration chatVoiceRegistration("ChatVoice", [] {
    return std::vector<GalleryState>{{"chat-voice-chips", chips}};
});

}  // namespace
}  // namespace quenta
