// Voice dispatch, effect routing and tail folding of the loop.
#include "music/mixer.h"

#include "music/effects.h"
#include "music/mastering.h"
#include "music/mix_bus.h"
#include "music/voices.h"

namespace gen::music {
namespace {

// Longer than any release plus the echoes and the room's decay to -100 dB.
constexpr double kTailSeconds = 12.0;

// Dotted-eighth echoes that bounce between the sides and darken as they go.
constexpr DelaySettings kDelay{3 * kStepSamples, 0.42, 3500.0, 250.0, 0.55, 0.35};
constexpr RoomSettings kRoom{1.5, 5500.0, 0.018, 0.5};

// Sends one note to the voice that plays it.
void RenderNote(const NoteEvent& note, const Arrangement& arrangement, MixBus& bus) {
    switch (note.instrument) {
        case Instrument::Pad: RenderPadNote(note, arrangement.padCutoff, bus); break;
        case Instrument::Bass: RenderBassNote(note, bus); break;
        case Instrument::Pluck: RenderPluckNote(note, arrangement.pluckBrightness, bus); break;
        case Instrument::Kick: RenderKick(note, bus); break;
        case Instrument::Hat: RenderHat(note, bus); break;
        case Instrument::Bell: RenderBellNote(note, bus); break;
        case Instrument::Shaker: RenderShaker(note, bus); break;
        case Instrument::Clap: RenderClap(note, bus); break;
        case Instrument::Sweep: RenderSweep(note, bus); break;
    }
}

}  // namespace

// Renders one loop plus tail, runs the effects over it and folds the tail onto the start,
// which gives exactly the period of the track played over and over.
StereoBuffer RenderLoop(const Arrangement& arrangement) {
    const auto tailFrames = static_cast<std::size_t>(kTailSeconds * kSampleRate);
    MixBus bus(static_cast<std::size_t>(kLoopSamples) + tailFrames);
    for (const NoteEvent& note : arrangement.notes) RenderNote(note, arrangement, bus);
    ApplyPingPongDelay(bus.delaySend, kDelay, bus.dry, bus.reverbSend);
    ApplyRoomReverb(bus.reverbSend, kRoom, bus.dry);
    StereoBuffer loop = std::move(bus.dry);
    FoldTailOntoStart(loop, static_cast<std::size_t>(kLoopSamples));
    return loop;
}

}  // namespace gen::music
