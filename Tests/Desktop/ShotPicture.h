#pragma once
// A screenshot the launcher's script wrote, read back for the checks that tell one stage of the game
// from another: whether it shows a whole picture, how bright a part of it is, and how much of it
// differs from another shot.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace launchertest
{

/// A picture of the game has far more colours than a cleared or half-drawn frame.
constexpr size_t kMinDistinctColours = 500;

/// A box of pixels, x0 and y0 inside it, x1 and y1 past it.
struct Box
{
    int x0, y0, x1, y1;
};

class ShotPicture
{
public:
    /// Reads the shot; it counts as loaded only when it has the window's size.
    ShotPicture(const std::filesystem::path& path, int width, int height);

    bool loaded() const { return !mPixels.empty(); }
    Box whole() const { return {0, 0, mWidth, mHeight}; }

    size_t distinctColours() const;
    /// Loaded, with the colours of a whole picture.
    bool showsWholePicture() const { return loaded() && distinctColours() >= kMinDistinctColours; }

    /// Mean of the three channels over the box, 0 to 255.
    double brightness() const { return brightness(whole()); }
    double brightness(const Box& box) const;

    /// The share of the box's pixels in which a channel differs from the other shot's by more than
    /// the tolerance; 1 when either shot is missing or their sizes differ.
    double differenceFrom(const ShotPicture& other, int tolerance) const
    {
        return differenceFrom(other, whole(), tolerance);
    }
    double differenceFrom(const ShotPicture& other, const Box& box, int tolerance) const;

private:
    uint8_t at(int x, int y, int c) const
    {
        return mPixels[(size_t(y) * size_t(mWidth) + size_t(x)) * 3 + c];
    }

    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels; ///< RGB rows, top first; empty when not loaded.
};

/// The stage's shot, expected to exist and to show a whole picture.
ShotPicture expectStage(const std::filesystem::path& path, int width, int height, const std::string& name);

} // namespace launchertest
