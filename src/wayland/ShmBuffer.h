// SPDX-License-Identifier: MIT
#pragma once

// One shared-memory buffer: a picture in memory that this process and the compositor both map,
// XRGB 8888 (the scene's own 0xFFRRGGBB pixels, byte for byte), rows without padding. When the
// compositor releases it, its BufferPool slot is marked free.

#include "core/picture/Bitmap.h"
#include "core/report/Result.h"
#include "wayland/BufferPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct wl_buffer;
struct wl_shm;

namespace fish::wayland {

class ShmBuffer {
public:
    static Result<std::unique_ptr<ShmBuffer>>
    Make(wl_shm* shm, std::int32_t width, std::int32_t height, BufferPool& pool, std::size_t slot);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* Buffer() const { return buffer_; }
    // Its pixels, width x height, rows without a gap: written only while the compositor does
    // not hold the buffer.
    Pixel* Pixels() const { return pixels_; }

private:
    ShmBuffer(BufferPool& pool, std::size_t slot)
        : pool_(pool)
        , slot_(slot)
    {}
    static void OnRelease(void* data, wl_buffer* buffer);

    BufferPool& pool_;
    std::size_t slot_;
    wl_buffer* buffer_ = nullptr;
    Pixel* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

}
