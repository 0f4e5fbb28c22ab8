// The picture worker and its bounded hand-over queue.
#include "images/picture_prefetch.h"

#include "images/texture_group.h"

namespace drellion {

PicturePrefetch::PicturePrefetch(int textureGroup, std::size_t capacity)
    : capacity_(capacity == 0 ? 1 : capacity), worker_([this, textureGroup] { Run(textureGroup); }) {}

PicturePrefetch::~PicturePrefetch() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void PicturePrefetch::Run(int textureGroup) {
    try {
        LoadTextureGroup(
            textureGroup,
            [this](RgbPicture&& picture) {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return cancelled_ || ready_.size() < capacity_; });
                if (cancelled_) return false;
                ready_.push_back(std::move(picture));
                changed_.notify_all();
                return true;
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

std::optional<RgbPicture> PicturePrefetch::Next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
    if (!ready_.empty()) {
        RgbPicture picture = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return picture;
    }
    if (failure_) std::rethrow_exception(failure_);
    return std::nullopt;
}

}  // namespace drellion
