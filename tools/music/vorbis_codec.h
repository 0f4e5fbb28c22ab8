// Ogg Vorbis encoding of the finished loop, and decoding to check what the player will hear.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "music/stereo_buffer.h"

namespace gen::music {

// Encoder settings; a fixed stream serial keeps the file identical from run to run.
struct VorbisSettings {
    float quality;        // libvorbis VBR quality, -0.1 .. 1
    int streamSerial;
    std::vector<std::pair<std::string, std::string>> tags;
};

// Encodes the stereo buffer at 44.1 kHz into a complete Ogg Vorbis file.
std::vector<std::uint8_t> EncodeOggVorbis(const StereoBuffer& pcm, const VorbisSettings& settings);

// Decodes an Ogg Vorbis file, trimmed to the length recorded in its last granule position.
StereoBuffer DecodeOggVorbis(std::span<const std::uint8_t> file);

}  // namespace gen::music
