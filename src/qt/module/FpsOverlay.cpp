// SPDX-License-Identifier: MIT
#include "qt/module/FpsOverlay.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace fish {

namespace {

// The processor time the process has used so far, all its threads together.
std::chrono::nanoseconds ProcessCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The widest figures the box must hold, so that it keeps its size while they change.
constexpr const char* kWidestText = "CPU: 888.8%";

}

// Takes the font only; Place sets its pixel size, the box and the block that the text is drawn
// into.
FpsOverlay::FpsOverlay(const QFont& font)
    : font_(font)
{}

void FpsOverlay::Place(std::int32_t width, std::int32_t sceneRows)
{
    // Readable in a full screen, still small in a preview pane: a 40th of the scene's height.
    font_.setPixelSize(std::clamp(sceneRows / 40, 8, 32));
    const QFontMetrics metrics(font_);
    // A scene of 1080 rows gives a 27-pixel font and a padding of 6; one of 240 rows is raised to
    // 8 pixels with a padding of 2.
    padding_ = std::max(2, font_.pixelSize() / 4);
    const int textWidth = metrics.horizontalAdvance(QString::fromLatin1(kWidestText));
    const int w = textWidth + 2 * padding_;
    const int h = 2 * metrics.height() + 2 * padding_;
    // The box sits in the scene's bottom left corner and is cut to the scene. If nothing is left,
    // block_ stays null, and Draw and CopyInto do nothing.
    box_ = Intersect(Rect{0, sceneRows - h, w, h}, Rect{0, 0, width, sceneRows});
    block_ = box_.Empty() ? QImage() : QImage(box_.W, box_.H, QImage::Format_RGB32);
    Draw();
}

bool FpsOverlay::CountFrame()
{
    // One clock reading serves both calls. The processor time is fetched only when the meter asks
    // for it; otherwise 0 is passed.
    const auto now = FrameRateMeter::Clock::now();
    return CountFrame(now,
                      meter_.NeedsCpuTime(now) ? ProcessCpuTime() : std::chrono::nanoseconds(0));
}

bool FpsOverlay::CountFrame(FrameRateMeter::Clock::time_point now, std::chrono::nanoseconds cpu)
{
    // The block is redrawn only when the meter reports true, and the caller learns of it through
    // the result.
    if (!meter_.Frame(now, cpu))
        return false;
    Draw();
    return true;
}

void FpsOverlay::Draw()
{
    if (block_.isNull())
        return;
    block_.fill(Qt::black);
    QPainter painter(&block_);
    painter.setFont(font_);
    painter.setPen(Qt::white);
    painter.drawText(QRect(padding_, padding_, box_.W - 2 * padding_, box_.H - 2 * padding_),
                     Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(meter_.Text()));
}

Rect FpsOverlay::CopyInto(std::uint32_t* pixels, int stride, const Rect& area) const
{
    return CopyInto(pixels, stride, area, 0, 0);
}

// Here pixels points at scene position (originX, originY), while area and the returned part stay
// in scene coordinates. The copy is limited only by area and box_, so area must lie within the
// memory given.
Rect FpsOverlay::CopyInto(std::uint32_t* pixels, int stride, const Rect& area, int originX,
                          int originY) const
{
    const Rect part = Intersect(area, box_);
    if (part.Empty())
        return {};
    for (int row = 0; row < part.H; ++row) {
        const auto* from =
            reinterpret_cast<const std::uint32_t*>(block_.constScanLine(part.Y - box_.Y + row)) +
            (part.X - box_.X);
        // With originY 500, scene row 560 is written to row 60 of the target; the source row
        // counts from the top of box_ instead.
        std::memcpy(pixels + std::size_t(part.Y - originY + row) * std::size_t(stride) +
                        std::size_t(part.X - originX),
                    from, std::size_t(part.W) * sizeof(std::uint32_t));
    }
    return part;
}

}
