// libopenmpt behind the module path: loading without any log output, rendering, looping.
#include "music/module_source.h"

#include <libopenmpt/libopenmpt.h>

#include "files/file_io.h"

namespace drellion {

// Parses the module with logging and error reports off; the library copies what it needs.
std::unique_ptr<ModuleSource> ModuleSource::Open(const std::filesystem::path& path, int rate, bool looping, bool ramping,
                                                 bool sixteenBit) {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes || bytes->empty() || rate < 8000 || rate > 192000) return nullptr;
    openmpt_module* module = openmpt_module_create_from_memory2(bytes->data(), bytes->size(), openmpt_log_func_silent, nullptr,
                                                                openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (module == nullptr) return nullptr;
    openmpt_module_set_repeat_count(module, looping ? -1 : 0);
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH, ramping ? -1 : 0);
    return std::unique_ptr<ModuleSource>(new ModuleSource(module, rate, sixteenBit));
}

// Takes over the loaded module.
ModuleSource::ModuleSource(openmpt_module* module, int rate, bool sixteenBit)
    : module_(module), rate_(rate), sixteenBit_(sixteenBit) {}

// Frees the module.
ModuleSource::~ModuleSource() { openmpt_module_destroy(module_); }

// Renders until `frames` is full or the song ends (never, when looping).
std::size_t ModuleSource::Read(std::span<float> frames) {
    const std::size_t wanted = frames.size() / 2;
    std::size_t done = 0;
    while (done < wanted) {
        const std::size_t count = std::min<std::size_t>(wanted - done, 4096);
        std::size_t got = 0;
        if (sixteenBit_) {
            shorts_.resize(2 * count);
            got = openmpt_module_read_interleaved_stereo(module_, rate_, count, shorts_.data());
            for (std::size_t i = 0; i < 2 * got; ++i) frames[2 * done + i] = static_cast<float>(shorts_[i]) / 32768.0f;
        } else {
            got = openmpt_module_read_interleaved_float_stereo(module_, rate_, count, frames.data() + 2 * done);
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

// Goes back to the start of the song.
void ModuleSource::Rewind() { openmpt_module_set_position_seconds(module_, 0.0); }

}  // namespace drellion
