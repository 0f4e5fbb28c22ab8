// The player's state machine against a back end that records every call and fails on demand:
// order of calls, flags and effect parameters, the failure paths and the end of a run.
#include "music/sound_player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace drellion {
namespace {

// What the recording back end answers.
struct Answers {
    // The defaults describe a device on which everything works, so a test names only the answer it
    // changes. The two handles differ so that the log shows which kind of track the effects went
    // to, and a handle of 0 stands for a file that could not be opened.
    bool version = true;
    bool driver = true;
    bool init = true;
    bool floatDevice = true;
    AudioHandle stream = 11;
    AudioHandle module = 12;
};

// Hex text of a flag word, as the calls are recorded.
std::string Hex(std::uint32_t value) {
    // The longest text is "0x" with eight digits and the terminator, 11 characters, so 16 are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// A float as recorded: shortest round-trip form.
std::string Number(float value) {
    // Nine significant digits tell any two floats apart, so 0.1f is logged as 0.100000001 while
    // 125 stays "125". The expected texts must be written in the same form.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Records each call as text into a log the test keeps.
class RecordingBackend final : public AudioBackend {
public:
    // The log is kept by reference and has to outlive the back end. The answers are copied, so a
    // temporary can be passed.
    RecordingBackend(std::vector<std::string>& log, const Answers& answers) : log_(log), answers_(answers) {}

    bool VersionSupported() override { return Note("VersionSupported", answers_.version); }
    bool DriverAvailable() override { return Note("DriverAvailable", answers_.driver); }
    // std::to_string turns the bool into an int, so the log reads 1 or 0 and not true or false.
    void SetFloatDsp(bool enabled) override { log_.push_back("SetFloatDsp(" + std::to_string(enabled) + ")"); }
    bool Init(int rate) override { return Note("Init(" + std::to_string(rate) + ")", answers_.init); }
    bool ProbeFloat() override { return Note("ProbeFloat", answers_.floatDevice); }
    void Start() override { log_.push_back("Start"); }
    void SetBufferLength(int ms) override { log_.push_back("SetBufferLength(" + std::to_string(ms) + ")"); }
    AudioHandle StreamCreateFile(const std::filesystem::path& path, std::uint32_t flags) override {
        log_.push_back("StreamCreateFile(" + path.string() + ", " + Hex(flags) + ")");
        return answers_.stream;
    }
    AudioHandle MusicLoad(const std::filesystem::path& path, std::uint32_t flags, int rate) override {
        log_.push_back("MusicLoad(" + path.string() + ", " + Hex(flags) + ", " + std::to_string(rate) + ")");
        return answers_.module;
    }
    // Both frees answer false even for a handle that was given out, so every expected list with
    // calls after them also shows that the player carries on when a free reports failure.
    bool StreamFree(AudioHandle stream) override { return Note("StreamFree(" + std::to_string(stream) + ")", false); }
    bool MusicFree(AudioHandle module) override { return Note("MusicFree(" + std::to_string(module) + ")", false); }
    AudioHandle ChannelSetFx(AudioHandle channel, int type, int priority) override {
        log_.push_back("ChannelSetFx(" + std::to_string(channel) + ", " + std::to_string(type) + ", " +
                       std::to_string(priority) + ")");
        // The handles count up over the back end's whole life: the first track gets 21 to 24, and
        // a second track on the same back end would start at 25.
        return nextFx_++;
    }
    bool FxSetParameters(AudioHandle fx, const EqParams& p) override {
        return Note("FxSetParameters(" + std::to_string(fx) + ", eq " + Number(p.Center) + " " + Number(p.Bandwidth) + " " +
                        Number(p.Gain) + ")",
                    true);
    }
    bool FxSetParameters(AudioHandle fx, const ReverbParams& p) override {
        return Note("FxSetParameters(" + std::to_string(fx) + ", reverb " + Number(p.InGain) + " " + Number(p.ReverbMix) +
                        " " + Number(p.ReverbTime) + " " + Number(p.HighFreqRTRatio) + ")",
                    true);
    }
    bool ChannelPlay(AudioHandle channel, bool restart) override {
        return Note("ChannelPlay(" + std::to_string(channel) + ", " + std::to_string(restart) + ")", true);
    }
    void Stop() override { log_.push_back("Stop"); }
    void SetVolume(int volume) override { log_.push_back("SetVolume(" + std::to_string(volume) + ")"); }
    void Free() override { log_.push_back("Free"); }

private:
    // Logs `call` and returns `result`.
    bool Note(const std::string& call, bool result) {
        log_.push_back(call);
        return result;
    }

    std::vector<std::string>& log_;
    Answers answers_;
    AudioHandle nextFx_ = 21;
};

// A player over a recording back end, and the calls it made.
struct Recorded {
    // Declared before the player so that it is built first and destroyed last, because the back
    // end writes into it for as long as the player lives. Take empties this same vector and puts
    // no other in its place, so the back end's reference stays good.
    std::vector<std::string> calls;
    std::unique_ptr<SoundPlayer> player;

    // The back end holds a reference to this object's own log, so a Recorded has to stay where it
    // was built. A moved one would own a player that still logs into the old object.
    explicit Recorded(const Answers& answers = {})
        : player(std::make_unique<SoundPlayer>(std::make_unique<RecordingBackend>(calls, answers))) {}

    // The calls made since the last Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

// The failure test compares against the first entries of this list, so adding or moving a call
// here also changes the counts in its callsMade column.
const Calls InitCalls{"VersionSupported", "DriverAvailable", "SetFloatDsp(1)", "Init(44100)", "ProbeFloat", "Start",
                      "SetBufferLength(1000)"};

// The effect set-up on channel `c` with effect handles 21 … 24.
Calls EffectCalls(const std::string& c) {
    // All four effects are attached before any gets its parameters, and the channel starts last,
    // so no sound is played without them. The handle numbers fit only the first track of a fresh
    // back end.
    return {"ChannelSetFx(" + c + ", 7, 1)",
            "ChannelSetFx(" + c + ", 7, 1)",
            "ChannelSetFx(" + c + ", 7, 1)",
            "ChannelSetFx(" + c + ", 8, 1)",
            "FxSetParameters(21, eq 125 18 0)",
            "FxSetParameters(22, eq 1000 18 0)",
            "FxSetParameters(23, eq 8000 18 0)",
            "FxSetParameters(24, reverb 0 -96 1200 0.100000001)",
            "ChannelPlay(" + c + ", 0)"};
}

// `a` followed by `b`.
Calls Join(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SoundPlayer, InitOpensTheDeviceInOrderAndTheProbeSetsTheFloatFlag) {
    for (const bool floatDevice : {true, false}) {
        Recorded run(Answers{.floatDevice = floatDevice});
        run.player->SoundInit();
        // The calls are the same for both answers: a device without float output is no failure,
        // and only the flag drops from 0x100 to 0.
        EXPECT_EQ(run.Take(), InitCalls);
        EXPECT_TRUE(run.player->SoundReady());
        EXPECT_FALSE(run.player->SoundFailed());
        EXPECT_EQ(run.player->FloatSampleFlag(), floatDevice ? 0x100u : 0u);
    }
}

TEST(SoundPlayer, EachInitFailureStopsThereSilentlyAndLeavesTheRunWithoutMusic) {
    struct Case {
        Answers answers;
        // Counts the entries of InitCalls that are made, the failing one included. SetFloatDsp
        // returns nothing and so cannot fail, which is why the counts go from 2 to 4.
        std::size_t callsMade;
    };
    const Case cases[] = {
        {{.version = false}, 1},
        {{.driver = false}, 2},
        {{.init = false}, 4},
    };
    for (const Case& c : cases) {
        Recorded run(c.answers);
        run.player->SoundInit();
        // For a failed Init the expected list is the first four entries, ending with
        // "Init(44100)", so neither the probe nor Start may follow.
        EXPECT_EQ(run.Take(), Calls(InitCalls.begin(), InitCalls.begin() + static_cast<std::ptrdiff_t>(c.callsMade)));
        EXPECT_FALSE(run.player->SoundReady());
        EXPECT_TRUE(run.player->SoundFailed());
        // The back end would still say yes to float here, but the probe is not reached, so the
        // flag keeps the value 0.
        EXPECT_EQ(run.player->FloatSampleFlag(), 0u);

        run.player->MusicPlay("/data/track.mus");
        EXPECT_EQ(run.Take(), Calls{}) << "MusicPlay after a failed SoundInit does nothing";
        // No track was opened, so both frees get the handle 0. The volume call is there because
        // the preview flag was not set.
        run.player->SoundStop(false);
        EXPECT_EQ(run.Take(), (Calls{"Stop", "StreamFree(0)", "MusicFree(0)", "SetVolume(100)", "Free"}))
            << "the full stop tests no flags";
    }
}

TEST(SoundPlayer, MusicPlayOpensAStreamLoopingWithEffectsAndTheFloatFlag) {
    for (const bool floatDevice : {true, false}) {
        Recorded run(Answers{.floatDevice = floatDevice});
        run.player->SoundInit();
        // Drops the calls of SoundInit so that the next Take holds those of MusicPlay alone.
        run.Take();
        run.player->MusicPlay("/data/track.mus");
        // The float flag is joined to the fixed bits: 0x84 | 0x100 is 0x184.
        const std::string flags = floatDevice ? "0x184" : "0x84";
        // The frees come even before the first track, with the handle still 0, since MusicPlay
        // clears the old track without asking whether there is one.
        EXPECT_EQ(run.Take(), Join({"StreamFree(0)", "MusicFree(0)", "StreamCreateFile(/data/track.mus, " + flags + ")"},
                                   EffectCalls("11")));
        EXPECT_EQ(run.player->MusicChannel(), 11u);
        EXPECT_EQ(run.player->FxHandles(), (std::array<AudioHandle, 4>{21, 22, 23, 24}));
        // An exact comparison works because both sides are the same float constant. The log shows
        // this value as 0.100000001.
        EXPECT_EQ(run.player->CurrentReverbParams().HighFreqRTRatio, 0.1f);
        EXPECT_TRUE(run.player->SoundReady());
        EXPECT_FALSE(run.player->SoundFailed());
    }
}

TEST(SoundPlayer, AFileThatIsNoStreamIsLoadedAsAModuleWithRamping) {
    // A stream handle of 0 sends the player on to MusicLoad, whose answer 12 then becomes the
    // channel.
    Recorded run(Answers{.stream = 0});
    run.player->SoundInit();
    run.Take();
    run.player->MusicPlay("/data/track.mus");
    // The module flags are the stream's with one more bit, 0x184 | 0x400 = 0x584, and the last
    // argument, the rate, is 0. The effects are the same as for a stream, only on channel 12.
    EXPECT_EQ(run.Take(), Join({"StreamFree(0)", "MusicFree(0)", "StreamCreateFile(/data/track.mus, 0x184)",
                                "MusicLoad(/data/track.mus, 0x584, 0)"},
                               EffectCalls("12")));
    EXPECT_EQ(run.player->MusicChannel(), 12u);
    EXPECT_FALSE(run.player->SoundFailed());
}

TEST(SoundPlayer, ATrackInNoFormatFailsTheRunAndLaterPlaysDoNothing) {
    Recorded run(Answers{.stream = 0, .module = 0});
    run.player->SoundInit();
    run.Take();
    run.player->MusicPlay("/data/track.mus");
    // The list ends with the second failed open: without a channel there is nothing to put effects
    // on or to play.
    EXPECT_EQ(run.Take(), (Calls{"StreamFree(0)", "MusicFree(0)", "StreamCreateFile(/data/track.mus, 0x184)",
                                 "MusicLoad(/data/track.mus, 0x584, 0)"}));
    // SoundInit had succeeded, so this shows that a track that cannot be opened takes the ready
    // state back.
    EXPECT_FALSE(run.player->SoundReady());
    EXPECT_TRUE(run.player->SoundFailed());
    // The second call does not even free the old handles, because the failed state is tested
    // before anything else happens.
    run.player->MusicPlay("/data/track.mus");
    EXPECT_EQ(run.Take(), Calls{});
}

TEST(SoundPlayer, ASecondPlayFreesTheFirstTrackBeforeLoading) {
    Recorded run;
    run.player->SoundInit();
    run.player->MusicPlay("/data/a.mus");
    run.Take();
    run.player->MusicPlay("/data/b.mus");
    const Calls calls = run.Take();
    // Stops the test here if there are fewer calls, since begin() + 3 below would then run past
    // the end.
    ASSERT_GE(calls.size(), 3u);
    // The player keeps one handle for both kinds of track, so each free is tried with 11. Only
    // three calls are compared because the effect handles of the second track no longer start at
    // 21, as EffectCalls assumes.
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3),
              (Calls{"StreamFree(11)", "MusicFree(11)", "StreamCreateFile(/data/b.mus, 0x184)"}));
}

TEST(SoundPlayer, StopFreesTheTrackAndAFullStopEndsAtFullGainExceptInThePreview) {
    struct Case {
        bool channelOnly;
        bool fromSettingsPreview;
        Calls expected;
    };
    // The preview flag matters only for a full stop, where it leaves out the return to volume 100.
    // In both full stops the output halts before the track is freed, and Free comes last.
    const Case cases[] = {
        {true, false, {"StreamFree(11)", "MusicFree(11)"}},
        {true, true, {"StreamFree(11)", "MusicFree(11)"}},
        {false, false, {"Stop", "StreamFree(11)", "MusicFree(11)", "SetVolume(100)", "Free"}},
        {false, true, {"Stop", "StreamFree(11)", "MusicFree(11)", "Free"}},
    };
    for (const Case& c : cases) {
        Recorded run;
        run.player->SetFromSettingsPreview(c.fromSettingsPreview);
        run.player->SoundInit();
        // Any volume other than 100 will do: it makes the 100 in the expected list a real change
        // and not a repeat of the current value.
        run.player->SetVolume(55);
        run.player->MusicPlay("/data/track.mus");
        run.Take();
        run.player->SoundStop(c.channelOnly);
        EXPECT_EQ(run.Take(), c.expected) << "channelOnly " << c.channelOnly << ", preview " << c.fromSettingsPreview;
        EXPECT_EQ(run.player->MusicChannel(), 11u) << "the handle is kept after it is freed";
    }
}

TEST(SoundPlayer, VolumeIsClampedToTheGainScale) {
    // Both ends belong to the range: 0 and 100 pass unchanged, -5 is raised to 0 and 150 is
    // lowered to 100.
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {35, 35}, {99, 99}, {100, 100}, {150, 100}};
    for (const auto& [volume, applied] : cases) {
        Recorded run;
        // SoundInit is not called first, so this also shows that the volume reaches the back end
        // without an opened device.
        run.player->SetVolume(volume);
        EXPECT_EQ(run.Take(), Calls{"SetVolume(" + std::to_string(applied) + ")"}) << volume;
    }
}

TEST(SoundPlayer, ARunWithMusicOffOpensTheDeviceAndLeavesTheClosingToTheBackEnd) {
    Recorded run;
    run.player->SoundInit();
    run.Take();
    // Destroying the player adds no entry, not even "Free". The log can still be read afterwards
    // because it belongs to the Recorded.
    run.player.reset();
    EXPECT_EQ(run.Take(), Calls{}) << "no stop, no volume: the back end's destructor closes the device";
}

}  // namespace
}  // namespace drellion
