// Ogg Vorbis decoder over libvorbis and libogg, used to check the encoded track.
#include <algorithm>
#include <stdexcept>

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include "music/vorbis_codec.h"

namespace gen::music {
namespace {

// The libvorbis and libogg decoder state, released in reverse order of creation.
class VorbisDecoder {
public:
    // Prepares the page splitter and the header parsers.
    VorbisDecoder() {
        ogg_sync_init(&sync_);
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }

    // Releases whatever state the decode got as far as creating.
    ~VorbisDecoder() {
        if (synthesisReady_) {
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        if (streamReady_) ogg_stream_clear(&stream_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
        ogg_sync_clear(&sync_);
    }

    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    // Decodes every page of the first logical stream in `file`.
    StereoBuffer Decode(std::span<const std::uint8_t> file) {
        char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(file.size()));
        std::copy(file.begin(), file.end(), buffer);
        ogg_sync_wrote(&sync_, static_cast<long>(file.size()));
        StereoBuffer out;
        ogg_int64_t lastGranule = -1;
        ogg_page page;
        while (ogg_sync_pageout(&sync_, &page) == 1) {
            if (!streamReady_) {
                ogg_stream_init(&stream_, ogg_page_serialno(&page));
                streamReady_ = true;
            }
            if (ogg_stream_pagein(&stream_, &page) != 0) continue;
            if (ogg_page_granulepos(&page) >= 0) lastGranule = ogg_page_granulepos(&page);
            ogg_packet packet;
            while (ogg_stream_packetout(&stream_, &packet) == 1) DecodePacket(packet, out);
        }
        if (!synthesisReady_) throw std::runtime_error("no Vorbis audio in the data");
        if (lastGranule >= 0 && static_cast<std::size_t>(lastGranule) < out.Frames()) {
            out.left.resize(static_cast<std::size_t>(lastGranule));
            out.right.resize(static_cast<std::size_t>(lastGranule));
        }
        return out;
    }

private:
    // Feeds a header packet to the info parser or an audio packet to the synthesis.
    void DecodePacket(ogg_packet& packet, StereoBuffer& out) {
        if (headersSeen_ < 3) {
            if (vorbis_synthesis_headerin(&info_, &comment_, &packet) != 0) {
                throw std::runtime_error("bad Vorbis header");
            }
            if (++headersSeen_ == 3) {
                if (info_.channels != 2) throw std::runtime_error("expected a stereo stream");
                vorbis_synthesis_init(&dsp_, &info_);
                vorbis_block_init(&dsp_, &block_);
                synthesisReady_ = true;
            }
            return;
        }
        if (vorbis_synthesis(&block_, &packet) == 0) vorbis_synthesis_blockin(&dsp_, &block_);
        float** pcm = nullptr;
        int frames = 0;
        while ((frames = vorbis_synthesis_pcmout(&dsp_, &pcm)) > 0) {
            out.left.insert(out.left.end(), pcm[0], pcm[0] + frames);
            out.right.insert(out.right.end(), pcm[1], pcm[1] + frames);
            vorbis_synthesis_read(&dsp_, frames);
        }
    }

    ogg_sync_state sync_{};
    ogg_stream_state stream_{};
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    int headersSeen_ = 0;
    bool streamReady_ = false;
    bool synthesisReady_ = false;
};

}  // namespace

// Decodes the whole file into memory.
StereoBuffer DecodeOggVorbis(std::span<const std::uint8_t> file) {
    VorbisDecoder decoder;
    return decoder.Decode(file);
}

}  // namespace gen::music
