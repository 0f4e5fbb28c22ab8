// Decoding and tiling the group's pictures on a worker thread while the main thread sets up
// the display, so the show starts sooner; at most a few pictures wait at a time.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "images/rgb_picture.h"

namespace drellion {

// One group's pictures, made in order by a worker and taken in order by the caller.
class PicturePrefetch {
public:
    // Starts the worker on group `textureGroup`; `capacity` pictures may wait at most.
    explicit PicturePrefetch(int textureGroup, std::size_t capacity = 3);
    // Stops the worker (after the decoding or tiling it is doing) and waits for it.
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // The next tiled picture, waiting for it; nothing once the group is done. A failure of
    // the worker (a damaged picture) is raised here.
    std::optional<RgbPicture> Next();

private:
    // The worker's loop.
    void Run(int textureGroup);

    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<RgbPicture> ready_;
    bool finished_ = false;
    bool cancelled_ = false;
    std::exception_ptr failure_;
    std::thread worker_;
};

}  // namespace drellion
