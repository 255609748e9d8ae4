/*
 * Lays SVG pictures out in a grid and copies them into one RGBA picture. Parsing collects the cell
 * size and file names, then settles the number of columns; rendering divides by that number, so it
 * needs a successful parse first. The list of pictures can also be had on its own, without
 * checking the rest of the description.
 */
#include "cPictureSheet.h"

#include "cDescriptionLines.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
constexpr int kMaxSide = 4096;

bool readSide(const std::string& word, int* side)
{
    double value = 0.0;
    // The range is tested before the conversion to int, which would be undefined for a value too
    // large for it.
    if (!readNumber(word, &value) || value < 1.0 || value > kMaxSide || value != int(value))
        return false;
    *side = int(value);
    return true;
}
} // namespace

std::vector<std::string> cPictureSheet::pictures(const std::string& text)
{
    std::vector<std::string> names;
    // Malformed picture lines are passed over silently here; parse is what reports them.
    for (const sDescriptionLine& line : splitDescription(text))
        if (line.words.size() == 2 && line.words[0] == "picture")
            names.push_back(line.words[1]);
    return names;
}

bool cPictureSheet::parse(const std::string& text, std::string* error)
{
    for (const sDescriptionLine& line : splitDescription(text))
    {
        const std::vector<std::string>& w = line.words;
        std::string reason;
        // There is one cell size for the sheet, so a later cell statement also changes the cells
        // of pictures already listed.
        if (w[0] == "cell" && w.size() == 3 && readSide(w[1], &mCellWidth) && readSide(w[2], &mCellHeight))
            ;
        else if (w[0] == "cell")
            reason = "cell wants a width and a height in whole pixels from 1 to 4096";
        else if (w[0] == "columns" && w.size() == 2 && readSide(w[1], &mColumns))
            ;
        else if (w[0] == "columns")
            reason = "columns wants a whole number above 0";
        else if (w[0] == "picture" && w.size() == 2 && mCellWidth > 0)
            mPictures.push_back(w[1]);
        else if (w[0] == "picture")
            reason = "picture wants one file, after the cell size";
        else
            reason = "unknown statement \"" + w[0] + "\"";
        if (!reason.empty())
            return *error = "line " + std::to_string(line.number) + ": " + reason, false;
    }
    if (mPictures.empty())
        return *error = "the sheet has no pictures", false;
    // Never more columns than pictures, so a short sheet has no empty columns on its right.
    const int columns = mColumns ? std::min<int>(mColumns, int(mPictures.size())) : int(mPictures.size());
    // Rounds up: 5 pictures in 3 columns need (5 + 2) / 3 = 2 rows.
    const int rows = (int(mPictures.size()) + columns - 1) / columns;
    if (long(columns) * mCellWidth > kMaxSide || long(rows) * mCellHeight > kMaxSide)
        return *error = "the sheet is larger than 4096 pixels", false;
    mColumns = columns;
    return true;
}

bool cPictureSheet::render(const std::filesystem::path& folder, sPicture* sheet, std::string* error) const
{
    const int rows = (int(mPictures.size()) + mColumns - 1) / mColumns;
    sheet->width = mColumns * mCellWidth;
    sheet->height = rows * mCellHeight;
    // Zero is transparent, which is what unused cells and the space around smaller pictures keep.
    sheet->rgba.assign(std::size_t(sheet->width) * sheet->height * 4, 0);
    for (std::size_t i = 0; i < mPictures.size(); ++i)
    {
        std::ifstream in(folder / mPictures[i], std::ios::binary);
        if (!in)
            return *error = "cannot read picture " + mPictures[i], false;
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        sPicture picture;
        // On failure the renderer's reason is kept and the file's name put before it.
        if (!renderSvg(text, &picture, error))
            return *error = mPictures[i] + ": " + *error, false;
        if (picture.width > mCellWidth || picture.height > mCellHeight)
            return *error = mPictures[i] + " is larger than a cell", false;
        // With 3 columns and cells of 64 by 32, picture 4 lands in column 1, row 1, at (64, 32).
        const int x0 = int(i) % mColumns * mCellWidth;
        const int y0 = int(i) / mColumns * mCellHeight;
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(&sheet->rgba[(std::size_t(y0 + y) * sheet->width + x0) * 4],
                        &picture.rgba[std::size_t(y) * picture.width * 4], std::size_t(picture.width) * 4);
    }
    return true;
}
