// SPDX-License-Identifier: MIT
#include "win32/drawing/GdiPicture.h"

#include "core/assets/EmbeddedFiles.h"
#include "core/io/BoundedRead.h"
#include "core/picture/PngImage.h"
#include "win32/app/Encoding.h"

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fish::win32 {

// Moves pictures between the program's own 32-bit pixels and GDI, and loads them from embedded or
// user files. Embedded pictures go through the PNG decoder and are laid over white. A user's file
// is read whole into memory under a size and a time limit, then its first two bytes choose between
// the bitmap path and the PNG decoder. The bitmap path rebuilds the header in one common form,
// lets GDI draw into a DIB section and copies the pixels out. The loaders report failure by an
// empty Bitmap or nullopt, without a message.
BITMAPINFO DibInfo(std::int32_t width, std::int32_t height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

Bitmap EmbeddedPicture(std::string_view file)
{
    const auto bytes = FindEmbeddedFile(file);
    const std::optional<RgbaImage> image = DecodePng({bytes.data(), bytes.size()});
    return image ? OverWhite(*image) : Bitmap();
}

Bitmap KeyedOnto(const Bitmap& picture, Pixel ground, std::int32_t width, std::int32_t height)
{
    Bitmap result(width, height);
    // An empty picture has no bottom-left pixel to take the key from, so the result is plain
    // ground.
    if (picture.Empty()) {
        result.Fill(ground);
        return result;
    }
    const Pixel key = picture.At(0, picture.Height() - 1);
    for (std::int32_t y = 0; y < height; ++y) {
        // The product is taken in 64 bits so that it cannot overflow. The division rounds down,
        // which keeps the index below the source height: 80 source rows shown in 40 make row 39
        // read source row 78.
        const Pixel* from =
            picture.Row(static_cast<std::int32_t>(std::int64_t(y) * picture.Height() / height));
        Pixel* to = result.Row(y);
        for (std::int32_t x = 0; x < width; ++x) {
            const Pixel p = from[std::int64_t(x) * picture.Width() / width];
            // The match is exact and applies everywhere, so a pixel of the key colour inside the
            // motif turns to ground as well.
            to[x] = p == key ? ground : p;
        }
    }
    return result;
}

HBITMAP CreateGdiBitmap(const Bitmap& picture)
{
    BITMAPINFO info = DibInfo(picture.Width(), picture.Height());
    void* bits = nullptr;
    // The section owns the pixel memory that bits points to; it goes when the bitmap is deleted.
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // One block copy is enough because 32-bit rows need no padding on either side. When creation
    // failed nothing is copied and the caller gets null.
    if (bitmap && bits)
        std::memcpy(bits, picture.Pixels(), std::size_t(picture.Width()) * picture.Height() * 4);
    return bitmap;
}

namespace {

// The user's picture is read only when it is a regular file of at most this size that answers
// within this time, as the Linux program does; then decoded from memory.
constexpr std::size_t kPictureLimit = 64u * 1024 * 1024;
constexpr std::chrono::milliseconds kPictureTimeout{1000};

// The largest picture taken: far beyond any screen, small enough to allocate.
constexpr std::int64_t kMaxPicturePixels = 16384LL * 16384;

// Copies the value out instead of casting a pointer, because fields in a file need not be aligned:
// bfOffBits lies at byte 10. Nothing is checked here, so the caller must know that the whole value
// lies within the bytes.
template <typename T> T ReadAt(const std::string& bytes, std::size_t at)
{
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// A Windows bitmap file, checked against its own length before GDI sees any of it (GDI trusts a
// file's header, and a cut-off file would make it read beyond the bytes), then drawn by GDI into
// 32-bit pixels: every depth, palette and compression GDI knows.
std::optional<Bitmap> DecodeBmp(const std::string& bytes)
{
    constexpr std::size_t kFileHeader = sizeof(BITMAPFILEHEADER);
    // Besides the 14-byte file header, the four bytes that give the size of the next header must
    // be present, as both are read below.
    if (bytes.size() < kFileHeader + sizeof(DWORD) || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::size_t offBits = ReadAt<DWORD>(bytes, offsetof(BITMAPFILEHEADER, bfOffBits));
    const std::size_t headerSize = ReadAt<DWORD>(bytes, kFileHeader);

    // One BITMAPINFO with room for the largest colour table.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256 + 3];
    } info{};
    // The colour table follows both headers: with the common 40-byte header it starts at byte 14 +
    // 40 = 54.
    std::size_t tableAt = kFileHeader + headerSize;
    std::size_t entries = 0;
    std::size_t entrySize = sizeof(RGBQUAD);
    // The old 12-byte header has 16-bit sizes and three-byte palette entries. It is translated
    // into the 40-byte form so that the checks and the drawing below deal with one layout.
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        if (bytes.size() < tableAt)
            return std::nullopt;
        const auto core = ReadAt<BITMAPCOREHEADER>(bytes, kFileHeader);
        info.header.biWidth = core.bcWidth;
        info.header.biHeight = core.bcHeight;
        info.header.biPlanes = core.bcPlanes;
        info.header.biBitCount = core.bcBitCount;
        info.header.biCompression = BI_RGB;
        entries = core.bcBitCount <= 8 ? std::size_t(1) << core.bcBitCount : 0;
        entrySize = sizeof(RGBTRIPLE);
    } else if (headerSize >= sizeof(BITMAPINFOHEADER) && headerSize <= 1024) {
        if (bytes.size() < tableAt)
            return std::nullopt;
        info.header = ReadAt<BITMAPINFOHEADER>(bytes, kFileHeader);
        const WORD depth = info.header.biBitCount;
        // A count of zero means the full palette of the depth: 256 entries at 8 bits, 16 at 4
        // bits, none above 8 bits.
        entries = info.header.biClrUsed ? info.header.biClrUsed
                  : depth <= 8          ? std::size_t(1) << depth
                                        : 0;
        if (info.header.biCompression == BI_BITFIELDS && headerSize == sizeof(BITMAPINFOHEADER))
            entries += 3; // the three colour masks follow the header
    } else {
        return std::nullopt;
    }
    // Only the first 40 bytes of a longer header were taken, so the size is set to match. GDI then
    // looks for the table right behind them, where colours lies.
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    const LONG width = info.header.biWidth;
    const LONG height = info.header.biHeight;
    const WORD depth = info.header.biBitCount;
    const DWORD compression = info.header.biCompression;
    const bool knownDepth =
        depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    const bool knownCompression = compression == BI_RGB || compression == BI_BITFIELDS ||
                                  (compression == BI_RLE8 && depth == 8) ||
                                  (compression == BI_RLE4 && depth == 4);
    // A negative height is allowed and means rows stored top to bottom. Its absolute value is
    // taken in 64 bits because the smallest LONG has no positive counterpart. The limit on entries
    // keeps the copy loop below within colours, whatever count the file claims.
    if (width <= 0 || height == 0 || info.header.biPlanes != 1 || !knownDepth ||
        !knownCompression || entries > 256 + 3 ||
        std::int64_t(width) * std::abs(std::int64_t(height)) > kMaxPicturePixels)
        return std::nullopt;
    // An offset equal to the file's length passes here, but leaves no bytes for pixels and is
    // turned down by the size checks below.
    if (tableAt + entries * entrySize > bytes.size() || offBits > bytes.size())
        return std::nullopt;
    for (std::size_t i = 0; i < entries; ++i) {
        const char* entry = bytes.data() + tableAt + i * entrySize;
        // Entries are copied one by one because three-byte entries of the old format land in
        // four-byte slots.
        std::memcpy(&info.colours[i], entry, entrySize);
        if (entrySize == sizeof(RGBTRIPLE))
            info.colours[i].rgbReserved = 0;
    }
    if (headerSize == sizeof(BITMAPCOREHEADER))
        info.header.biClrUsed = static_cast<DWORD>(entries);
    else if (compression == BI_BITFIELDS && headerSize > sizeof(BITMAPINFOHEADER)) {
        // Newer headers carry the masks inside; GDI wants them after the header.
        std::memcpy(&info.colours[0], bytes.data() + kFileHeader + sizeof(BITMAPINFOHEADER),
                    3 * sizeof(DWORD));
    }

    const std::size_t available = bytes.size() - offBits;
    const std::size_t rows = static_cast<std::size_t>(std::abs(std::int64_t(height)));
    // The length of run-length data cannot be derived from the width and height, so the header
    // must state it and it must fit in what is left of the file.
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        if (info.header.biSizeImage == 0 || info.header.biSizeImage > available)
            return std::nullopt;
    } else {
        // Stored rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, which gives (120
        // + 31) / 32 = 4 words, or 16 bytes.
        const std::size_t stride = ((std::size_t(width) * depth + 31) / 32) * 4;
        if (stride * rows > available)
            return std::nullopt;
    }

    Bitmap picture(width, static_cast<std::int32_t>(rows));
    BITMAPINFO target = DibInfo(picture.Width(), picture.Height());
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateDIBSection(memory, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!canvas || !bits) {
        DeleteDC(memory);
        return std::nullopt;
    }
    HGDIOBJ old = SelectObject(memory, canvas);
    // The struct passed has the layout of a BITMAPINFO: the header with the colour table or masks
    // directly behind it. The result is the number of rows set, so zero leaves the result at
    // nullopt.
    const int drawn =
        SetDIBitsToDevice(memory, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(rows), 0, 0,
                          0, static_cast<UINT>(rows), bytes.data() + offBits,
                          reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    // GDI may hold calls back in a batch; they must be carried out before the pixels are read
    // directly through bits.
    GdiFlush();
    std::optional<Bitmap> result;
    if (drawn > 0) {
        const auto* from = static_cast<const Pixel*>(bits);
        for (std::int32_t y = 0; y < picture.Height(); ++y) {
            Pixel* row = picture.Row(y);
            // The top byte of a BI_RGB pixel carries no meaning for GDI, while a Bitmap expects
            // 0xFF there: 0x00FF8040 becomes 0xFFFF8040.
            for (std::int32_t x = 0; x < picture.Width(); ++x)
                row[x] = from[std::size_t(y) * picture.Width() + x] | 0xFF000000u;
        }
        result = std::move(picture);
    }
    // The canvas has to leave the context first, since a bitmap that is still selected cannot be
    // deleted.
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    return result;
}

}

std::optional<Bitmap> LoadCustomPicture(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    // Read first within the limits: a pipe, a device or a stalled share never reaches a loader.
    const FileBytes read = ReadBoundedFile(Utf8FromAnsi(path), kPictureLimit, kPictureTimeout);
    // Both levels are tested before the bytes are used: the result itself and the content it
    // holds.
    if (!read || !*read)
        return std::nullopt;
    const std::string& bytes = **read;
    // The content decides, not the file's extension. A file that starts with BM and fails there is
    // not tried as a PNG.
    if (bytes.starts_with("BM"))
        return DecodeBmp(bytes);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (const std::optional<RgbaImage> png = DecodePng({data, bytes.size()}))
        return OverWhite(*png);
    return std::nullopt;
}

}
