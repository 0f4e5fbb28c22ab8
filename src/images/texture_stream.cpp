// Uploading the worker's pictures whole or a share at a time.
#include "images/texture_stream.h"

#include <algorithm>

#include "images/texture_group.h"

namespace drellion {

// Moves pictures from the prefetch queue to the uploader, one in hand at a time. UploadNextWhole
// and Step differ in whether they wait for the queue and in their byte budget; both take a picture
// through Begin and send rows through Continue, which keeps its place in level_ and row_ between
// calls. Expect has to size the list first, because Continue writes into existing slots with at().
TextureStream::TextureStream(int textureGroup, int firstPosition)
    : count_(TextureGroupRange(textureGroup).Count()),
      prefetch_(std::make_unique<PicturePrefetch>(textureGroup, PositionsFirstPairFirst(count_, firstPosition), 2)) {}

void TextureStream::Expect(TextureList& list) const {
    list.Texture_Count = count_;
    list.Texture_Ids.assign(static_cast<std::size_t>(count_) + 1, 0);
    list.Uploaded.assign(static_cast<std::size_t>(count_) + 1, false);
}

void TextureStream::Begin(TextureUploader& uploader, TexturePixels&& pixels) {
    current_ = std::move(pixels);
    name_ = uploader.Allocate(current_->Width, current_->Height, static_cast<int>(current_->Levels.size()));
    level_ = 0;
    row_ = 0;
}

bool TextureStream::Continue(TextureUploader& uploader, TextureList& list, std::size_t bytes) {
    TexturePixels& pixels = *current_;
    std::size_t sent = 0;
    while (level_ < static_cast<int>(pixels.Levels.size())) {
        const int width = pixels.LevelWidth(level_);
        const int height = pixels.LevelHeight(level_);
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        // The first row goes out even when it is larger than the budget, so every call makes
        // progress. This test also keeps `bytes - sent` below from wrapping round.
        if (sent > 0 && sent + rowBytes > bytes) return false;
        // With 262144 bytes and rows of 768 × 4 = 3072, 85 rows fit; the 1024 bytes left over are
        // too few for another, so the next pass returns.
        const std::size_t fit = std::max<std::size_t>(1, (bytes - sent) / rowBytes);
        const int rows = static_cast<int>(std::min<std::size_t>(fit, static_cast<std::size_t>(height - row_)));
        uploader.UploadRows(name_, level_, row_, width,
                            rows, pixels.Levels[static_cast<std::size_t>(level_)].data() + row_ * rowBytes);
        sent += static_cast<std::size_t>(rows) * rowBytes;
        row_ += rows;
        if (row_ == height) {
            // A level once uploaded is not needed in memory any more.
            std::vector<std::uint8_t>().swap(pixels.Levels[static_cast<std::size_t>(level_)]);
            ++level_;
            row_ = 0;
        }
    }
    // The slot is filled only after the last level, so IsUploaded stays false for a half-sent
    // picture.
    list.Texture_Ids.at(static_cast<std::size_t>(pixels.Position)) = name_;
    list.Uploaded.at(static_cast<std::size_t>(pixels.Position)) = true;
    // This ends the life of `pixels`, so its Position must be read before.
    current_.reset();
    return true;
}

bool TextureStream::UploadNextWhole(TextureUploader& uploader, TextureList& list) {
    if (!current_) {
        if (!prefetch_) return false;
        std::optional<TexturePixels> pixels = prefetch_->Next();
        if (!pixels) {
            DropFinishedWorker();
            return false;
        }
        Begin(uploader, std::move(*pixels));
    }
    // The largest size_t serves as no limit; a picture Step left partly sent is finished here from
    // its next row.
    Continue(uploader, list, static_cast<std::size_t>(-1));
    DropFinishedWorker();
    return true;
}

void TextureStream::Step(TextureUploader& uploader, TextureList& list, std::size_t bytes) {
    if (!current_) {
        if (!prefetch_) return;
        std::optional<TexturePixels> pixels = prefetch_->TryNext();
        if (!pixels) {
            DropFinishedWorker();
            return;
        }
        Begin(uploader, std::move(*pixels));
    }
    Continue(uploader, list, bytes);
    DropFinishedWorker();
}

void TextureStream::DropFinishedWorker() {
    // Exhausted stays false while a worker failure has not been raised, so the queue is kept until
    // Next or TryNext throws it.
    if (prefetch_ && prefetch_->Exhausted()) prefetch_.reset();
}

}  // namespace drellion
