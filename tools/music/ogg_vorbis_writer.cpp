// Ogg Vorbis encoder over libvorbisenc and libogg, writing into memory.
#include <algorithm>
#include <stdexcept>

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include "music/dsp_math.h"
#include "music/vorbis_codec.h"

namespace gen::music {
namespace {

constexpr std::size_t kChunkFrames = 4096;

// The libvorbis and libogg encoder state, released in reverse order of creation.
class VorbisEncoder {
public:
    // Sets up a stereo VBR encoder and its comment header.
    explicit VorbisEncoder(const VorbisSettings& settings) {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 2, kSampleRate, settings.quality) != 0) {
            vorbis_info_clear(&info_);
            throw std::runtime_error("vorbis encoder rejected the quality setting");
        }
        vorbis_comment_init(&comment_);
        for (const auto& [key, value] : settings.tags) vorbis_comment_add_tag(&comment_, key.c_str(), value.c_str());
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, settings.streamSerial);
    }

    // Releases the encoder state.
    ~VorbisEncoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }

    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    // Writes the three header packets on pages of their own, as the Vorbis mapping requires.
    void WriteHeaders(std::vector<std::uint8_t>& out) {
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) AppendPage(page, out);
    }

    // Hands `frames` samples per channel to the encoder (0 frames marks the end) and writes finished pages.
    void Feed(const float* left, const float* right, std::size_t frames, std::vector<std::uint8_t>& out) {
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames));
            std::copy(left, left + frames, buffer[0]);
            std::copy(right, right + frames, buffer[1]);
        }
        vorbis_analysis_wrote(&dsp_, static_cast<int>(frames));
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) AppendPage(page, out);
            }
        }
    }

    // Flushes the last, partly filled page.
    void Finish(std::vector<std::uint8_t>& out) {
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) AppendPage(page, out);
    }

private:
    // Appends a page's header and body to the file.
    static void AppendPage(const ogg_page& page, std::vector<std::uint8_t>& out) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
};

}  // namespace

// Encodes in fixed-size chunks so the packet layout never depends on anything but the samples.
std::vector<std::uint8_t> EncodeOggVorbis(const StereoBuffer& pcm, const VorbisSettings& settings) {
    VorbisEncoder encoder(settings);
    std::vector<std::uint8_t> out;
    encoder.WriteHeaders(out);
    for (std::size_t start = 0; start < pcm.Frames(); start += kChunkFrames) {
        const std::size_t frames = std::min(kChunkFrames, pcm.Frames() - start);
        encoder.Feed(pcm.left.data() + start, pcm.right.data() + start, frames, out);
    }
    encoder.Feed(nullptr, nullptr, 0, out);
    encoder.Finish(out);
    return out;
}

}  // namespace gen::music
