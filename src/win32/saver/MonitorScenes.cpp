// SPDX-License-Identifier: MIT
#include "win32/saver/MonitorScenes.h"

#include "core/report/Report.h"
#include "core/scene/FishScene.h"
#include "core/scene/SceneOutput.h"
#include "win32/app/Application.h"
#include "win32/drawing/GdiPicture.h"
#include "win32/drawing/TickerText.h"

#include <string>

namespace fish::win32 {

namespace {

// Copies an area of a picture into a device context, pixel for pixel.
void Put(HDC dc, const Bitmap& picture, std::int32_t x, std::int32_t y, const Rect& area)
{
    const Rect inside = Intersect(area, picture.Bounds());
    if (inside.Empty() || !dc)
        return;
    // The rows from inside.Y on are described as a picture of their own, inside.H high, so the
    // source row and first scan line passed below are 0. The width stays the whole picture's,
    // because inside.X still counts from its left edge.
    const BITMAPINFO info = DibInfo(picture.Width(), inside.H);
    // What clipping takes off the left or top moves the target by as much: an area at X -5, 20
    // wide, put at x = -5, is cut to X 0 and 15 wide, and lands at -5 + (0 - -5) = 0.
    SetDIBitsToDevice(dc, x + (inside.X - area.X), y + (inside.Y - area.Y),
                      static_cast<DWORD>(inside.W), static_cast<DWORD>(inside.H), inside.X, 0, 0,
                      static_cast<UINT>(inside.H), picture.Row(inside.Y), &info, DIB_RGB_COLORS);
}

}

// One monitor: its window, its scene, and the scene's host, silent.
struct MonitorScenes::Monitor final : SceneOutput {
    ScreenArea area;
    TickerText ticker;
    FishScene scene;
    Bitmap strip; // the message strip below the scene
    HWND window = nullptr;
    HDC dc = nullptr; // the window's own (CS_OWNDC)
    bool frameShown = false;

    ~Monitor() override { Close(); }

    // The order matters: the scene loses its output first so that it can't draw into a window on
    // its way out, and its bitmaps go last, after the window that paints from them. A second call
    // finds no window and does no harm.
    void Close()
    {
        scene.SetOutput(nullptr);
        // Destroying the owner destroys this window too, so the handle may already be stale.
        if (window && IsWindow(window))
            DestroyWindow(window);
        window = nullptr;
        dc = nullptr;
        scene.FreeBitmaps();
        strip = Bitmap();
    }

    void PlaySound(std::string_view) override {} // one sound for the run: the primary's

    void ShowScene(const Bitmap& frame, std::span<const Rect> changed) override
    {
        frameShown = true;
        // A changed area has the same coordinates in the frame and in the window, since the scene
        // starts at the window's top-left corner.
        for (const Rect& r : changed)
            Put(dc, frame, r.X, r.Y, r);
    }

    void ShowTicker(std::int32_t tickerX) override
    {
        if (strip.Empty())
            return;
        ticker.PaintInto(strip, tickerX);
        Put(dc, strip, 0, scene.WindowSceneHeight(), strip.Bounds());
    }

    void Paint()
    {
        PAINTSTRUCT paint;
        // The returned context is not needed: with CS_OWNDC it is the one already held in dc. The
        // call itself is, because it clears the update area; otherwise WM_PAINT would keep coming.
        BeginPaint(window, &paint);
        if (!scene.SceneBmp().Empty()) {
            // Until the first frame has been shown, the backdrop stands in for the composed scene.
            const Bitmap& shown = frameShown ? scene.SceneBmp() : scene.BgPic().Graphic;
            Put(dc, shown, 0, 0, shown.Bounds());
        }
        if (!strip.Empty())
            Put(dc, strip, 0, scene.WindowSceneHeight(), strip.Bounds());
        EndPaint(window, &paint);
    }
};

MonitorScenes::MonitorScenes() = default;

MonitorScenes::~MonitorScenes()
{
    Close();
}

// Builds everything that needs no window, replacing whatever was prepared before; the windows are
// made by Show.
void MonitorScenes::Prepare(const std::vector<MonitorPlan>& plans, HWND owner)
{
    Close();
    owner_ = owner;
    for (const MonitorPlan& plan : plans) {
        auto monitor = std::make_unique<Monitor>();
        monitor->area = plan.Area;
        // Seeded before the scene is prepared, so that random choices from there on follow from
        // the plan's seed.
        monitor->scene.Random().SeedRandomWith(plan.Seed);
        // Scale and message are set before the ticker is asked for the message's width and the
        // strip's height.
        monitor->ticker.SetScale(plan.Geometry);
        monitor->ticker.SetMessage(plan.Settings.Message);
        std::optional<Bitmap> custom;
        if (!plan.Settings.CustomPicture.empty())
            custom = LoadCustomPicture(plan.Settings.CustomPicture);
        monitor->scene.PrepareScene(plan.Settings, plan.Geometry, std::move(custom),
                                    monitor->ticker.MessageWidth(plan.Settings.Message));
        // With no message the strip stays empty, which ShowTicker and Paint take as nothing to
        // draw.
        if (!plan.Settings.Message.empty())
            monitor->strip = Bitmap(plan.Geometry.WindowWidth, monitor->ticker.StripHeight());
        monitors_.push_back(std::move(monitor));
    }
}

void MonitorScenes::Show()
{
    if (monitors_.empty())
        return;
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = Instance();
    windowClass.hCursor = nullptr; // no pointer over the saver
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    std::vector<std::unique_ptr<Monitor>> shown;
    for (auto& monitor : monitors_) {
        const ScreenArea& a = monitor->area;
        // Made without WS_VISIBLE, so it stays hidden until its scene has started. The last
        // argument reaches WindowProc in WM_NCCREATE; the pointer stays good when the unique_ptr
        // moves to the other vector, as the Monitor itself does not move.
        monitor->window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                          kClassName, "FishSaver", WS_POPUP, a.X, a.Y, a.Width,
                                          a.Height, owner_, nullptr, Instance(), monitor.get());
        if (!monitor->window) {
            ReportError("cannot cover the monitor at " + std::to_string(a.Width) + "x" +
                        std::to_string(a.Height) + "+" + std::to_string(a.X) + "+" +
                        std::to_string(a.Y) + "; it is left as it is");
            monitor->Close();
            continue;
        }
        monitor->dc = GetDC(monitor->window);
        // Context and output are in place before StartScene, so anything the scene shows while
        // starting can reach the window.
        monitor->scene.SetOutput(monitor.get());
        monitor->scene.StartScene();
        SetWindowPos(monitor->window, HWND_TOPMOST, a.X, a.Y, a.Width, a.Height,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
        shown.push_back(std::move(monitor));
    }
    // Monitors without a window are freed here with the old vector, so positions can shift against
    // the plans: if the second of three fails, Count() is 2 and Scene(1) belongs to the third
    // plan.
    monitors_ = std::move(shown);
}

void MonitorScenes::DrawFrames()
{
    for (auto& monitor : monitors_)
        if (monitor->window)
            monitor->scene.DrawFrame();
}

bool MonitorScenes::Owns(HWND window) const
{
    for (const auto& monitor : monitors_)
        if (monitor->window == window)
            return true;
    return false;
}

void MonitorScenes::Close()
{
    for (auto& monitor : monitors_)
        monitor->Close();
    monitors_.clear();
}

std::size_t MonitorScenes::Count() const
{
    return monitors_.size();
}

HWND MonitorScenes::Window(std::size_t i) const
{
    // The index is not checked: i must be below Count(), here and in Scene.
    return monitors_[i]->window;
}

const FishScene& MonitorScenes::Scene(std::size_t i) const
{
    return monitors_[i]->scene;
}

LRESULT CALLBACK MonitorScenes::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE brings the Monitor given to CreateWindowExA, which is then kept with the window.
    // A message that comes earlier finds null and gets the default handling.
    if (message == WM_NCCREATE) {
        auto* monitor =
            static_cast<Monitor*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(monitor));
    }
    auto* monitor = reinterpret_cast<Monitor*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE; // the primary window keeps the activation and the keyboard
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_ERASEBKGND:
        return 1; // every pixel is painted
    case WM_PAINT:
        // While CreateWindowExA is still running, monitor->window is not set yet, so a paint in
        // that time is left to the default procedure.
        if (monitor && monitor->window == window) {
            monitor->Paint();
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // The window's last message: the pointer is dropped so that the handle no longer leads to
        // a Monitor about to be freed.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}
