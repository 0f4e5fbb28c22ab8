// One show's state and timers on a fake clock with a counting seeder, for the choreography tests.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/null/fake_clock.h"
#include "tunnel/show_timers.h"

namespace drellion::test {

// A fresh show with `textureCount` textures named 101, 102, …
struct ShowHarness {
    explicit ShowHarness(int textureCount, SaverSettings saverSettings = {}) : settings(saverSettings) {
        for (int i = 1; i <= textureCount; ++i) textures.Append(static_cast<TextureName>(100 + i));
        timers = std::make_unique<ShowTimers>(scheduler, ShowContext{tunnel, textures, overlays, settings, keys, random});
    }

    // Advances the clock by `ms` and runs what is due.
    void Frame(std::int64_t ms) {
        clock.Advance(ms);
        scheduler.RunDue();
    }
    // Names of the enabled timers of the cycle chain (not the cadence, blender or motion).
    std::vector<std::string> EnabledChainTimers() const {
        std::vector<std::string> names;
        for (TimerId id = 0; id < scheduler.Count(); ++id) {
            if (id == timers->AllTexturesChanger_Timer || id == timers->FluentTexturesBLENDER_Timer ||
                id == timers->Angle_Speed_Timer) {
                continue;
            }
            if (scheduler.IsEnabled(id)) names.push_back(scheduler.Name(id));
        }
        return names;
    }
    // Runs one tick of the stage named `name` at once.
    void Fire(const char* name) {
        scheduler.Arm(timers->Chain().Timer(name), TimerFloorMs);
        Frame(TimerFloorMs);
    }
    // The chain's link of the stage named `name`.
    const StageChain::Link& Link(std::string_view name) const {
        for (const StageChain::Link& link : timers->Chain().Links()) {
            if (link.Row.Timer == name) return link;
        }
        throw std::logic_error("no stage " + std::string(name));
    }

    FakeClock clock;
    Scheduler scheduler{clock};
    TunnelState tunnel;
    TextureList textures;
    OverlayPlacement overlays;
    SaverSettings settings;
    KeyStateTable keys{};
    RandomSource random{[n = std::uint64_t{0}]() mutable { return ++n; }};
    std::unique_ptr<ShowTimers> timers;
};

}  // namespace drellion::test
