// Gamma across shows: the shared record's text, overlapping shows in both end orders, shows
// that died, and the watchdog that gives the ramps back for them.
#include "display/gamma_record.h"

#include <gtest/gtest.h>

#include <map>

#include "display/gamma_guard.h"
#include "display/gamma_ramp.h"
#include "platform/null/null_platform.h"
#include "shell/gamma_watchdog_mode.h"

namespace drellion {
namespace {

// Only the last blue entry differs from the rest, which is enough for a comparison to fail if
// channels are swapped or one is copied over another. The size must be at least 1, since back()
// needs an entry.
GammaRamps Flat(std::size_t size, std::uint16_t value) {
    GammaRamps ramps;
    ramps.Red = ramps.Green = ramps.Blue = GammaChannel(size, value);
    ramps.Blue.back() = static_cast<std::uint16_t>(value + 1);  // channels differ
    return ramps;
}

// A desk with two calibrated outputs of different ramp sizes.
OutputRamps Calibrated() {
    // Built anew on each call, so a test can compare the display with it after the guard has
    // changed the display's copy. The order counts: element 0 has 256 entries, element 1 has 1024.
    return {{"crtc-63", Flat(256, 1111)}, {"crtc-64", Flat(1024, 2222)}};
}

// Turns a brightness in percent into the exponent the guard applies: 50 gives 2.0 and 80 gives
// 1.25, the values the tests below hand to ShowRamps for their expectations. The percentage must
// not be 0.
SaverSettings Dimmed(int percent) {
    SaverSettings settings;
    settings.GammaChanged = true;
    settings.GammaExponent = 100.0 / percent;
    return settings;
}

// The entry of a show in process `pid` as the null platform stamps it.
ShowEntry Show(std::int64_t pid) {
    return {pid, "t" + std::to_string(pid)};
}

// Damage in an output discards the whole record, show entries included: the two cut texts still
// begin with well-formed show lines and yet must read as empty. A partly read record could
// otherwise pass for the full set of ramps to restore.
TEST(GammaRecord, TextRoundTripsAndDamageReadsAsEmpty) {
    const SharedGammaRecord record{{Show(41), {42, "1234-2049-77"}}, Calibrated()};
    const std::string text = FormatGammaRecord(record);
    EXPECT_EQ(ParseGammaRecord(text), record);
    EXPECT_EQ(ParseGammaRecord(text + std::string(WatchdogDoneLine)), record) << "the done line is no damage";

    const std::string damaged[] = {
        text.substr(0, text.size() - 300),                   // cut inside a channel
        text.substr(0, text.find("crtc-64") + 20),           // cut after an output's line
        "show 7\noutput crtc-1 3\n0000 0001\n0 1 2\n0 1 2\n",  // a channel one entry short
        "show 7\noutput crtc-1 2\n0000 10000\n0 1\n0 1\n",    // an entry beyond 16 bits
        "show 7\noutput crtc-1 2\n0000 zz\n0 1\n0 1\n",       // not hexadecimal
        "shows 7\n",
        "show 7\noutput crtc-1 99999999\n",
    };
    for (const std::string& bad : damaged) {
        EXPECT_EQ(ParseGammaRecord(bad), SharedGammaRecord{}) << bad.substr(0, 80);
    }
}

// In contrast to a damaged output, a bad show line costs only itself. The entries around it and
// the recorded ramps must survive, or one odd line would lose the ramps to give back.
TEST(GammaRecord, AShowLineThatDoesNotNameAShowUnmistakablyIsLeftOut) {
    const std::string outputs = FormatGammaRecord({{}, Calibrated()});
    const std::string unmistakable[] = {
        "show 1",                   // no stamp: a planted line, or one of an older version
        "show 4294967297 t1",       // an id wider than 32 bits (cut to 1 it would be init)
        "show 9223372036854775808 t1",  // wider than 64
        "show 0 t0",      "show -3 t3",     "show 07 t7",  "show 7 t7 extra", "show 7 t/7",
        "show 7 " + std::string(MaxStampLength + 1, 'a'),
    };
    for (const std::string& line : unmistakable) {
        // The bad line stands between a good entry and the outputs, so the comparison shows that
        // reading goes on after it and that nothing before it is lost.
        const SharedGammaRecord read = ParseGammaRecord("show 5 t5\n" + line + "\n" + outputs);
        EXPECT_EQ(read, (SharedGammaRecord{{Show(5)}, Calibrated()})) << line;
    }
    // The accepting side of both limits: 4294967295 is 2^32 - 1, the largest 32-bit id, and the
    // stamp has exactly MaxStampLength characters, where the refused one above has one more.
    EXPECT_EQ(ParseGammaRecord("show 4294967295 " + std::string(MaxStampLength, 'a') + "\n").LiveShows.size(), 1u)
        << "the widest id and the longest stamp still name a show";
}

// A note is read more leniently than the shared record: each output that arrived complete is kept,
// since a show can die halfway through telling its watchdog. The leading show entry is the
// exception, and without a valid one nothing is kept.
TEST(GammaRecord, AWatchdogNoteKeepsWhatCameBeforeItsDamage) {
    const std::string note = WatchdogNote(Show(101), Calibrated());
    const SharedGammaRecord whole{{Show(101)}, Calibrated()};
    EXPECT_EQ(ParseWatchdogNote(note), whole);
    EXPECT_EQ(ParseWatchdogNote(note + std::string(5000, 'x')), whole) << "junk after the note";
    // The last 300 characters belong to the 1024-entry ramps of crtc-64, so that output is
    // incomplete and dropped, while crtc-63 before it is untouched.
    EXPECT_EQ(ParseWatchdogNote(note.substr(0, note.size() - 300)), (SharedGammaRecord{{Show(101)}, {Calibrated()[0]}}))
        << "cut inside the second output: the first stands";
    // The line put in front has an id but no stamp. It spoils the note although a complete one
    // follows, so the reader does not search further on for a valid start.
    EXPECT_EQ(ParseWatchdogNote("show 101\n" + note), SharedGammaRecord{}) << "no show entry first";
    EXPECT_EQ(ParseWatchdogNote(std::string(5000, 'x')), SharedGammaRecord{});
}

// Two shows on one display, each with its own process, sharing the display's state.
struct TwoShows {
    // These three stand before ShowA and ShowB because members are built in the order of
    // declaration, and both shows are handed them on construction.
    test::CallLog Log;
    test::NullDisplayState Display;
    test::FakeClock Clock;
    // Each platform has its own process id and its own view of which processes run, so a test must
    // tell each side about the other.
    test::NullSaverPlatform PlatformA{"."}, PlatformB{"."};
    test::NullShowPlatform ShowA{Log, Display, Clock}, ShowB{Log, Display, Clock};

    TwoShows() {
        Display.Ramps = Calibrated();
        PlatformA.OwnPid = 101;
        PlatformB.OwnPid = 202;
    }
};

// Each case plants an entry for some other show and then runs one guard from start to end. If the
// entry counted as a live show, the guard would take itself for one of several and leave the ramps
// dimmed and the record in place.
TEST(GammaGuard, EntriesThatNameNoLiveShowDoNotKeepTheRampsFromComingBack) {
    struct Case {
        const char* Name;
        std::string Entry;
        std::map<std::int64_t, std::string> Stamps;  // what the platform says of those processes
    };
    // In the second case the platform vouches for the id both in full and cut to 32 bits
    // (4294967297 becomes 1), so only the limit on the id's width can reject the entry. In the
    // fourth the id is in use, but the stamp t999 differs from the recorded t300, which tells the
    // new process from the old show.
    const Case cases[] = {
        {"an entry without a stamp, its id a live process", "show 300", {{300, "t300"}}},
        {"an id beyond 32 bits", "show 4294967297 t1", {{1, "t1"}, {4294967297, "t1"}}},
        {"another user's process (no stamp to be had)", "show 300 t300", {{300, ""}}},
        {"an id that a new process got", "show 300 t300", {{300, "t999"}}},
        {"a process that is gone", "show 300 t300", {}},
    };
    for (const Case& c : cases) {
        TwoShows desk;
        // The planted record holds no outputs, so the ramps the guard restores must be those it
        // found on the display itself.
        desk.Display.SharedRecord = c.Entry + "\n";
        desk.PlatformA.Stamps = c.Stamps;
        { GammaGuard guard(desk.ShowA, desk.PlatformA, Dimmed(70)); }
        EXPECT_EQ(desk.Display.Ramps, Calibrated()) << c.Name;
        EXPECT_EQ(desk.Display.SharedRecord, "") << c.Name;
    }
}

// Whichever show ends last has to restore the ramps from before the first one. B starts on a
// display that A has already dimmed, so it must take the originals from the shared record and not
// from what it finds on the outputs.
TEST(GammaGuard, OverlappingShowsEndWithTheRampsFromBeforeTheFirstInEitherOrder) {
    for (const bool firstEndsFirst : {true, false}) {
        TwoShows desk;
        // Held by pointer so that the two guards can be ended in either order, which scopes alone
        // would not allow.
        auto a = std::make_unique<GammaGuard>(desk.ShowA, desk.PlatformA, Dimmed(50));
        EXPECT_EQ(desk.Display.Ramps, ShowRamps(Calibrated(), 2.0)) << "A dims every output at its own size";
        // Must be set before B's guard is built: otherwise A's entry looks like that of a dead
        // show and B would not count A as running.
        desk.PlatformB.RunningPids = {101};
        auto b = std::make_unique<GammaGuard>(desk.ShowB, desk.PlatformB, Dimmed(80));
        desk.PlatformA.RunningPids = {202};
        // B's exponent applied to the original ramps. Had B started from A's ramps, the two curves
        // would be combined and the outputs darker than asked for.
        const OutputRamps bRamps = ShowRamps(Calibrated(), 1.25);
        EXPECT_EQ(desk.Display.Ramps, bRamps);

        if (firstEndsFirst) {
            a.reset();
            EXPECT_EQ(desk.Display.Ramps, bRamps) << "B still runs: its ramps stay";
            // A's process is now gone from B's point of view, so B finds itself the last show and
            // gives the ramps back.
            desk.PlatformB.RunningPids.clear();
            b.reset();
        } else {
            b.reset();
            desk.PlatformA.RunningPids.clear();
            a.reset();
        }
        EXPECT_EQ(desk.Display.Ramps, Calibrated()) << firstEndsFirst;
        EXPECT_EQ(desk.Display.SharedRecord, "") << "the last show removes the record";
    }
}

// With the record and the watchdog both switched off, the guard can rely only on the ramps it
// remembers itself. Ending normally must still restore each output at its own size.
TEST(GammaGuard, EachOutputGetsItsOwnRampBackEvenWithoutARecordOrAWatchdog) {
    for (const bool recordKept : {true, false}) {
        TwoShows desk;
        desk.Display.RecordKept = recordKept;
        desk.Display.WatchdogStarts = recordKept;
        {
            GammaGuard guard(desk.ShowA, desk.PlatformA, Dimmed(30));
            // Shows that the guard changed something; without this the check after the scope would
            // also pass for a guard that does nothing.
            EXPECT_NE(desk.Display.Ramps, Calibrated());
        }
        EXPECT_EQ(desk.Display.Ramps, Calibrated()) << recordKept;
    }
}

// A new guard has to decide whether the ramps it finds are the user's own or the leftovers of a
// dead show. The record decides when its outputs match those present; otherwise the ramps found
// count as the originals.
TEST(GammaGuard, RampsThatADeadShowNeverGaveBackAreTheOnesToRestore) {
    struct Case {
        const char* Name;
        OutputRamps Recorded;  // by show 77, which died without giving them back
        OutputRamps Expected;  // what the next show gives back at its end
    };
    const OutputRamps otherDesk = {{"crtc-90", Flat(256, 5)}};
    // In the second case the record speaks of crtc-90, which this desk lacks. The dimmed ramps on
    // the display are then all there is to go by, so they are what comes back at the end.
    const Case cases[] = {
        {"same outputs: the dead show's ramps were never given back", Calibrated(), Calibrated()},
        {"other outputs: the record is stale", otherDesk, ShowRamps(Calibrated(), 2.0)},
    };
    for (const Case& c : cases) {
        TwoShows desk;
        desk.Display.Ramps = ShowRamps(Calibrated(), 2.0);  // still dimmed by show 77
        // Show 77 is not entered in PlatformA.RunningPids, which makes it a dead show to the
        // guard.
        desk.Display.SharedRecord = FormatGammaRecord({{Show(77)}, c.Recorded});
        { GammaGuard guard(desk.ShowA, desk.PlatformA, Dimmed(70)); }
        EXPECT_EQ(desk.Display.Ramps, c.Expected) << c.Name;
    }
}

// The watchdog decides by what the pipe held when it closed. A done line means nothing is left to
// do; a note without one means the show died, and the ramps go back unless the record names
// another live show.
TEST(GammaWatchdog, GivesTheRampsBackOnlyForAShowThatEndedWithoutSayingItWasDone) {
    const OutputRamps dimmed = ShowRamps(Calibrated(), 2.0);
    struct Case {
        const char* Name;
        std::string Notes;         // what the show told before its pipe closed
        std::vector<std::int64_t> OthersRunning;
        OutputRamps Expected;
    };
    const std::string note = WatchdogNote(Show(101), Calibrated());
    // The empty note leaves the ramps dimmed although the shared record holds the calibrated ones,
    // so the watchdog acts on what its own show told it and not on the record alone. The last case
    // exceeds the size limit, yet the note at its start is complete and still counts.
    const Case cases[] = {
        {"a clean end", note + std::string(WatchdogDoneLine), {}, dimmed},
        {"killed", note, {}, Calibrated()},
        {"killed while another show runs", note, {202}, dimmed},
        {"died before changing anything", "", {}, dimmed},
        {"a note followed by more than any show says", note + std::string(MaxWatchdogNoteBytes, 'x'), {}, Calibrated()},
    };
    for (const Case& c : cases) {
        test::NullSaverPlatform platform(".");
        platform.Display.Ramps = dimmed;
        platform.Display.WatchdogNotes = c.Notes;
        SharedGammaRecord record{{Show(101)}, Calibrated()};
        // Another show must appear both here and in RunningPids to count as live. Show 101 is
        // recorded but never listed as running, as after a kill.
        for (std::int64_t pid : c.OthersRunning) record.LiveShows.push_back(Show(pid));
        platform.Display.SharedRecord = FormatGammaRecord(record);
        platform.RunningPids = {c.OthersRunning.begin(), c.OthersRunning.end()};
        // The watchdog is a process of its own, with an id that matches none of the recorded
        // shows.
        platform.OwnPid = 555;
        EXPECT_EQ(RunGammaWatchdog({std::string(GammaWatchdogOption), ":9"}, platform), 0) << c.Name;
        EXPECT_EQ(platform.Display.Ramps, c.Expected) << c.Name;
        // The record's text is checked only where the ramps came back. In the other cases this
        // test says nothing about what is left in it.
        if (c.Expected == Calibrated()) {
            EXPECT_EQ(platform.Display.SharedRecord, "") << c.Name;
        }
    }
}

TEST(GammaWatchdog, TakesOverWhenTheShowLostItsDisplay) {
    test::NullSaverPlatform platform(".");
    platform.Display.Ramps = Calibrated();
    test::CallLog log;
    test::FakeClock clock;
    // Built on the platform's own display state, so the notes the guard writes are the ones the
    // watchdog later reads.
    test::NullShowPlatform show(log, platform.Display, clock);
    {
        GammaGuard guard(show, platform, Dimmed(40));
        platform.Display.Reachable = false;  // the connection is gone before the show ends
    }
    // The guard could not restore the ramps, so it must not claim to be done; with that line the
    // watchdog would do nothing.
    EXPECT_FALSE(platform.Display.WatchdogNotes.ends_with(WatchdogDoneLine));
    platform.Display.Reachable = true;  // the watchdog's own connection
    // Has to come before OwnPid changes, since it takes the show's id from there. The watchdog
    // must leave out the show its note names even though that process is listed as running, or it
    // would wait for a show that gives nothing back.
    platform.RunningPids = {platform.OwnPid};  // the show has not ended yet
    platform.OwnPid = 555;
    EXPECT_EQ(RunGammaWatchdog({std::string(GammaWatchdogOption)}, platform), 0);
    EXPECT_EQ(platform.Display.Ramps, Calibrated());
    EXPECT_EQ(platform.Display.SharedRecord, "") << "the show's entry left with it, though its process runs";
}

// The display's outputs with `name` taken out and `added` put in, as after a hot-plug.
OutputRamps Replugged(const OutputRamps& ramps, const std::string& gone, const OutputRamps& added) {
    // The outputs that stay keep their order and the added ones go to the end, which matters
    // because the tests compare whole lists. A name that no output has removes nothing.
    OutputRamps result;
    for (const OutputRamp& output : ramps) {
        if (output.Output != gone) result.push_back(output);
    }
    result.insert(result.end(), added.begin(), added.end());
    return result;
}

// The guard follows the desk while it runs: FollowOutputs records a new output's ramp before
// dimming it and passes it to the watchdog. Both endings are tried, a normal one and one where
// only the watchdog can restore, and both must give the same ramps.
TEST(GammaGuard, OutputsThatComeGetTheShowsRampAndTheirOwnBackOutputsThatGoAreWrittenNoMore) {
    const OutputRamp plugged{"crtc-65", Flat(256, 3333)};
    for (const bool showDies : {false, true}) {
        TwoShows desk;
        auto guard = std::make_unique<GammaGuard>(desk.ShowA, desk.PlatformA, Dimmed(50));
        // crtc-64 unplugged, crtc-65 plugged in.
        desk.Display.Ramps = Replugged(desk.Display.Ramps, "crtc-64", {plugged});
        // Drops the writes from the guard's start, so the list holds only what FollowOutputs
        // writes.
        desk.Display.Written.clear();
        guard->FollowOutputs();
        EXPECT_EQ(desk.Display.Written, std::vector<std::string>{"crtc-65"}) << "only the new output is written";
        EXPECT_EQ(desk.Display.Ramps.back(), ShowRamps({plugged}, 2.0).front());
        const SharedGammaRecord record = ParseGammaRecord(desk.Display.SharedRecord);
        // crtc-64 stays in the record while it is unplugged. That is how its original ramp is
        // still known when it returns.
        EXPECT_EQ(record.Before, Replugged(Calibrated(), "", {plugged})) << "its own ramp is recorded beside the others";
        EXPECT_EQ(ParseWatchdogNote(desk.Display.WatchdogNotes).Before, record.Before) << "and the watchdog knows it";
        guard->FollowOutputs();
        EXPECT_EQ(desk.Display.Written.size(), 1u) << "an unchanged desk writes nothing";
        // crtc-64 back, with whatever ramp the server gave it meanwhile: dimmed again, and its
        // own from before the show is the one it gets back.
        desk.Display.Ramps.push_back({"crtc-64", Flat(1024, 9)});
        guard->FollowOutputs();
        EXPECT_EQ(desk.Display.Written, (std::vector<std::string>{"crtc-65", "crtc-64"}));
        // Dimmed from the recorded 2222 ramp and not from the 9 it came back with, so an output
        // that returns is not treated as a new one.
        EXPECT_EQ(desk.Display.Ramps.back(), ShowRamps(Calibrated(), 2.0).back());

        // The expected ramps in the display's present order: crtc-63, then crtc-65, then crtc-64,
        // which was plugged back in last. The record lists them differently.
        const OutputRamps own = {Calibrated()[0], plugged, Calibrated()[1]};
        if (showDies) {
            desk.Display.Reachable = false;  // the show cannot give anything back: its watchdog does
            guard.reset();
            desk.Display.Reachable = true;
            test::NullSaverPlatform watchdog(".");
            // Copies the state the show left behind, with its ramps, record and notes. From here
            // on the results are in the copy, not in desk.Display.
            watchdog.Display = desk.Display;
            watchdog.OwnPid = 555;
            EXPECT_EQ(RunGammaWatchdog({std::string(GammaWatchdogOption)}, watchdog), 0);
            EXPECT_EQ(watchdog.Display.Ramps, own) << "the watchdog gives the new output its own ramp too";
        } else {
            guard.reset();
            EXPECT_EQ(desk.Display.Ramps, own);
            EXPECT_EQ(desk.Display.SharedRecord, "");
        }
    }
}

// A is the first to see the new output and records its ramp. B outlives A and never saw that ramp
// on the output, so it can restore it only from the shared record.
TEST(GammaGuard, AnOutputThatCameWhileTwoShowsRunGetsItsOwnRampBackFromTheLastToEnd) {
    const OutputRamp plugged{"crtc-65", Flat(256, 3333)};
    TwoShows desk;
    auto a = std::make_unique<GammaGuard>(desk.ShowA, desk.PlatformA, Dimmed(50));
    desk.PlatformB.RunningPids = {101};
    auto b = std::make_unique<GammaGuard>(desk.ShowB, desk.PlatformB, Dimmed(80));
    desk.PlatformA.RunningPids = {202};
    desk.Display.Ramps.push_back(plugged);
    a->FollowOutputs();  // A records the output's own ramp and dims it
    b->FollowOutputs();  // B finds it recorded: what it found on the output is A's ramp, not the own one
    a.reset();
    // 1.25 applied to the output's own 3333 ramp: B's curve starts from the recorded ramp, not
    // from the one A had already dimmed.
    EXPECT_EQ(desk.Display.Ramps.back(), ShowRamps({plugged}, 1.25).front()) << "B still runs";
    desk.PlatformB.RunningPids.clear();
    b.reset();
    EXPECT_EQ(desk.Display.Ramps, Replugged(Calibrated(), "", {plugged}));
    EXPECT_EQ(desk.Display.SharedRecord, "");
}

}  // namespace
}  // namespace drellion
