/*
 * Plays one voice message at a time, first decoding AMR files to a temporary WAV on a background
 * queue. A tap either stops the file, plays it directly, or marks it as awaited until its decoding
 * reports back on the main queue. The awaited file, the decoding set and the set of undecodable
 * files decide what a tap or a finished decoding does. Icons are held weakly, so a playback can
 * outlive the view that started it. Starting a playback sets up proximity monitoring, and stopPlay
 * takes it down again.
 */
#include "iPhone/UI/Shared/AudioPlayer.h"

#include <mutex>
#include <utility>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/StderrReport.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/UIKit/UIDevice.h"
#include "iPhone/UI/Shared/VoiceConverter.h"

namespace quenta {

namespace {

std::mutex instanceMutex;
// Never destroyed at exit: stopping a playback then would reach the run loop, the device and the
// notification centre after they are gone.
std::shared_ptr<AudioPlayer>& instance() {
    static auto* const held = new std::shared_ptr<AudioPlayer>();
    return *held;
}

}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::getInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance()) {
        instance().reset(new AudioPlayer());
        ProcessState::addReset(&instance(), [] { resetInstance(); });
    }
    return instance();
}

void AudioPlayer::resetInstance() {
    std::shared_ptr<AudioPlayer> released;
    {
        std::lock_guard lock(instanceMutex);
        // The instance is moved out under the lock but stopped after it is released. The mutex is
        // not recursive, so a call back into getInstance while stopping would otherwise deadlock.
        released = std::move(instance());
    }
    if (released) released->stopPlay();
}

AudioPlayer::AudioPlayer() {
    auto& session = AudioSession::sharedInstance();
    session.setCategory(AudioSession::Category::playback);
    session.overrideOutputAudioPort(AudioSession::RouteOverride::speaker);
    session.setActive(true);
    // A sound that ends by itself goes through the same cleanup as one stopped by a tap.
    answers_->didFinishPlaying = [this](SoundPlayer&, bool) { stopPlay(); };
}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::togglePlaySound(const std::filesystem::path& voiceFile, const std::shared_ptr<UIImageView>& icon) {
    // A second tap also cancels a file still being decoded: the decoding runs on, but its result
    // is no longer awaited.
    if (isFilePlaying(voiceFile) || awaited_ == voiceFile) {
        stopPlay();
        return;
    }
    // Must come before awaited_ is set below, since stopPlay clears it.
    stopPlay();
    if (undecodable_.contains(voiceFile)) {
        tellUndecodable(voiceFile);
        return;
    }
    // A WAV that already exists, or a file that is not AMR, needs no decoding and plays at once.
    if (CoreUtils::fileIsExist(VoiceConverter::wavPathForVoiceFile(voiceFile)) ||
        VoiceConverter::findAmrFileType(voiceFile) == VoiceConverter::kNotAmr) {
        play(voiceFile, icon);
        return;
    }
    awaited_ = voiceFile;
    awaitedIcon_ = icon;
    // If the file is already being decoded, insert reports false and no second decoding starts;
    // the tap just makes the file awaited again.
    if (decoding_.insert(voiceFile).second) decode(voiceFile);
}

void AudioPlayer::decode(const std::filesystem::path& voiceFile) {
    postDecodingChange(voiceFile);
    // The weak pointer keeps a pending decoding from prolonging the player's life. The worker only
    // converts; the player's members are touched back on the main queue.
    Dispatch::globalQueue().async([weak = weak_from_this(), voiceFile] {
        const bool converted = VoiceConverter::amrToWavFullPath(voiceFile);
        Dispatch::async_main([weak, voiceFile, converted] {
            if (const auto self = weak.lock()) self->decoded(voiceFile, converted);
        });
    });
}

void AudioPlayer::decoded(const std::filesystem::path& voiceFile, bool converted) {
    decoding_.erase(voiceFile);
    // Recorded before play is called, so a failed conversion leads there to the toast instead of
    // an attempt to open the file.
    if (!converted) undecodable_.insert(voiceFile);
    if (awaited_ == voiceFile) {
        // The icon is taken out before its weak reference is reset; it may be null if the view has
        // gone, and the sound still plays.
        const auto icon = awaitedIcon_.lock();
        awaited_.clear();
        awaitedIcon_.reset();
        play(voiceFile, icon);
    } else {
        CoreUtils::deleteMMSAttachFile(VoiceConverter::wavPathForVoiceFile(voiceFile));  // nobody waits for it
    }
    // Posted after the file has left decoding_, so observers are told once the state has changed.
    postDecodingChange(voiceFile);
}

void AudioPlayer::play(const std::filesystem::path& voiceFile, const std::shared_ptr<UIImageView>& icon) {
    const std::filesystem::path wav = VoiceConverter::wavPathForVoiceFile(voiceFile);
    AudioSession::sharedInstance().setCategory(AudioSession::Category::playback);
    auto player = undecodable_.contains(voiceFile) ? nullptr
                                                    : SoundPlayer::create(CoreUtils::fileIsExist(wav) ? wav : voiceFile);
    CoreUtils::deleteMMSAttachFile(wav);  // the player holds the sound; the WAV never stays
    if (!player) {
        // Remembered, so the next tap goes straight to the toast. A failure to start playing,
        // further down, is not remembered and can be tried again.
        undecodable_.insert(voiceFile);
        tellUndecodable(voiceFile);
        return;
    }
    std::string failure;
    player->setDelegate(answers_);
    if (!player->play(failure)) {
        tellFailure(kNoOutputToast, "cannot play the voice message: " + failure);
        return;
    }
    CoreUtils::setFileImmutable(voiceFile);
    // The playing state is set only once the sound has started, so a failure above leaves none
    // behind.
    player_ = std::move(player);
    showPlaying(icon.get());
    fileIcon_ = icon;
    currentSoundFile_ = voiceFile;
    UIDevice::currentDevice().setProximityMonitoringEnabled(true);
    NotificationCenter::defaultCenter().addObserver(this, UIDevice::kProximityStateDidChangeNotification,
                                                    [this](const Notification&) { sensorStateChange(); });
}

void AudioPlayer::stopPlay() {
    awaited_.clear();
    awaitedIcon_.reset();
    // player_ is emptied before stop is called, so a nested stopPlay would find no player to stop
    // again.
    if (const auto player = std::exchange(player_, nullptr)) player->stop();
    UIDevice::currentDevice().setProximityMonitoringEnabled(false);
    NotificationCenter::defaultCenter().removeObserver(this, UIDevice::kProximityStateDidChangeNotification);
    if (const auto icon = fileIcon_.lock()) showStop(icon.get());
    fileIcon_.reset();
    currentSoundFile_.clear();
}

bool AudioPlayer::isFilePlaying(const std::filesystem::path& voiceFile) const {
    return player_ && currentSoundFile_ == voiceFile;
}

void AudioPlayer::checkPlaying(const std::filesystem::path& voiceFile, const std::shared_ptr<UIImageView>& icon) {
    if (isFilePlaying(voiceFile)) {
        // Moves the running animation to the icon that now shows this file, so stopPlay will later
        // stop the right one.
        fileIcon_ = icon;
        showPlaying(icon.get());
    } else {
        showStop(icon.get());
    }
}

void AudioPlayer::deattachView(const UIImageView* icon) {
    // Lets go only of the icon named, leaving another view's icon attached; the sound plays on.
    if (fileIcon_.lock().get() == icon) fileIcon_.reset();
}

void AudioPlayer::showPlaying(UIImageView* icon) {
    if (!icon) return;
    icon->setAnimationDuration(kAnimationSeconds);
    icon->startAnimating();
}

void AudioPlayer::showStop(UIImageView* icon) {
    if (icon) icon->stopAnimating();
}

void AudioPlayer::sensorStateChange() {
    const bool nearEar = UIDevice::currentDevice().proximityState();
    // On iOS, playAndRecord sends sound to the earpiece by default, and playback sends it to the
    // loudspeaker.
    AudioSession::sharedInstance().setCategory(nearEar ? AudioSession::Category::playAndRecord
                                                       : AudioSession::Category::playback);
    ToastPresenter::show(nearEar ? kEarpieceToast : kLoudspeakerToast, ToastPresenter::kDefaultDuration,
                         ToastPresenter::kPositionCenter);
}

void AudioPlayer::tellUndecodable(const std::filesystem::path& voiceFile) const {
    tellFailure(kUnplayableToast, "cannot play the voice message " + voiceFile.filename().string() + ": it cannot be decoded");
}

void AudioPlayer::postDecodingChange(const std::filesystem::path& voiceFile) {
    NotificationCenter::defaultCenter().post(Notification(kDecodingDidChangeNotification, voiceFile, {}));
}

// The detailed reason goes to standard error, while the user sees just the short toast.
void AudioPlayer::tellFailure(const std::string& toast, const std::string& reason) const {
    StderrReport::line(reason);
    ToastPresenter::show(toast, ToastPresenter::kDefaultDuration, ToastPresenter::kPositionCenter);
}

}  // namespace quenta
