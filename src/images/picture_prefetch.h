// Decoding, tiling and building the mip levels of the group's pictures on a worker thread,
// so the main thread only uploads them: the first pair while the display is set up, the
// rest while the show runs, each made when the one before was taken.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "images/texture_pixels.h"

namespace drellion {

// Whether pictures are made on a worker thread: everywhere but in a browser build without
// threads (a page that must run from any static host or from disk cannot have them), where
// each is made on the caller's thread when it is asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool PicturesOnWorker = false;
#else
inline constexpr bool PicturesOnWorker = true;
#endif

// One group's pictures, made by a worker in the order of `positions` and taken in that order.
class PicturePrefetch {
public:
    // Starts the worker on the pictures at `positions` of group `textureGroup`: the first
    // `capacity` are made at once, each later one when the queue is empty, so that at most
    // `capacity` pictures wait and, after the first ones, only one.
    PicturePrefetch(int textureGroup, std::vector<int> positions, std::size_t capacity = 1);
    // Stops the worker (after the step it is doing) and waits for it.
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // The next picture, waiting for it; nothing once all were taken. A failure of the worker
    // (a damaged picture, or without a worker one not there) is raised here.
    std::optional<TexturePixels> Next();
    // The next picture if one is waiting, else nothing at once (without a worker, nothing
    // while the next picture has not arrived).
    std::optional<TexturePixels> TryNext();
    // How many finished pictures wait in the queue now.
    std::size_t Waiting();
    // True once every picture was taken (or the worker failed and its failure was raised).
    bool Exhausted();

private:
    // The worker's loop.
    void Run(int textureGroup, const std::vector<int>& positions);
    // Without a worker: makes the next picture into the queue, if any is left and it has
    // arrived (or `evenIfAbsent`: one not there then fails as a missing resource).
    void MakeNextHere(bool evenIfAbsent);
    // Takes the front picture, or raises the worker's failure; the lock is held.
    std::optional<TexturePixels> TakeLocked();

    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TexturePixels> ready_;
    bool finished_ = false;
    bool cancelled_ = false;
    std::exception_ptr failure_;
    int textureGroup_;
    std::vector<int> positions_;  // without a worker: the positions still to make
    std::thread worker_;
};

}  // namespace drellion
