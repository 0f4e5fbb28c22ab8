// Fuzz target: any command line parses to a mode, a hack or a clear error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/hack_arguments.h"

// Splits the input at zero bytes into arguments and parses them both ways.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    try {
        drellion::ParseCommandLine(arguments);
    } catch (const drellion::CommandLineError&) {
    }
    try {
        if (const auto hack = drellion::ParseHackArguments(arguments, arguments.back().c_str())) {
            drellion::ApplyOverrides({}, hack->Overrides);
        }
    } catch (const drellion::HackArgumentError&) {
    }
    return 0;
}
