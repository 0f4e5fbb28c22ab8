// libvorbisfile over a stdio file: opening, decoding to stereo float and seamless looping.
#include "music/vorbis_source.h"

#include <array>
#include <cstdint>

#include <vorbis/codec.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "files/file_io.h"

namespace drellion {
namespace {

constexpr float Half = 0.70710678f;  // -3 dB, for centre and surround channels

// Left and right weights of each channel of a `count`-channel Vorbis stream (its channel
// order: 3 = L C R; 4 = FL FR RL RR; 5 = FL C FR RL RR; 6 adds LFE; 7 = FL C FR SL SR RC LFE;
// 8 = FL C FR SL SR RL RR LFE), scaled so a full-scale input stays within full scale.
std::vector<std::array<float, 2>> DownmixWeights(int count) {
    std::vector<std::array<float, 2>> w;
    switch (count) {
        case 1: w = {{1, 1}}; break;
        case 2: w = {{1, 0}, {0, 1}}; break;
        case 3: w = {{1, 0}, {Half, Half}, {0, 1}}; break;
        case 4: w = {{1, 0}, {0, 1}, {Half, 0}, {0, Half}}; break;
        case 5: w = {{1, 0}, {Half, Half}, {0, 1}, {Half, 0}, {0, Half}}; break;
        case 6: w = {{1, 0}, {Half, Half}, {0, 1}, {Half, 0}, {0, Half}, {0, 0}}; break;
        case 7: w = {{1, 0}, {Half, Half}, {0, 1}, {Half, 0}, {0, Half}, {0.5f, 0.5f}, {0, 0}}; break;
        case 8: w = {{1, 0}, {Half, Half}, {0, 1}, {Half, 0}, {0, Half}, {Half, 0}, {0, Half}, {0, 0}}; break;
        default:
            for (int c = 0; c < count; ++c) w.push_back(c % 2 == 0 ? std::array<float, 2>{1, 0} : std::array<float, 2>{0, 1});
    }
    float leftSum = 0.0f;
    for (const auto& weights : w) leftSum += weights[0];
    if (count > 2) {
        for (auto& weights : w) {
            weights[0] /= leftSum;
            weights[1] /= leftSum;
        }
    }
    return w;
}

// fread for libvorbisfile.
std::size_t ReadFile(void* destination, std::size_t size, std::size_t count, void* file) {
    return std::fread(destination, size, count, static_cast<std::FILE*>(file));
}

// fseek with 64-bit offsets for libvorbisfile.
int SeekFile(void* file, ogg_int64_t offset, int whence) {
#ifdef _WIN32
    return _fseeki64(static_cast<std::FILE*>(file), offset, whence);
#else
    return fseeko(static_cast<std::FILE*>(file), static_cast<off_t>(offset), whence);
#endif
}

// ftell for libvorbisfile.
long TellFile(void* file) { return std::ftell(static_cast<std::FILE*>(file)); }

}  // namespace

// Opens the file and its Vorbis headers; the file is closed again on any failure.
std::unique_ptr<VorbisSource> VorbisSource::Open(const std::filesystem::path& path, bool looping, bool sixteenBit) {
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) return nullptr;
    auto vorbis = std::make_unique<OggVorbis_File>();
    const ov_callbacks callbacks{ReadFile, SeekFile, nullptr, TellFile};
    if (ov_open_callbacks(file, vorbis.get(), nullptr, 0, callbacks) != 0) {
        std::fclose(file);
        return nullptr;
    }
    const vorbis_info* info = ov_info(vorbis.get(), -1);
    if (info == nullptr || info->channels < 1 || info->rate < 1 || info->rate > 1'000'000) {
        ov_clear(vorbis.get());
        std::fclose(file);
        return nullptr;
    }
    const int rate = static_cast<int>(info->rate);
    return std::unique_ptr<VorbisSource>(new VorbisSource(file, std::move(vorbis), rate, looping, sixteenBit));
}

// Takes over the open file and decoder.
VorbisSource::VorbisSource(std::FILE* file, std::unique_ptr<OggVorbis_File> vorbis, int rate, bool looping, bool sixteenBit)
    : file_(file), vorbis_(std::move(vorbis)), rate_(rate), looping_(looping), sixteenBit_(sixteenBit) {}

// Frees the decoder, then closes the file.
VorbisSource::~VorbisSource() {
    ov_clear(vorbis_.get());
    std::fclose(file_);
}

// Decodes until `frames` is full. At the end of the file it seeks to PCM frame 0, which
// libvorbisfile does sample-exactly, so the loop has neither gap nor overlap. Holes in the
// stream are skipped; a read error, or a whole pass that yields nothing, ends the track.
std::size_t VorbisSource::Read(std::span<float> frames) {
    const std::size_t wanted = frames.size() / 2;
    std::size_t done = 0;
    while (done < wanted && !ended_) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(vorbis_.get(), &pcm, static_cast<int>(std::min<std::size_t>(wanted - done, 4096)), &section);
        if (got == OV_HOLE) continue;
        if (got < 0) {
            ended_ = true;
            break;
        }
        if (got == 0) {
            if (!looping_ || !producedSinceRewind_ || ov_pcm_seek(vorbis_.get(), 0) != 0) ended_ = true;
            producedSinceRewind_ = false;
            continue;
        }
        producedSinceRewind_ = true;
        const vorbis_info* info = ov_info(vorbis_.get(), section);
        const int channels = info != nullptr ? info->channels : 1;
        if (channels != weightsChannels_) {
            weights_ = DownmixWeights(channels);
            weightsChannels_ = channels;
        }
        float* out = frames.data() + 2 * done;
        for (long i = 0; i < got; ++i) {
            float left = 0.0f;
            float right = 0.0f;
            for (int c = 0; c < channels; ++c) {
                left += weights_[static_cast<std::size_t>(c)][0] * pcm[c][i];
                right += weights_[static_cast<std::size_t>(c)][1] * pcm[c][i];
            }
            out[2 * i] = sixteenBit_ ? Quantise16(left) : left;
            out[2 * i + 1] = sixteenBit_ ? Quantise16(right) : right;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// Seeks back to the first frame.
void VorbisSource::Rewind() {
    ended_ = ov_pcm_seek(vorbis_.get(), 0) != 0;
    producedSinceRewind_ = false;
}

}  // namespace drellion
