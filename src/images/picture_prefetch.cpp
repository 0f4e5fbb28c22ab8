// The picture worker and its bounded hand-over queue.
#include "images/picture_prefetch.h"

#include "images/texture_group.h"

namespace drellion {

PicturePrefetch::PicturePrefetch(int textureGroup, std::vector<int> positions, std::size_t capacity)
    : capacity_(capacity == 0 ? 1 : capacity), textureGroup_(textureGroup) {
    if constexpr (PicturesOnWorker) {
        worker_ = std::thread([this, positions = std::move(positions)] { Run(textureGroup_, positions); });
    } else {
        positions_.assign(positions.rbegin(), positions.rend());
        finished_ = positions_.empty();
    }
}

PicturePrefetch::~PicturePrefetch() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PicturePrefetch::MakeNextHere(bool evenIfAbsent) {
    if (positions_.empty() || !ready_.empty()) return;
    // The page fetches the pictures after the first pair while the show runs: one that has not
    // come yet is made on a later call (a fetch that fails ends the page with its message).
    if (!evenIfAbsent && !TexturePictureArrived(textureGroup_, positions_.back())) return;
    const int position = positions_.back();
    positions_.pop_back();
    try {
        LoadTexturePictures(textureGroup_, {position}, [this](int made, RgbPicture&& picture) {
            ready_.push_back(PrepareTexturePixels(picture, made));
            return true;
        });
    } catch (...) {
        failure_ = std::current_exception();
        positions_.clear();
    }
    finished_ = positions_.empty();
}

void PicturePrefetch::Run(int textureGroup, const std::vector<int>& positions) {
    std::size_t handed = 0;  // pictures put in the queue so far
    try {
        LoadTexturePictures(
            textureGroup, positions,
            [this, &handed](int position, RgbPicture&& picture) {
                TexturePixels pixels = PrepareTexturePixels(picture, position);
                picture = {};
                std::unique_lock lock(mutex_);
                if (cancelled_) return false;
                ready_.push_back(std::move(pixels));
                ++handed;
                changed_.notify_all();
                // The next picture is begun only when it has room, so the worker holds nothing
                // finished outside the queue: the first `capacity` pictures are made one after
                // the other, each later one once the queue is empty.
                const std::size_t room = handed < capacity_ ? capacity_ : 1;
                changed_.wait(lock, [&] { return cancelled_ || ready_.size() < room; });
                return !cancelled_;
            },
            [this] {
                std::lock_guard lock(mutex_);
                return cancelled_;
            });
    } catch (...) {
        std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
}

std::optional<TexturePixels> PicturePrefetch::TakeLocked() {
    if (!ready_.empty()) {
        TexturePixels pixels = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return pixels;
    }
    if (finished_ && failure_) {
        const std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
    return std::nullopt;
}

std::optional<TexturePixels> PicturePrefetch::Next() {
    if constexpr (!PicturesOnWorker) MakeNextHere(true);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
    return TakeLocked();
}

std::optional<TexturePixels> PicturePrefetch::TryNext() {
    if constexpr (!PicturesOnWorker) MakeNextHere(false);
    std::lock_guard lock(mutex_);
    return TakeLocked();
}

std::size_t PicturePrefetch::Waiting() {
    std::lock_guard lock(mutex_);
    return ready_.size();
}

bool PicturePrefetch::Exhausted() {
    std::lock_guard lock(mutex_);
    return finished_ && ready_.empty() && !failure_;
}

}  // namespace drellion
