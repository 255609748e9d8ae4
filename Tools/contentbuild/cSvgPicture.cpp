/*
 * Turns SVG text into straight RGBA pixels, and such pixels into the bytes of a PNG or TGA file.
 * renderSvg has librsvg draw on a cairo surface, undoes cairo's premultiplication and ends with
 * bleedColour; pngFile and tgaFile only encode, and rely on rgba holding width * height * 4 bytes.
 * Nothing is kept between calls: results live in the caller's sPicture or in the returned vector.
 */
#include "cSvgPicture.h"

#include <librsvg/rsvg.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace
{

// Keeps w * h inside an int in bleedColour (4096 * 4096 = 16777216) and each side inside the two
// bytes a TGA header gives it. The error text in renderSvg repeats the number.
constexpr int kMaxSide = 4096;
constexpr uint8_t kTgaTrueColour = 2;
constexpr uint8_t kTgaBits = 32;
constexpr uint8_t kTgaAlphaBits = 8;

/// Gives every fully transparent pixel the colour of the nearest visible one (alpha stays 0), so that
/// filtering at the edge of a shape blends towards its own colour and not towards black.
void bleedColour(sPicture& picture)
{
    // A breadth-first flood from all visible pixels at once, so colour reaches a clear pixel by
    // the fewest steps across, up or down. A picture with no visible pixel leaves the queue empty
    // and stays as it was.
    const int w = picture.width;
    const int h = picture.height;
    std::vector<int> queue;
    std::vector<uint8_t> filled(std::size_t(w) * h, 0);
    for (int i = 0; i < w * h; ++i)
        if (picture.rgba[std::size_t(i) * 4 + 3] != 0)
            filled[i] = 1, queue.push_back(i);
    // The queue grows while it is walked, so it is read by index; push_back may move its storage
    // and would invalidate iterators.
    for (std::size_t next = 0; next < queue.size(); ++next)
    {
        const int at = queue[next];
        const int x = at % w;
        const int y = at / w;
        const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [nx, ny] : around)
        {
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || filled[ny * w + nx])
                continue;
            const int to = ny * w + nx;
            std::memcpy(&picture.rgba[std::size_t(to) * 4], &picture.rgba[std::size_t(at) * 4], 3);
            // Marked when queued, not when visited, so that no pixel enters the queue twice and
            // the first colour to arrive stays.
            filled[to] = 1;
            queue.push_back(to);
        }
    }
}

/// The picture library's message without the line break it may end with, so that a fault stays on
/// the one line that names its file.
std::string libraryMessage(const GError* failure, const char* otherwise)
{
    std::string message = failure ? failure->message : otherwise;
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())))
        message.pop_back();
    return message;
}

void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool renderSvg(const std::string& text, sPicture* picture, std::string* error)
{
    GError* failure = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), gsize(text.size()), &failure);
    if (!handle)
    {
        *error = libraryMessage(failure, "not an SVG picture");
        if (failure)
            g_error_free(failure);
        return false;
    }
    double width = 0.0;
    double height = 0.0;
    // Whole sizes let the viewport match the surface pixel for pixel, with no partly covered last
    // row or column.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width < 1.0 || height < 1.0 ||
        width > kMaxSide || height > kMaxSide || width != std::floor(width) || height != std::floor(height))
    {
        g_object_unref(handle);
        *error = "the picture names no size: width and height must be whole pixels from 1 to 4096";
        return false;
    }
    picture->width = int(width);
    picture->height = int(height);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture->width, picture->height);
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, width, height};
    const bool drawn = rsvg_handle_render_document(handle, cairo, &viewport, &failure);
    cairo_destroy(cairo);
    g_object_unref(handle);
    if (!drawn)
    {
        *error = libraryMessage(failure, "the picture cannot be drawn");
        if (failure)
            g_error_free(failure);
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo may hold back drawing; the flush must come before the pixels are read directly.
    cairo_surface_flush(surface);
    // Cairo keeps premultiplied native-endian words; files want straight red, green, blue, alpha.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are stepped by the stride, which cairo chooses and which may exceed width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    picture->rgba.assign(std::size_t(picture->width) * picture->height * 4, 0);
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x)
        {
            uint32_t word = 0;
            std::memcpy(&word, data + y * stride + x * 4, 4);
            const uint32_t a = word >> 24;
            uint8_t* out = &picture->rgba[(std::size_t(y) * picture->width + x) * 4];
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t premultiplied = (word >> (16 - 8 * c)) & 0xFF;
                // Divides by alpha, rounded to nearest: premultiplied 64 at alpha 128 gives (64 *
                // 255 + 64) / 128 = 128. Alpha 0 has no colour to recover and is left black for
                // bleedColour to fill.
                out[c] = a ? uint8_t(std::min<uint32_t>(255, (premultiplied * 255 + a / 2) / a)) : 0;
            }
            out[3] = uint8_t(a);
        }
    cairo_surface_destroy(surface);
    bleedColour(*picture);
    return true;
}

std::vector<uint8_t> pngFile(const sPicture& picture)
{
    std::vector<uint8_t> out;
    // The encoder hands its output to appendBytes, which adds to the end and so works for one call
    // or several.
    stbi_write_png_to_func(appendBytes, &out, picture.width, picture.height, 4, picture.rgba.data(),
                           picture.width * 4);
    return out;
}

std::vector<uint8_t> tgaFile(const sPicture& picture)
{
    std::vector<uint8_t> out(18, 0);
    out[2] = kTgaTrueColour;
    // Sizes are stored low byte first: 4096 becomes 0, 16.
    out[12] = uint8_t(picture.width);
    out[13] = uint8_t(picture.width >> 8);
    out[14] = uint8_t(picture.height);
    out[15] = uint8_t(picture.height >> 8);
    out[16] = kTgaBits;
    // The low bits of this byte count the alpha bits; the origin bit stays clear, which means the
    // first row stored is the bottom one, hence the loop from the last row up.
    out[17] = kTgaAlphaBits;
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x)
        {
            const uint8_t* p = &picture.rgba[(std::size_t(y) * picture.width + x) * 4];
            // TGA stores blue, green, red, alpha.
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    return out;
}
