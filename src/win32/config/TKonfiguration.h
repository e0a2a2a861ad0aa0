// SPDX-License-Identifier: MIT
#pragma once

// The settings dialog: edits the saver's settings file and stores it on OK.
//
// It is a Win32 view of the core's DialogModel (core/config/DialogModel.h), which loads, saves
// and picks the thumbnail, laid out as DialogLayout designs it. It works on the file alone (never
// on the process's Parameters): it fills its native controls from the file when it is made, and
// writes them back in one pass when OK is pressed. Cancel, the close box and Escape close it without writing. A write that the
// system refuses is reported in an error box and the dialog stays open with its values, so OK can
// be pressed again.
//
// The layout is designed at 96 dots per inch, 408 x 458 pixels of client area; on a monitor of
// another density every position, size and the font are scaled to it, and again when the dialog
// moves to a monitor of another density.

#include "core/config/DialogLayout.h"
#include "core/config/DialogModel.h"
#include "core/picture/ImageStrip.h"
#include "core/scene/Random.h"
#include "win32/config/KonfigLinks.h"

#include <windows.h>
// The dialog has a control named MessageBox; the message box function is always called by its
// full name, MessageBoxA.
#undef MessageBox

#include <string>

namespace fish::win32 {

class TKonfiguration {
public:
    // Makes the window and its controls and loads the settings file into them; the window is not
    // shown yet. owner owns the dialog: the program's application window, or the host's settings
    // page ("/c:HWND"), which is then kept disabled while the dialog runs, as a modal dialog's
    // owner is. Links go to opener.
    explicit TKonfiguration(HWND owner = nullptr, bool ownedByHost = false,
                            LinkOpener opener = OpenWithShell);
    ~TKonfiguration();
    TKonfiguration(const TKonfiguration&) = delete;
    TKonfiguration& operator=(const TKonfiguration&) = delete;

    HWND Handle() const { return window_; }

    // Shows the dialog centred on the screen and runs its message loop until it closes; the
    // result is 0.
    int Run();

    void LoadSettings();
    void SaveSettings();
    void ShowBackgroundPreview();

    // The event handlers, as the controls call them.
    void OKButtonClick();
    void CancelButtonClick();
    void BackgroundBoxClick();
    void CustomPicFindButtonClick();
    void eMailAdrLabelClick();
    void HomepageAdrLabelClick();
    void PayPalBtnClick();

    // The selection of the background radio group: 0 to 3, -1 when none is selected.
    int BackgroundIndex() const { return model_.Values.Background; }
    // Selects a button as the group does when it is given an index: below -1 selects none, above 3
    // selects "Random"; a change raises the group's click.
    void SetBackgroundIndex(int index);

    // The generator that "Random" draws from: the dialog's own, never seeded, so every dialog
    // shows the same sequence.
    const RandomGenerator& Random() const { return model_.Random(); }

    // The picture the preview shows now, 101 x 80 at the designed size.
    const Bitmap& PreviewPicture() const { return previewPicture_; }

    // The controls, in the order of the dialog's own declaration. They belong to the window.
    HWND SpeedBox = nullptr;
    HWND SpeedBar = nullptr;
    HWND EnableSoundCheck = nullptr;
    HWND OKButton = nullptr;
    HWND CancelButton = nullptr;
    HWND Image1 = nullptr;
    HWND ShowBubblesCheck = nullptr;
    HWND ShowSubmarineCheck = nullptr;
    HWND BackgroundBox = nullptr;
    HWND BackgroundButtons[4] = {};
    HWND PreviewBox = nullptr;
    HWND PrevImage = nullptr;
    ImageStrip PrevImgList;
    HWND ShowDiverCheck = nullptr;
    HWND MessageBox = nullptr;
    HWND MessageEdit = nullptr;
    HWND CustomPicBox = nullptr;
    HWND CustomPicEdit = nullptr;
    HWND CustomPicFindButton = nullptr;
    HWND PayPalBtn = nullptr;
    HWND AboutBox = nullptr;
    HWND HomepageLabel = nullptr;
    HWND HomepageAdrLabel = nullptr;
    HWND eMailLabel = nullptr;
    HWND eMailAdrLabel = nullptr;
    HWND CopyRightLabel = nullptr;

    // The caption of the window.
    static constexpr const char* kCaption = DialogText::Caption;
    // The window class, found by FindWindowA.
    static constexpr const char* kClassName = "TKonfiguration";

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    void Layout();
    void MakeFonts();
    void MakePictures();
    void DrawItem(const DRAWITEMSTRUCT& item);
    void OnCommand(int id, int code, HWND control);
    bool IsLink(HWND control) const;
    int Scaled(int designed) const;
    bool PreTranslate(MSG& message);
    void DrawPreview(int index);
    // Checks the button of the selection (-1: none) without a click.
    void CheckBackgroundButton(int index);

    void Close();

    HWND window_ = nullptr;
    HWND owner_ = nullptr;
    bool ownedByHost_ = false;
    HWND tooltip_ = nullptr;
    LinkOpener opener_;
    UINT dpi_ = 96;
    HFONT font_ = nullptr;
    HFONT linkFont_ = nullptr;
    HBITMAP folderGlyph_ = nullptr;
    HBITMAP donationGlyph_ = nullptr;
    Bitmap speedScale_;     // the speed scale at its shown size, over the face colour
    Bitmap previewPicture_; // what PrevImage shows
    DialogModel model_;     // the values, their load and save, the thumbnail
    int shownThumbnail_ = -1;
    bool closed_ = false;
    bool running_ = false;
};

}
