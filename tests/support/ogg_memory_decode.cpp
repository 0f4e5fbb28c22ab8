// libvorbisfile over a memory span: read, seek and tell callbacks on a cursor.
#include "support/ogg_memory_decode.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace drellion::test {
namespace {

// The file being read and how far into it libvorbisfile is.
struct MemoryCursor {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
};

// Copies up to size * count bytes from the cursor, like fread.
std::size_t ReadMemory(void* destination, std::size_t size, std::size_t count, void* source) {
    auto* cursor = static_cast<MemoryCursor*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (cursor->data.size() - cursor->position) / size);
    std::copy_n(cursor->data.begin() + static_cast<std::ptrdiff_t>(cursor->position), items * size,
                static_cast<std::uint8_t*>(destination));
    cursor->position += items * size;
    return items;
}

// Moves the cursor like fseek; refuses positions outside the file.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* cursor = static_cast<MemoryCursor*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(cursor->position);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(cursor->data.size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(cursor->data.size())) return -1;
    cursor->position = static_cast<std::size_t>(target);
    return 0;
}

// Reports the cursor position like ftell.
long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryCursor*>(source)->position); }

// Closes the decoder however the decode ends.
struct VorbisFileCloser {
    OggVorbis_File* file;
    ~VorbisFileCloser() { ov_clear(file); }
};

}  // namespace

// Opens the stream with seeking callbacks (so ov_pcm_total works) and reads every sample as float.
DecodedAudio DecodeOggVorbis(std::span<const std::uint8_t> file) {
    MemoryCursor cursor{file};
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vorbis;
    if (const int status = ov_open_callbacks(&cursor, &vorbis, nullptr, 0, callbacks); status != 0) {
        throw std::runtime_error("not an Ogg Vorbis stream (libvorbisfile error " + std::to_string(status) + ")");
    }
    VorbisFileCloser closer{&vorbis};
    const vorbis_info* info = ov_info(&vorbis, -1);
    DecodedAudio audio;
    audio.sampleRate = info->rate;
    audio.channelCount = info->channels;
    audio.declaredFrames = ov_pcm_total(&vorbis, -1);
    audio.channels.resize(static_cast<std::size_t>(info->channels));
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long frames = ov_read_float(&vorbis, &pcm, 4096, &section);
        if (frames == 0) break;
        if (frames < 0) throw std::runtime_error("damaged Vorbis stream (error " + std::to_string(frames) + ")");
        if (ov_info(&vorbis, section)->channels != audio.channelCount) {
            throw std::runtime_error("the channel count changes inside the stream");
        }
        for (std::size_t c = 0; c < audio.channels.size(); ++c) {
            audio.channels[c].insert(audio.channels[c].end(), pcm[c], pcm[c] + frames);
        }
    }
    return audio;
}

}  // namespace drellion::test
