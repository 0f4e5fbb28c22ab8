// The show's pictures on their way to the GPU: the worker makes them ready in the order the
// show wants them, the main thread uploads the first pair whole while loading and the rest a
// share per frame while the show runs, so that no frame waits for a whole picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "images/picture_prefetch.h"
#include "images/texture_list.h"

namespace drellion {

// The picture bytes the show uploads per frame while it runs: a 768 × 1024 picture with its
// mip levels (4 MB) takes 16 frames, each a millisecond or so longer on a software renderer.
inline constexpr std::size_t ShowUploadBytesPerFrame = 256 * 1024;

// Where texture levels go: GL in the show, a recording in the tests.
class TextureUploader {
public:
    virtual ~TextureUploader() = default;
    // A new texture with room for `levels` mip levels, level 0 `width` × `height`.
    virtual TextureName Allocate(int width, int height, int levels) = 0;
    // Rows `row` … `row + rows − 1` (bottom first) of level `level`, `width` pixels wide.
    virtual void UploadRows(TextureName texture, int level, int row, int width, int rows,
                            const std::uint8_t* pixels) = 0;
};

// One group's pictures streaming into a texture list.
class TextureStream {
public:
    // Starts the worker on group `textureGroup`, the pair at positions `firstPosition` and
    // the one after it first.
    TextureStream(int textureGroup, int firstPosition);

    // The group's picture count, known before any picture is made.
    int Count() const { return count_; }
    // Sizes `list` for the group with no texture uploaded yet.
    void Expect(TextureList& list) const;
    // Uploads the next picture whole, waiting for the worker; false when none is left.
    bool UploadNextWhole(TextureUploader& uploader, TextureList& list);
    // Uploads at most about `bytes` of what waits (at least one row when anything does), and
    // places each picture in `list` once its last level is up; never waits for the worker.
    void Step(TextureUploader& uploader, TextureList& list, std::size_t bytes);
    // True once every picture is in the list; the worker is gone by then.
    bool Complete() const { return prefetch_ == nullptr && !current_; }

private:
    // Uploads the picture in hand from where it stands, up to `bytes`; true when it is done
    // (and placed in `list`).
    bool Continue(TextureUploader& uploader, TextureList& list, std::size_t bytes);
    // Takes `pixels` in hand and allocates its texture.
    void Begin(TextureUploader& uploader, TexturePixels&& pixels);
    // Lets the worker go once it has nothing left to give.
    void DropFinishedWorker();

    int count_;
    std::unique_ptr<PicturePrefetch> prefetch_;
    std::optional<TexturePixels> current_;  // the picture being uploaded
    TextureName name_ = 0;
    int level_ = 0;  // the level being uploaded
    int row_ = 0;    // its next row
};

}  // namespace drellion
