// SPDX-License-Identifier: MIT
#include "wayland/ShmBuffer.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace fish::wayland {

// Makes a picture buffer shared with the compositor and takes it apart again. Make sizes an
// anonymous memory file, maps it here, wraps the same file in a Wayland buffer and listens for its
// release, which OnRelease reports to the pool as a free slot. The pool is held by reference, so
// it has to outlive the buffer.
Result<std::unique_ptr<ShmBuffer>> ShmBuffer::Make(wl_shm* shm, std::int32_t width,
                                                   std::int32_t height, BufferPool& pool,
                                                   std::size_t slot)
{
    static const wl_buffer_listener listener = {.release = &ShmBuffer::OnRelease};
    std::unique_ptr<ShmBuffer> self(new ShmBuffer(pool, slot));
    self->width_ = width;
    self->height_ = height;
    self->bytes_ = std::size_t(width) * std::size_t(height) * 4;

    const int fd = memfd_create("fishsaver-frame", MFD_CLOEXEC);
    if (fd < 0)
        return Fail(std::string("cannot make shared memory for a frame: ") + std::strerror(errno));
    if (ftruncate(fd, off_t(self->bytes_)) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        close(fd);
        return Fail(std::string("cannot make shared memory for a frame: ") + std::strerror(error));
    }
    void* memory = mmap(nullptr, self->bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        const int error = errno;
        close(fd);
        return Fail(std::string("cannot map shared memory for a frame: ") + std::strerror(error));
    }
    self->pixels_ = static_cast<Pixel*>(memory);
    wl_shm_pool* shmPool = wl_shm_create_pool(shm, fd, std::int32_t(self->bytes_));
    self->buffer_ =
        wl_shm_pool_create_buffer(shmPool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(shmPool); // the buffer keeps the memory
    // The mapping and libwayland's own duplicate of the descriptor keep the memory alive.
    close(fd);
    // The listener gets the object's heap address, which stays the same when the unique_ptr is
    // moved out.
    wl_buffer_add_listener(self->buffer_, &listener, self.get());
    return self;
}

ShmBuffer::~ShmBuffer()
{
    // Both checks matter when Make fails early and drops a half-built object.
    if (buffer_)
        wl_buffer_destroy(buffer_);
    if (pixels_)
        munmap(pixels_, bytes_);
}

void ShmBuffer::OnRelease(void* data, wl_buffer*)
{
    auto* self = static_cast<ShmBuffer*>(data);
    self->pool_.Released(self->slot_);
}

}
