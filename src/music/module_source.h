// The module path: a tracker module (MOD, XM, S3M, IT and the other formats libopenmpt knows)
// rendered as it plays, looping the way the module itself loops.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "music/sample_source.h"

struct openmpt_module;

namespace drellion {

// One tracker module loaded from disk.
class ModuleSource final : public SampleSource {
public:
    // Loads `path` for rendering at `rate` Hz; nullptr when it is missing, unreadable or no
    // module. `looping` repeats the song for ever; `ramping` smooths volume steps that would
    // click (off: none at all); `sixteenBit` delivers 16-bit sample values.
    static std::unique_ptr<ModuleSource> Open(const std::filesystem::path& path, int rate, bool looping, bool ramping,
                                              bool sixteenBit);
    ~ModuleSource() override;
    ModuleSource(const ModuleSource&) = delete;
    ModuleSource& operator=(const ModuleSource&) = delete;

    int SampleRate() const override { return rate_; }
    std::size_t Read(std::span<float> frames) override;
    void Rewind() override;

private:
    ModuleSource(openmpt_module* module, int rate, bool sixteenBit);

    openmpt_module* module_;
    int rate_;
    bool sixteenBit_;
    std::vector<std::int16_t> shorts_;  // the 16-bit render before conversion
};

}  // namespace drellion
