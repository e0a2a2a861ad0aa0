// SPDX-License-Identifier: MIT
#include "qt/drawing/SceneImage.h"

#include "core/io/BoundedRead.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstring>

namespace fish {

// Moves pixels between Bitmap and QImage, and loads a picture file into a Bitmap. WrapBitmap lends
// the bitmap's own memory to Qt, while BitmapFromImage fills a new one. LoadCustomPicture has
// QImageReader decode the file from memory and ends in BitmapFromImage.
QImage WrapBitmap(const Bitmap& bitmap)
{
    // 0xFFRRGGBB in native-endian 32-bit words is exactly Format_RGB32.
    return QImage(reinterpret_cast<const uchar*>(bitmap.Pixels()), bitmap.Width(), bitmap.Height(),
                  bitmap.Stride(), QImage::Format_RGB32);
}

// The non-const pointer selects QImage's writable constructor, so painting changes the bitmap
// itself; with a const pointer QImage would detach into a copy on the first write.
QImage WrapBitmap(Bitmap& bitmap)
{
    return QImage(reinterpret_cast<uchar*>(bitmap.Pixels()), bitmap.Width(), bitmap.Height(),
                  bitmap.Stride(), QImage::Format_RGB32);
}

Bitmap BitmapFromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bitmap bitmap(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(rgb.constScanLine(y));
        Pixel* out = bitmap.Row(y);
        // The OR forces the top byte to 0xFF whatever the source held there: 0x00102030 becomes
        // 0xFF102030.
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = row[x] | 0xFF000000u;
    }
    return bitmap;
}

Result<Bitmap> LoadCustomPicture(const std::string& path)
{
    if (path.empty())
        return Fail("has no name");
    // The bytes come through the bounded reader: a FIFO, a device or a stalled share would
    // otherwise hold the saver with the display already switched.
    const FileBytes file = ReadBoundedFile(path, kCustomPictureLimit, kCustomPictureTimeout);
    // The result has two layers: a failed read, then an empty value for a missing file. Both are
    // tested before **file is taken.
    if (!file)
        return Fail(path + " " + file.Error());
    if (!*file)
        return Fail(path + " does not exist");
    const std::string& data = **file;
    // fromRawData copies nothing, so file must outlive the buffer and the reader.
    QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return Fail(path + " is not a picture that can be read (" +
                    reader.errorString().toStdString() + ")");
    return BitmapFromImage(image);
}

}
