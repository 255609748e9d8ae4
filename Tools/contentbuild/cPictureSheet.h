#pragma once
// A sheet of pictures from a short description: SVG pictures drawn into the cells of one picture,
// left to right and then downwards, each at the top left of its cell.
//
// One statement per line; a word starting with "#" begins a comment.
//   cell WIDTH HEIGHT     size of every cell in pixels (required, before the pictures)
//   columns N             cells per row (default: all in one row)
//   picture FILE.svg      the next cell's picture, relative to the description; it must fit its cell

#include "cSvgPicture.h"

#include <filesystem>
#include <string>
#include <vector>

class cPictureSheet
{
public:
    /// The pictures a description names, in order, without reading it further.
    static std::vector<std::string> pictures(const std::string& text);

    /// Reads a description; false with `error` naming the line when it is wrong.
    bool parse(const std::string& text, std::string* error);
    /// Draws the sheet, reading the pictures from `folder`.
    bool render(const std::filesystem::path& folder, sPicture* sheet, std::string* error) const;

private:
    int mCellWidth = 0;
    int mCellHeight = 0;
    int mColumns = 0; ///< 0: one row.
    std::vector<std::string> mPictures;
};
