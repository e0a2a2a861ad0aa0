// SPDX-License-Identifier: MIT
#include "core/assets/AssetCatalog.h"

#include "core/assets/EmbeddedFiles.h"
#include "core/parallel/ParallelFor.h"
#include "core/picture/PngImage.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace fish {

namespace {

// Decodes the program's pictures from a FileSource into an AssetCatalog, at design size or at
// twice that size. The loaders queue one job per picture in a Decoding, whose Run decodes them in
// parallel and gathers their problems. A picture that fails to load does not stop the rest: its
// problem is listed, and its place is filled with a blank or, for the double-size art, left empty.
// Backgrounds can also be decoded singly, and DecodeBackgroundAhead and DecodeBackground share one
// mutex-guarded slot to hand over a picture prepared early.
std::string Size(std::int32_t w, std::int32_t h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

// The file and size of a picture at twice the design size.
StripShape Doubled(const StripShape& shape, std::string& file)
{
    // The name is built in the caller's string because the returned shape refers to its
    // characters: that string must outlive the shape and stay unchanged. A strip of 4 frames, each
    // 100x50, becomes 4 frames of 200x100.
    file = std::string("2x/") + shape.File;
    return {file.c_str(), 2 * shape.Width, 2 * shape.Height, shape.Count};
}

PictureShape Doubled(const PictureShape& shape, std::string& file)
{
    file = std::string("2x/") + shape.File;
    return {file.c_str(), 2 * shape.Width, 2 * shape.Height, shape.Transparent};
}

ImageStrip LoadStrip(const FileSource& source, const StripShape& shape,
                     std::vector<std::string>& problems)
{
    const std::optional<RgbaImage> image = DecodePng(source(shape.File));
    // The frames lie side by side in one file, so 4 frames of width 100 need an image exactly 400
    // wide.
    const std::int32_t width = shape.Width * shape.Count;
    if (!image) {
        problems.push_back(std::string(shape.File) + ": missing or not a PNG file");
    } else if (image->Width != width || image->Height != shape.Height) {
        problems.push_back(std::string(shape.File) + ": is " + Size(image->Width, image->Height) +
                           ", should be " + Size(width, shape.Height) + " (" +
                           std::to_string(shape.Count) + " frames)");
    } else {
        return ImageStrip::FromRgba(image->Rgba, image->Width, image->Height, shape.Width);
    }
    // Reached after either problem: the strip still has the declared frame size and count, so code
    // that indexes its frames keeps working.
    return ImageStrip(shape.Width, shape.Height, shape.Count);
}

Picture LoadPicture(const FileSource& source, const PictureShape& shape,
                    std::vector<std::string>& problems)
{
    Picture picture;
    picture.Transparent = shape.Transparent;
    const std::optional<RgbaImage> image = DecodePng(source(shape.File));
    if (!image) {
        problems.push_back(std::string(shape.File) + ": missing or not a PNG file");
    } else if (image->Width != shape.Width || image->Height != shape.Height) {
        problems.push_back(std::string(shape.File) + ": is " + Size(image->Width, image->Height) +
                           ", should be " + Size(shape.Width, shape.Height));
    } else {
        picture.Graphic = OverWhite(*image);
        return picture;
    }
    // The blank takes the declared size, not the size of the file that was refused.
    picture.Graphic.SetSize(shape.Width, shape.Height);
    return picture;
}

// A catalogue's files decoded side by side on every core (decoding was most of a start); the
// problems are listed in the order the jobs were added, whichever ended first.
class Decoding {
public:
    using Job = std::function<void(std::vector<std::string>& problems)>;
    void Add(Job job) { jobs_.push_back(std::move(job)); }
    void Run(std::vector<std::string>& problems)
    {
        // Each job writes only to its own list, so the threads need no lock here. It also lets a
        // job see from its list whether it failed itself, which LoadDoubleSizeArt relies on.
        std::vector<std::vector<std::string>> found(jobs_.size());
        ParallelFor(jobs_.size(), [&](std::size_t i) { jobs_[i](found[i]); });
        for (const std::vector<std::string>& f : found)
            problems.insert(problems.end(), f.begin(), f.end());
    }

private:
    std::vector<Job> jobs_;
};

}

namespace {
constexpr ImageStrip AssetCatalog::*kFishMembers[] = {
    &AssetCatalog::FImgList1,  &AssetCatalog::FImgList2, &AssetCatalog::FImgList3,
    &AssetCatalog::FImgList4,  &AssetCatalog::FimgList5, &AssetCatalog::FImgList6,
    &AssetCatalog::FImgList7,  &AssetCatalog::FImgList8, &AssetCatalog::FImgList9,
    &AssetCatalog::FImgList10, &AssetCatalog::FImgList11};
}

const ImageStrip& AssetCatalog::FishStrip(std::int32_t number) const
{
    // Fish numbers start at 1, so the valid range is 1 to 11; nothing checks it here.
    return this->*kFishMembers[number - 1];
}

ImageStrip& AssetCatalog::FishStrip(std::int32_t number)
{
    return this->*kFishMembers[number - 1];
}

const Picture& AssetCatalog::Background(std::int32_t index) const
{
    // Any index other than 2 or 3 gives the first background.
    return index == 2 ? BgImage2 : index == 3 ? BgImage3 : BgImage1;
}

std::span<const std::uint8_t> AssetCatalog::Wave(std::string_view name) const
{
    return name == "BUBBLES" ? BubblesWave : std::span<const std::uint8_t>{};
}

AssetCatalog LoadAssetCatalog(const FileSource& source, CatalogParts parts)
{
    // The queued jobs keep references to this catalogue's members and to source, so both must stay
    // in place until Run has returned.
    AssetCatalog c;
    Decoding decoding;
    auto strip = [&](ImageStrip& into, const StripShape& shape) {
        // source is called from inside the jobs, possibly on several threads at once, so it must
        // allow concurrent calls.
        decoding.Add([&into, &source, shape](std::vector<std::string>& problems) {
            into = LoadStrip(source, shape, problems);
        });
    };
    auto picture = [&](Picture& into, const PictureShape& shape) {
        decoding.Add([&into, &source, shape](std::vector<std::string>& problems) {
            into = LoadPicture(source, shape, problems);
        });
    };
    for (std::int32_t n = 1; n <= 11; ++n)
        strip(c.FishStrip(n), kFishStrips[std::size_t(n - 1)]);
    strip(c.SubImgList, kSubmarineStrip);
    strip(c.DiverImgList, kDiverStrip);
    picture(c.BubbleImage, kBubblePicture);
    // With any other choice of parts the backgrounds, thumbnails, screenshot and icon picture stay
    // undecoded; the wave and the icon's PNG bytes are fetched either way.
    if (parts == CatalogParts::All) {
        picture(c.BgImage1, kBackgroundPictures[0]);
        picture(c.BgImage2, kBackgroundPictures[1]);
        picture(c.BgImage3, kBackgroundPictures[2]);
        strip(c.PrevImgList, kThumbnailStrip);
        picture(c.Screenshot, kScreenshotPicture);
        picture(c.MainIcon, kIconPicture);
    }
    decoding.Run(c.Problems);
    c.BubblesWave = source(kBubblesWaveFile);
    if (c.BubblesWave.empty())
        c.Problems.push_back(std::string(kBubblesWaveFile) + ": missing");
    c.IconPng = source(kIconPicture.File);
    return c;
}

const AssetCatalog& EmbeddedAssets()
{
    // Decoded on the first call and kept until the program ends; the language makes callers on
    // other threads wait for that first decoding.
    static const AssetCatalog catalog =
        LoadAssetCatalog([](std::string_view name) { return FindEmbeddedFile(name); });
    return catalog;
}

const AssetCatalog& EmbeddedSprites()
{
    // A catalogue separate from the one in EmbeddedAssets: a process that calls both decodes the
    // sprites twice.
    static const AssetCatalog catalog = LoadAssetCatalog(
        [](std::string_view name) { return FindEmbeddedFile(name); }, CatalogParts::Sprites);
    return catalog;
}

namespace {

Picture DecodeBackgroundNow(std::int32_t index)
{
    std::vector<std::string> problems;
    return LoadPicture([](std::string_view name) { return FindEmbeddedFile(name); },
                       kBackgroundPictures[std::size_t(index - 1)], problems);
}

// The background decoded ahead: which (0: none), whether its decoding is done, the picture.
struct DecodedAhead {
    std::mutex mutex;
    std::condition_variable done;
    std::int32_t index = 0;
    bool ready = false;
    Picture picture;
};

DecodedAhead& Ahead()
{
    static DecodedAhead ahead;
    return ahead;
}

}

Picture DecodeBackground(std::int32_t index)
{
    // Out-of-range numbers are pulled in rather than refused: 0 becomes 1 and 7 becomes 3.
    // DecodeBackgroundAhead clamps the same way, so both agree on the slot's index.
    index = std::clamp(index, 1, 3);
    DecodedAhead& ahead = Ahead();
    {
        std::unique_lock lock(ahead.mutex);
        // A matching index may mean that decoding is still under way; waiting for it avoids doing
        // the same work twice. The wait releases the mutex, which the decoding thread needs to
        // store its picture.
        if (ahead.index == index) {
            ahead.done.wait(lock, [&ahead] { return ahead.ready; });
            Picture taken = std::exchange(ahead.picture, Picture());
            // Frees the slot for another DecodeBackgroundAhead. The picture was moved out, so a
            // later call for this index decodes again.
            ahead.index = 0;
            return taken;
        }
    }
    return DecodeBackgroundNow(index);
}

void DecodeBackgroundAhead(std::int32_t index)
{
    index = std::clamp(index, 1, 3);
    DecodedAhead& ahead = Ahead();
    {
        const std::lock_guard lock(ahead.mutex);
        // The slot holds one background until it is taken. After a request for 2, a request for 3
        // returns at once, and DecodeBackground(3) then decodes on its own.
        if (ahead.index != 0)
            return;
        // The slot is claimed before decoding starts, so that a DecodeBackground call for this
        // index waits instead of starting its own.
        ahead.index = index;
        ahead.ready = false;
    }
    // Decoded on the calling thread and outside the lock, so a call for another background is not
    // held up meanwhile.
    Picture decoded = DecodeBackgroundNow(index);
    {
        const std::lock_guard lock(ahead.mutex);
        ahead.picture = std::move(decoded);
        ahead.ready = true;
    }
    ahead.done.notify_all();
}

AssetCatalog LoadDoubleSizeArt(const FileSource& source, std::int32_t background)
{
    AssetCatalog c;
    Decoding decoding;
    // A picture that did not load is left empty rather than white: the scene then falls back to
    // the design-size art instead of drawing a blank.
    auto strip = [&](ImageStrip& into, const StripShape& shape) {
        decoding.Add([&into, &source, shape](std::vector<std::string>& problems) {
            std::string file;
            ImageStrip loaded = LoadStrip(source, Doubled(shape, file), problems);
            // problems is this job's own list, so a failure in another picture does not empty this
            // one.
            into = problems.empty() ? std::move(loaded) : ImageStrip();
        });
    };
    auto picture = [&](Picture& into, const PictureShape& shape) {
        decoding.Add([&into, &source, shape](std::vector<std::string>& problems) {
            std::string file;
            into = LoadPicture(source, Doubled(shape, file), problems);
            if (!problems.empty())
                into.Graphic = Bitmap();
        });
    };
    for (std::int32_t n = 1; n <= 11; ++n)
        strip(c.FishStrip(n), kFishStrips[std::size_t(n - 1)]);
    strip(c.SubImgList, kSubmarineStrip);
    strip(c.DiverImgList, kDiverStrip);
    picture(c.BubbleImage, kBubblePicture);
    Picture* const backgrounds[3] = {&c.BgImage1, &c.BgImage2, &c.BgImage3};
    for (std::int32_t n = 1; n <= 3; ++n) {
        // A background that was not asked for stays empty and adds no problem.
        if (background == kAllBackgrounds || background == n)
            picture(*backgrounds[n - 1], kBackgroundPictures[std::size_t(n - 1)]);
    }
    decoding.Run(c.Problems);
    return c;
}

AssetCatalog DecodeDoubleSizeArt(std::int32_t background)
{
    return LoadDoubleSizeArt([](std::string_view name) { return FindEmbeddedFile(name); },
                             background);
}

const AssetCatalog& EmbeddedDoubleSizeArt()
{
    // Kept for the life of the program, whereas DecodeDoubleSizeArt decodes anew on each call and
    // gives the caller a catalogue of its own to free.
    static const AssetCatalog catalog =
        LoadDoubleSizeArt([](std::string_view name) { return FindEmbeddedFile(name); });
    return catalog;
}
}
