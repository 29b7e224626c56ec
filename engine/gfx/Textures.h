#pragma once
// Pictures for materials and UI sprites: made procedurally by name, or read from a PNG in the
// content folder. CPU only; the renderer uploads them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nw::gfx {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top-down
    explicit operator bool() const { return width > 0 && height > 0; }
};

// The procedural pattern of that name (see Material in nw/MeshRenderer.h), square and
// tileable, or empty pixels for an unknown name.
Pixels ProceduralTexture(std::string_view name, int size = 256);
bool IsProceduralTexture(std::string_view name);

// A PNG (or any format stb_image reads) at a path relative to the content folder. The path may
// not leave the folder; returns empty pixels with `error` set otherwise or when it does not read.
Pixels LoadContentImage(const std::filesystem::path& contentDir, std::string_view relative, std::string* error);

// Writes rows top-down as a PNG; false with `error` set when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Pixels& pixels, std::string* error);

}  // namespace nw::gfx
