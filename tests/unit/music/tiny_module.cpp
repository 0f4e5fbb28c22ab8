// The tiny module's bytes: title, 31 sample headers, order list, "M.K.", one pattern, sample.
#include "unit/music/tiny_module.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace drellion::test {
namespace {

// Appends a big-endian 16-bit value.
void Word(std::string& out, int value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// Appends one pattern cell: sample number, Amiga period, effect and its parameter.
void Cell(std::string& out, int sample, int period, int effect, int parameter) {
    out += static_cast<char>((sample & 0xF0) | ((period >> 8) & 0x0F));
    out += static_cast<char>(period & 0xFF);
    out += static_cast<char>(((sample & 0x0F) << 4) | (effect & 0x0F));
    out += static_cast<char>(parameter & 0xFF);
}

}  // namespace

std::string TinyModule() {
    constexpr int sampleBytes = 32;
    std::string out(20, '\0');
    out.replace(0, 9, "tiny loop");
    for (int sample = 1; sample <= 31; ++sample) {
        std::string name(22, '\0');
        out += name;
        if (sample == 1) {
            Word(out, sampleBytes / 2);  // length in words
            out += '\0';                 // finetune
            out += static_cast<char>(48);  // volume 48 of 64
            Word(out, 0);                // loop start
            Word(out, sampleBytes / 2);  // loop length: the whole cycle
        } else {
            Word(out, 0);
            out += '\0';
            out += '\0';
            Word(out, 0);
            Word(out, 1);
        }
    }
    out += static_cast<char>(1);    // song length: one position
    out += static_cast<char>(127);  // restart byte
    std::string order(128, '\0');   // position 0 plays pattern 0
    out += order;
    out += "M.K.";
    for (int row = 0; row < 64; ++row) {
        for (int channel = 0; channel < 4; ++channel) {
            if (channel == 0 && row == 0) {
                Cell(out, 1, 428, 0, 0);  // C-2
            } else if (channel == 0 && row == 4) {
                Cell(out, 1, 320, 0, 0);  // F-2
            } else if (channel == 1 && row == TinyModuleRows - 1) {
                Cell(out, 0, 0, 0xD, 0);  // pattern break: back to the start
            } else {
                Cell(out, 0, 0, 0, 0);
            }
        }
    }
    for (int i = 0; i < sampleBytes; ++i) {
        out += static_cast<char>(static_cast<std::int8_t>(std::lround(100.0 * std::sin(2.0 * std::numbers::pi * i / sampleBytes))));
    }
    return out;
}

}  // namespace drellion::test
