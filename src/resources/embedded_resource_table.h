// The table of resources linked into the Linux binary (generated from drellion.rc).
#pragma once

#include <cstdint>
#include <vector>

namespace drellion {

// One linked file: its resource name and type as the rc script spells them, and its bytes.
struct EmbeddedResource {
    const char* Name;
    const char* Type;
    const std::uint8_t* Begin;
    const std::uint8_t* End;
};

// Every resource of the rc script, in its order.
const std::vector<EmbeddedResource>& EmbeddedResources();

}  // namespace drellion
