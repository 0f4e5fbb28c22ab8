// The sections of the looping track, in bars, and what each must sound like when measured.
#pragma once

#include <array>

namespace gen::music {

// How a section is judged: the full band sits at 1-3 kHz with a real top; the sparser sections
// only need to keep clear of a muffled, pad-only sound.
enum class SectionRole { Sparse, Full };

// One section of the loop: bars [firstBar, endBar). The sections cover the whole loop in order.
struct TrackSection {
    const char* name;
    int firstBar;
    int endBar;
    SectionRole role;
};

inline constexpr std::array<TrackSection, 6> kTrackSections{{
    {"intro", 0, 8, SectionRole::Sparse},
    {"bass and kick", 8, 16, SectionRole::Sparse},
    {"groove", 16, 32, SectionRole::Full},
    {"peak", 32, 48, SectionRole::Full},
    {"breakdown", 48, 56, SectionRole::Sparse},
    {"return", 56, 64, SectionRole::Sparse},
}};

}  // namespace gen::music
