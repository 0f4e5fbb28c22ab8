// The stream path: an Ogg Vorbis file decoded with libvorbisfile as it plays, looping sample-exactly.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "music/sample_source.h"

struct OggVorbis_File;

namespace drellion {

// One Ogg Vorbis file read from disk.
class VorbisSource final : public SampleSource {
public:
    // Opens `path`; nullptr when it is missing, unreadable or no Ogg Vorbis stream. `looping`
    // plays it for ever; `sixteenBit` delivers 16-bit sample values.
    static std::unique_ptr<VorbisSource> Open(const std::filesystem::path& path, bool looping, bool sixteenBit);
    ~VorbisSource() override;
    VorbisSource(const VorbisSource&) = delete;
    VorbisSource& operator=(const VorbisSource&) = delete;

    int SampleRate() const override { return rate_; }
    std::size_t Read(std::span<float> frames) override;
    void Rewind() override;

private:
    VorbisSource(std::FILE* file, std::unique_ptr<OggVorbis_File> vorbis, int rate, bool looping, bool sixteenBit);

    std::FILE* file_;
    std::unique_ptr<OggVorbis_File> vorbis_;
    int rate_;
    bool looping_;
    bool sixteenBit_;
    bool ended_ = false;
    bool producedSinceRewind_ = false;
    std::vector<std::array<float, 2>> weights_;  // left and right weight of each channel
    int weightsChannels_ = 0;                    // the channel count weights_ is for
};

}  // namespace drellion
