// What every audio backend decides alike.
#include "engine/platform/Audio.h"

#include <cstdint>
#include <filesystem>

namespace eng {

namespace {
// The effects are at most a few seconds (under 64 KiB as MP3) and the music tracks half a minute or more
// (over 450 KiB). Android's effect player holds only short sounds decoded, so the line is drawn well below
// the shortest track.
constexpr std::uintmax_t kStreamAbove = 256 * 1024;
}  // namespace

bool Audio::isStreamed(const std::string& fullPath) {
    if (fullPath.empty()) return false;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(fullPath, error);
    return !error && bytes > kStreamAbove;
}

}  // namespace eng
