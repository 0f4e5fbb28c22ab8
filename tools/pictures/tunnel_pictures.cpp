// Paints, finishes and writes the 33 tunnel pictures (textures/texx_NN.jpg), two at a time.
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include "common/image_writers.h"
#include "generators.h"
#include "picture_families.h"

namespace gen::pic {
namespace {

// Sharpens gently: adds back `amount` of the difference from a blur of the given radius.
void UnsharpMask(Canvas& canvas, int radius, float amount) {
    const Canvas soft = Blur(canvas, radius);
    for (std::size_t i = 0; i < canvas.Pixels.size(); ++i) {
        canvas.Pixels[i] += (canvas.Pixels[i] - soft.Pixels[i]) * amount;
    }
}

// Keeps the top-right corner below pure white: only the glare picture may be white there,
// and the saver tells the pictures apart by that pixel.
void GuardCorner(Canvas& canvas) {
    constexpr float reach = 40.0f;
    for (int y = 0; y < static_cast<int>(reach); ++y) {
        for (int x = canvas.Width - static_cast<int>(reach); x < canvas.Width; ++x) {
            const float dx = static_cast<float>(canvas.Width - 1 - x), dy = static_cast<float>(y);
            const float limit = 0.86f + 0.14f * Smoothstep(0.0f, reach, std::sqrt(dx * dx + dy * dy));
            Color& c = canvas.At(x, y);
            const float peak = std::max({c.R, c.G, c.B});
            if (peak > limit) c = c * (limit / peak);
        }
    }
}

// The painter of picture `number`, by family.
Canvas Paint(int number) {
    const int w = PictureWidth(number), h = PictureHeight(number);
    if (number <= 11) return PaintSpacePicture(number, w, h);
    if (number <= 23) return PaintMachinePicture(number, w, h);
    return PaintElementPicture(number, w, h);
}

}  // namespace

RgbImage FinishedPicture(int number) {
    Canvas canvas = Paint(number);
    UnsharpMask(canvas, 1, 0.35f);
    if (number != kGlarePicture) GuardCorner(canvas);
    return ToRgb(canvas.Width, canvas.Height, canvas.Pixels);
}

}  // namespace gen::pic

namespace gen {

void GenerateTunnelPictures(const std::filesystem::path& resources) {
    std::atomic<int> next{1};
    std::exception_ptr failure;
    std::mutex failureLock;
    // Takes pictures off the shared counter until none are left; each picture depends only on its number.
    const auto worker = [&] {
        try {
            for (int number = next++; number <= pic::kPictureCount; number = next++) {
                char name[32];
                std::snprintf(name, sizeof name, "texx_%02d.jpg", number);
                WriteJpeg(resources / "textures" / name, pic::FinishedPicture(number), 92);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::filesystem::create_directories(resources / "textures");
    std::thread helper(worker);
    worker();
    helper.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace gen
