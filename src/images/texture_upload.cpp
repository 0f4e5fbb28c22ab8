// Texture upload with mip chains built in memory, so pictures keep their own size.
#include "images/texture_upload.h"

#include "display/gl_api.h"

namespace drellion {

std::vector<std::vector<std::uint8_t>> BuildMipChain(int width, int height, const std::uint8_t* pixels) {
    std::vector<std::vector<std::uint8_t>> levels;
    levels.emplace_back(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    int w = width, h = height;
    while (w > 1 || h > 1) {
        const int nw = w > 1 ? w / 2 : 1;
        const int nh = h > 1 ? h / 2 : 1;
        const std::vector<std::uint8_t>& src = levels.back();
        std::vector<std::uint8_t> dst(static_cast<std::size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y) {
            const int y0 = h > 1 ? 2 * y : 0;
            const int y1 = h > 1 ? 2 * y + 1 : 0;
            for (int x = 0; x < nw; ++x) {
                const int x0 = w > 1 ? 2 * x : 0;
                const int x1 = w > 1 ? 2 * x + 1 : 0;
                for (int c = 0; c < 4; ++c) {
                    const auto at = [&](int sx, int sy) {
                        return src[(static_cast<std::size_t>(sy) * w + sx) * 4 + static_cast<std::size_t>(c)];
                    };
                    dst[(static_cast<std::size_t>(y) * nw + x) * 4 + static_cast<std::size_t>(c)] =
                        static_cast<std::uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
            }
        }
        levels.push_back(std::move(dst));
        w = nw;
        h = nh;
    }
    return levels;
}

TextureName BuildTexture(int width, int height, unsigned format, const std::uint8_t* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const auto levels = BuildMipChain(width, height, pixels);
    int w = width, h = height;
    for (std::size_t level = 0; level < levels.size(); ++level) {
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA, w, h, 0, format, GL_UNSIGNED_BYTE,
                     levels[level].data());
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return name;
}

TextureName TGAToTexture(const TTGAImage& image) {
    return BuildTexture(image.Header().Width, image.Header().Height, GL_BGRA, image.PixelData().data());
}

void ChooseFirstPair(TunnelState& tunnel, const TextureList& textures, RandomSource& random) {
    const int count = textures.Texture_Count;
    if (count < 1) return;
    const int k = random.U(count - 1) + 1;
    tunnel.Texture_Pos = k;
    tunnel.Texture_A = textures.Id(k);
    tunnel.Texture_B = k < count ? textures.Id(k + 1) : textures.Id(1);
}

}  // namespace drellion
