// Decoding of an Ogg Vorbis file held in memory (an embedded resource) for the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace drellion::test {

// A decoded stream: its format, the length its headers declare and the samples per channel.
struct DecodedAudio {
    long sampleRate = 0;
    int channelCount = 0;
    std::int64_t declaredFrames = 0;           // ov_pcm_total: what a seeking player believes
    std::vector<std::vector<float>> channels;  // one vector per channel, all the same length

    // Number of decoded samples per channel.
    std::size_t Frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

// Decodes the whole file through libvorbisfile; throws std::runtime_error when it is not
// Ogg Vorbis, is damaged (holes in the stream) or changes its channel count midway.
DecodedAudio DecodeOggVorbis(std::span<const std::uint8_t> file);

}  // namespace drellion::test
