// A back end without GL for the in-memory platform: it hands out texture names, keeps the
// last list it was given to draw, and counts what it was asked.
#pragma once

#include <set>

#include "render/renderer.h"

namespace drellion::test {

// Draws nothing; remembers.
class NullRenderer final : public Renderer {
public:
    std::string Name() const override { return "null"; }
    TextureName Allocate(int, int, int) override { return NewTexture(); }
    void UploadRows(TextureName, int, int, int, int, const std::uint8_t*) override {}
    TextureName CreateTexture(const TextureImage&) override { return NewTexture(); }
    void DeleteTexture(TextureName texture) override { LiveTextures.erase(texture); }
    void Draw(const DrawList& list) override {
        LastList = list;
        ++ListsDrawn;
    }
    void PrepareCrossFades() override { ++CrossFadePreparations; }
    void Finish() override {}
    std::vector<std::uint8_t> ReadPixels(const DrawRect& area) override {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(area.Width) * area.Height * 4);
    }

    std::set<TextureName> LiveTextures;  // handed out and not deleted
    DrawList LastList;
    int ListsDrawn = 0;
    int CrossFadePreparations = 0;

private:
    TextureName NewTexture() {
        LiveTextures.insert(next_);
        return next_++;
    }
    TextureName next_ = 1;
};

}  // namespace drellion::test
