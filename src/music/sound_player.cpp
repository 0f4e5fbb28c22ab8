// The order of audio calls when the show opens the device, starts its track and ends.
#include "music/sound_player.h"

#include <algorithm>
#include <utility>

namespace drellion {

// Takes the back end that all calls go to.
SoundPlayer::SoundPlayer(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

// The back end closes whatever is still open (music off: the show makes no shutdown call).
SoundPlayer::~SoundPlayer() = default;

// Opens the device: library check, driver check, float effects, device, float probe, start,
// 1000 ms of playback buffer. Any failure leaves the audio failed for the run, silently.
void SoundPlayer::SoundInit() {
    if (!backend_->VersionSupported()) return Fail();
    if (!backend_->DriverAvailable()) return Fail();
    backend_->SetFloatDsp(true);
    if (!backend_->Init(OutputRate)) return Fail();
    if (backend_->ProbeFloat()) FloatSampleFlag_ = SampleFloat;
    backend_->Start();
    backend_->SetBufferLength(PlaybackBufferMs);
    SoundReady_ = true;
}

// Applies the stored volume, clamped to the 0 … 100 scale of the output gain.
void SoundPlayer::SetVolume(int volume) { backend_->SetVolume(std::clamp(volume, 0, 100)); }

// Loads the track as a stream, else as a module, and starts it looping with its effects.
void SoundPlayer::MusicPlay(const std::filesystem::path& path) {
    if (!SoundReady_) return;
    SoundStop(true);
    MusicChannel_ = backend_->StreamCreateFile(path, FloatSampleFlag_ | SampleFx | SampleLoop);
    if (MusicChannel_ == 0) {
        MusicChannel_ = backend_->MusicLoad(path, FloatSampleFlag_ | MusicRamps | SampleFx | SampleLoop, 0);
    }
    if (MusicChannel_ == 0) {
        SoundReady_ = false;
        SoundFailed_ = true;
        return;
    }
    SoundSetupFx();
    backend_->ChannelPlay(MusicChannel_, false);
}

// Three flat bands at 125 Hz, 1 kHz and 8 kHz, 18 semitones wide, and the reverb at -96 dB
// mix; results are not checked (a missing effect only leaves the track without it).
void SoundPlayer::SoundSetupFx() {
    for (std::size_t band = 0; band < 3; ++band) {
        FxHandles_[band] = backend_->ChannelSetFx(MusicChannel_, FxTypeParamEq, 1);
    }
    FxHandles_[3] = backend_->ChannelSetFx(MusicChannel_, FxTypeReverb, 1);
    EqParams_.Bandwidth = ShippedBandwidth;
    EqParams_.Gain = ShippedBandGain;
    for (std::size_t band = 0; band < 3; ++band) {
        EqParams_.Center = ShippedBandCentres[band];
        backend_->FxSetParameters(FxHandles_[band], EqParams_);
    }
    ReverbParams_ = ShippedReverb;
    backend_->FxSetParameters(FxHandles_[3], ReverbParams_);
}

// Frees the track; a full stop first silences the output and afterwards sets the gain back
// to full (not in the settings preview) and closes the device. Tests none of the flags.
void SoundPlayer::SoundStop(bool channelOnly) {
    if (!channelOnly) backend_->Stop();
    backend_->StreamFree(MusicChannel_);
    backend_->MusicFree(MusicChannel_);
    if (channelOnly) return;
    if (!FromSettingsPreview_) backend_->SetVolume(100);
    backend_->Free();
}

// Marks the audio as failed: not ready, failed, nothing shown.
void SoundPlayer::Fail() {
    SoundReady_ = false;
    SoundFailed_ = true;
}

}  // namespace drellion
