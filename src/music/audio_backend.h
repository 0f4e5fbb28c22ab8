// The audio library operations the music player is built on: device, channels, effects and
// output gain. SdlAudioBackend does them with SDL2; tests put a recording one in its place.
#pragma once

#include <cstdint>
#include <filesystem>

#include "music/effect_params.h"

namespace drellion {

// A channel (stream or module) or an effect; 0 means none.
using AudioHandle = std::uint32_t;

// Creation flags of a channel.
inline constexpr std::uint32_t SampleLoop = 0x04;   // loop for ever, seamlessly
inline constexpr std::uint32_t Sample3D = 0x08;     // 3D positioning (the float probe passes it)
inline constexpr std::uint32_t SampleFx = 0x80;     // effects may be attached
inline constexpr std::uint32_t SampleFloat = 0x100; // decode to 32-bit float, not 16-bit
inline constexpr std::uint32_t MusicRamps = 0x400;  // modules: volume ramps where a step would click

// Output rate and playback buffer the player asks for.
inline constexpr int OutputRate = 44100;
inline constexpr int PlaybackBufferMs = 1000;

// One audio library: every call fails without effect when its device is not open.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // True when the linked library offers what this player needs.
    virtual bool VersionSupported() = 0;
    // True when an output driver could be loaded (there is something to open).
    virtual bool DriverAvailable() = 0;
    // Makes the effects work on floating-point samples (otherwise on 16-bit ones).
    virtual void SetFloatDsp(bool enabled) = 0;
    // Opens the output device at `rate` Hz, stereo, paused; false when it cannot be opened.
    virtual bool Init(int rate) = 0;
    // True when the open device takes 32-bit float samples.
    virtual bool ProbeFloat() = 0;
    // Starts (or resumes) the output.
    virtual void Start() = 0;
    // Sets how many milliseconds of decoded audio are kept ahead of the device.
    virtual void SetBufferLength(int ms) = 0;
    // Opens `path` as a stream (Ogg Vorbis); 0 when it is none or cannot be read.
    virtual AudioHandle StreamCreateFile(const std::filesystem::path& path, std::uint32_t flags) = 0;
    // Loads `path` as a tracker module rendered at `rate` Hz (0: the device's rate); 0 on failure.
    virtual AudioHandle MusicLoad(const std::filesystem::path& path, std::uint32_t flags, int rate) = 0;
    // Frees a stream; false (and nothing done) for any other handle.
    virtual bool StreamFree(AudioHandle stream) = 0;
    // Frees a module; false (and nothing done) for any other handle.
    virtual bool MusicFree(AudioHandle module) = 0;
    // Attaches an effect of `type` to a channel; higher priorities run first. 0 on failure.
    virtual AudioHandle ChannelSetFx(AudioHandle channel, int type, int priority) = 0;
    // Sets an equaliser band's parameters; false for a handle that is not one.
    virtual bool FxSetParameters(AudioHandle fx, const EqParams& params) = 0;
    // Sets a reverb's parameters; false for a handle that is not one.
    virtual bool FxSetParameters(AudioHandle fx, const ReverbParams& params) = 0;
    // Starts a channel playing (from its start when `restart`, else from where it was).
    virtual bool ChannelPlay(AudioHandle channel, bool restart) = 0;
    // Stops all output.
    virtual void Stop() = 0;
    // Sets the output gain on a 0 … 100 scale.
    virtual void SetVolume(int volume) = 0;
    // Closes the device and frees every channel.
    virtual void Free() = 0;
};

}  // namespace drellion
