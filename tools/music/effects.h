// The track's space: a tempo-synced ping-pong delay and a small feedback-delay-network room.
#pragma once

#include <cstddef>
#include <vector>

#include "music/stereo_buffer.h"

namespace gen::music {

// Settings of the ping-pong delay.
struct DelaySettings {
    std::size_t delayFrames;  // time between repeats
    double feedback;          // level of each repeat relative to the previous one
    double dampingHz;         // repeats lose their top above this
    double lowCutHz;          // and their bottom below this
    double wet;               // level of the echoes in the output
    double toReverb;          // share of the echoes sent on to the room
};

// Settings of the room.
struct RoomSettings {
    double decaySeconds;  // RT60 at low frequencies
    double dampingHz;     // corner of the in-loop high-frequency damping
    double preDelaySeconds;
    double wet;
};

// Adds echoes of `send` bouncing left/right to `out`; part of them is added to `reverbSend`.
void ApplyPingPongDelay(const std::vector<float>& send, const DelaySettings& settings, StereoBuffer& out,
                        std::vector<float>& reverbSend);

// Adds the room's stereo reverberation of `send` to `out`.
void ApplyRoomReverb(const std::vector<float>& send, const RoomSettings& settings, StereoBuffer& out);

}  // namespace gen::music
