// Entry points of the resource generator: each writes its files below the resources folder.
#pragma once

#include <filesystem>
#include <string>

namespace gen {

// Writes textures/texx_01.jpg … texx_33.jpg, the tunnel pictures.
void GenerateTunnelPictures(const std::filesystem::path& resources);

// Writes loader/saver_loader.jpg and bitmaps/logo_prev.bmp (both show the tunnel).
void GenerateLoaderAndPreview(const std::filesystem::path& resources);

// Writes tga/fontlines.tga, the bitmap font strip.
void GenerateFontStrip(const std::filesystem::path& resources);

// Writes tga/tga_rd.tga … tga_lu.tga, bitmaps/logo_adj.bmp, bitmaps/logo_about.bmp,
// about/about_logo.jpg, icon/drellion.ico and icon/hicolor/NxN/drellion.png: everything that
// carries the emblem.
void GenerateEmblemArt(const std::filesystem::path& resources);

// Writes music/track.ogg, the looping music track.
void GenerateMusic(const std::filesystem::path& resources);

// Prints the spectral centroid, the share of energy above 4 kHz and the RMS of every section of
// an Ogg Vorbis track laid out like music/track.ogg, as a Markdown table.
void PrintMusicTable(const std::filesystem::path& track);

// Writes text/settings.txt and text/text.txt with the given home-page address.
void GenerateTextFiles(const std::filesystem::path& resources, const std::string& homeUrl);

}  // namespace gen
