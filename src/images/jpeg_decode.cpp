// JPEG decoding with libjpeg's error exits turned into exceptions at the C boundary.
#include "images/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace drellion {
namespace {

// libjpeg's error manager extended with a jump target and the last message.
struct ErrorExit {
    jpeg_error_mgr Manager{};
    std::jmp_buf Jump{};
    char Message[JMSG_LENGTH_MAX] = {};
    unsigned TooLargeWidth = 0;  // set with the height when the header claims too large a picture
    unsigned TooLargeHeight = 0;
};

// Records the decoder's message and unwinds to DecodeInto.
[[noreturn]] void OnDecoderError(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorExit*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Jump, 1);
}

// Treats warnings (such as a premature end of data) as errors: a damaged picture is refused.
void OnDecoderWarning(j_common_ptr info, int level) {
    if (level < 0) OnDecoderError(info);
}

// Decodes into `out`; returns false with the message in `error` on failure. Holds no C++
// objects with destructors between setjmp and the decoder calls, so the jump is safe.
bool DecodeInto(std::span<const std::uint8_t> bytes, RgbPicture& out, ErrorExit& error) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = &OnDecoderError;
    error.Manager.emit_message = &OnDecoderWarning;
    if (setjmp(error.Jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // A header may claim any size up to 65500 on a side: refuse before the decoder allocates.
    if (info.image_width > static_cast<unsigned>(MaxPictureSide) ||
        info.image_height > static_cast<unsigned>(MaxPictureSide)) {
        error.TooLargeWidth = info.image_width;
        error.TooLargeHeight = info.image_height;
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.Width = static_cast<int>(info.output_width);
    out.Height = static_cast<int>(info.output_height);
    out.Pixels.resize(static_cast<std::size_t>(out.Width) * out.Height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.Pixels.data() + static_cast<std::size_t>(info.output_scanline) * out.Width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

RgbPicture DecodeJpeg(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) throw JpegError(MessageId::JpegEmpty);
    RgbPicture picture;
    ErrorExit error;
    if (!DecodeInto(bytes, picture, error)) {
        if (error.TooLargeWidth != 0) {
            throw JpegError(MessageId::JpegTooLarge, {std::to_string(error.TooLargeWidth),
                                                      std::to_string(error.TooLargeHeight),
                                                      std::to_string(MaxPictureSide)});
        }
        throw JpegError(MessageId::JpegBroken, {error.Message});
    }
    return picture;
}

}  // namespace drellion
