// SPDX-License-Identifier: MIT
#include "win32/config/TKonfiguration.h"

#include "core/assets/AssetCatalog.h"
#include "core/config/DialogLayout.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/Settings.h"
#include "win32/app/Application.h"
#include "win32/app/Encoding.h"
#include "win32/drawing/GdiPicture.h"
#include "win32/settings/SettingsLocation.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace fish::win32 {

namespace {

// Control identifiers. OK and Cancel are not IDOK and IDCANCEL: neither is the dialog's default
// or cancel button, so Enter in an edit box presses nothing. Escape still sends IDCANCEL.
enum ControlId : int {
    kSpeedBarId = 100,
    kEnableSoundId,
    kOKButtonId,
    kCancelButtonId,
    kImage1Id,
    kShowBubblesId,
    kShowSubmarineId,
    kBackgroundButton0Id, // four in a row
    // Skips the four button identifiers: the first is 107, so this is 111. OnCommand gets a
    // button's index back by subtraction, for example 109 - 107 = 2, so the four must stay
    // consecutive.
    kPrevImageId = kBackgroundButton0Id + 4,
    kShowDiverId,
    kMessageEditId,
    kCustomPicEditId,
    kCustomPicFindId,
    kPayPalId,
    kEMailAdrId,
    kHomepageAdrId,
};

// The designed layout at 96 dots per inch in the window's client area. (The group boxes are
// frames only; the controls inside them are the window's own children, placed at the box's
// position plus their place in it.)
using Place = DialogPlace;
namespace L = DialogLayout;
constexpr Place kSpeedBox = L::SpeedBox;
constexpr Place kImage1 = InWindow(L::SpeedBox, L::Image1);
constexpr Place kSpeedBar = InWindow(L::SpeedBox, L::SpeedBar);
constexpr Place kEnableSound = L::EnableSoundCheck;
constexpr Place kOKButton = L::OKButton;
constexpr Place kCancelButton = L::CancelButton;
constexpr Place kShowBubbles = L::ShowBubblesCheck;
constexpr Place kShowSubmarine = L::ShowSubmarineCheck;
constexpr Place kBackgroundBox = L::BackgroundBox;
constexpr Place kPreviewBox = L::PreviewBox;
constexpr Place kPrevImage = InWindow(L::PreviewBox, L::PrevImage);
constexpr Place kShowDiver = L::ShowDiverCheck;
constexpr Place kMessageBox = L::MessageBox;
constexpr Place kMessageEdit = InWindow(L::MessageBox, L::MessageEdit);
constexpr Place kCustomPicBox = L::CustomPicBox;
constexpr Place kCustomPicEdit = InWindow(L::CustomPicBox, L::CustomPicEdit);
constexpr Place kCustomPicFind = InWindow(L::CustomPicBox, L::CustomPicFindButton);
constexpr Place kPayPalBtn = L::PayPalBtn;
constexpr Place kAboutBox = L::AboutBox;
constexpr Place kCopyRight = InWindow(L::AboutBox, L::CopyRightLabel);
constexpr Place kEMailLabel = InWindow(L::AboutBox, L::eMailLabel);
constexpr Place kEMailAdr = InWindow(L::AboutBox, L::eMailAdrLabel);
constexpr Place kHomepageLabel = InWindow(L::AboutBox, L::HomepageLabel);
constexpr Place kHomepageAdr = InWindow(L::AboutBox, L::HomepageAdrLabel);
constexpr int kClientWidth = L::ClientWidth;
constexpr int kClientHeight = L::ClientHeight;
constexpr int kFontHeight = L::FontHeight;
// Designed length like the places above; Layout scales it before giving it to the track bar.
constexpr int kThumbLength = 16;
constexpr SIZE kFolderGlyph{L::FolderGlyphSize, L::FolderGlyphSize};
constexpr SIZE kDonationGlyph{L::DonationGlyphWidth, L::DonationGlyphHeight};

// Without WS_VISIBLE the window stays hidden until Run has centred it, and without a sizing border
// the fixed layout keeps its size.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// The reported length leaves out the terminating null, hence the extra byte: "abc" needs a buffer
// of 4. GetWindowTextA returns what it really copied, 3 here, and the resize cuts the terminator
// off. An empty control gives an empty string.
std::string TextOf(HWND control)
{
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool Checked(HWND box)
{
    return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND box, bool checked)
{
    SendMessageA(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}

// The steps build on one another: CreateControls uses the fonts and glyphs, Layout measures and
// places the controls and already draws a thumbnail from PrevImgList, and LoadSettings fills
// controls that have their final size. If the window cannot be created, the rest is skipped and
// Run returns 1.
TKonfiguration::TKonfiguration(HWND owner, bool ownedByHost, LinkOpener opener)
    : owner_(owner)
    , ownedByHost_(ownedByHost)
    , opener_(std::move(opener))
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = Instance();
    windowClass.hIcon = LoadIconA(Instance(), "MAINICON");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // System colour brushes belong to the system, so this one is not deleted by the class.
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kClassName;
    // The result is not needed: for a second dialog in the same process the call fails because the
    // class exists, and the creation below uses the one that is there.
    RegisterClassA(&windowClass);

    dpi_ = GetDpiForSystem();
    RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
    // Turns the wanted client size into the outer size. The left and top edges become negative, so
    // the width is right minus left: a client width of 400 with 3-pixel edges gives -3 and 403,
    // which is 406.
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi_);
    // Owned by a hidden application window, the dialog keeps a task-bar button of its own.
    const DWORD exStyle = kExStyle | (ownedByHost_ ? 0 : WS_EX_APPWINDOW);
    // The last argument reaches WindowProc with WM_NCCREATE, which stores it in the window;
    // messages sent before this call returns already find the object.
    window_ = CreateWindowExA(exStyle, kClassName, kCaption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, owner_, nullptr,
                              Instance(), this);
    if (!window_)
        return;
    // The system's density was a guess made before there was a window; what is made from here on
    // uses the window's own.
    dpi_ = GetDpiForWindow(window_);
    PrevImgList = EmbeddedAssets().PrevImgList;
    MakeFonts();
    MakePictures();
    CreateControls();
    Layout();
    LoadSettings(); // the dialog's FormCreate
}

TKonfiguration::~TKonfiguration()
{
    // After a normal Close, WM_DESTROY has already cleared window_ and this is skipped. Otherwise
    // the window goes first, because its controls still use the fonts and bitmaps deleted below.
    if (window_ && IsWindow(window_)) {
        closed_ = true;
        DestroyWindow(window_);
    }
    for (HGDIOBJ object :
         {static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(linkFont_),
          static_cast<HGDIOBJ>(folderGlyph_), static_cast<HGDIOBJ>(donationGlyph_)}) {
        if (object)
            DeleteObject(object);
    }
}

// MulDiv rounds to the nearest pixel: at 120 dots per inch a designed 8 becomes 10, and 15 becomes
// 19 (18.75). Sizes and positions that pass through here agree with one another for the current
// dpi_.
int TKonfiguration::Scaled(int designed) const
{
    return MulDiv(designed, static_cast<int>(dpi_), 96);
}

// Replaces both fonts for the current density. The controls do not own the fonts they are given
// and still hold the old handles afterwards, so Layout has to follow and hand out the new ones.
void TKonfiguration::MakeFonts()
{
    for (HFONT font : {font_, linkFont_}) {
        if (font)
            DeleteObject(font);
    }
    LOGFONTA face{};
    // A negative height asks for the height of the characters without the internal leading; a
    // designed 12 becomes -18 at 144 dots per inch.
    face.lfHeight = -Scaled(kFontHeight);
    face.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(face.lfFaceName, "MS Sans Serif");
    font_ = CreateFontIndirectA(&face);
    face.lfUnderline = TRUE;
    linkFont_ = CreateFontIndirectA(&face);
}

// Builds the pictures for the current density. The speed scale stays a pixel bitmap that DrawItem
// copies out unscaled, so its size here must be the one Layout gives Image1. The two glyphs become
// GDI bitmaps, since BM_SETIMAGE takes a bitmap handle.
void TKonfiguration::MakePictures()
{
    const Pixel face = PixelOf(GetSysColor(COLOR_BTNFACE));
    speedScale_ =
        KeyedOnto(EmbeddedPicture("speedscale.png"), face, Scaled(kImage1.W), Scaled(kImage1.H));
    // The buttons merely borrow these bitmaps, so the old ones are deleted here, and Layout must
    // set the new handles before the buttons are painted again.
    for (HBITMAP glyph : {folderGlyph_, donationGlyph_}) {
        if (glyph)
            DeleteObject(glyph);
    }
    folderGlyph_ = CreateGdiBitmap(KeyedOnto(EmbeddedPicture("folder.png"), face,
                                             Scaled(kFolderGlyph.cx), Scaled(kFolderGlyph.cy)));
    donationGlyph_ = CreateGdiBitmap(KeyedOnto(
        EmbeddedPicture("donate.png"), face, Scaled(kDonationGlyph.cx), Scaled(kDonationGlyph.cy)));
}

void TKonfiguration::CreateControls()
{
    // Created in the tab order: Tab goes through them in this order, and arrow keys move within
    // the radio group, which starts with WS_GROUP and ends where the next group starts.
    auto make = [this](const char* windowClass, const char* text, DWORD style, int id,
                       DWORD exStyle = 0) {
        // Controls start with no size or place, as Layout sets both. For a child window the menu
        // argument carries the control's identifier, which comes back in WM_COMMAND.
        HWND control = CreateWindowExA(
            exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return control;
    };
    SpeedBox = make(WC_BUTTONA, DialogText::SpeedBox, BS_GROUPBOX, -1);
    // An owner-drawn static control paints nothing itself: it sends WM_DRAWITEM to the window, and
    // DrawItem copies speedScale_ into it.
    Image1 = make(WC_STATICA, "", SS_OWNERDRAW, kImage1Id);
    // The thumb is kept short enough that the ticks below it fit the bar's designed height.
    SpeedBar = make(TRACKBAR_CLASSA, "",
                    WS_TABSTOP | WS_GROUP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH,
                    kSpeedBarId);
    // The two limits travel packed into one value, the lower one in the low word. With automatic
    // ticks and a frequency of 1, each position gets a tick.
    SendMessageA(SpeedBar, TBM_SETRANGE, FALSE, MAKELPARAM(L::SpeedMin, L::SpeedMax));
    SendMessageA(SpeedBar, TBM_SETTICFREQ, 1, 0);
    SendMessageA(SpeedBar, TBM_SETLINESIZE, 0, L::SpeedLineStep);
    SendMessageA(SpeedBar, TBM_SETPAGESIZE, 0, L::SpeedPageStep);
    SendMessageA(SpeedBar, TBM_SETPOS, TRUE, L::SpeedMin);
    EnableSoundCheck = make(WC_BUTTONA, DialogText::EnableSound,
                            WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, kEnableSoundId);
    OKButton = make(WC_BUTTONA, DialogText::OK, WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, kOKButtonId);
    CancelButton = make(WC_BUTTONA, DialogText::Cancel, WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON,
                        kCancelButtonId);
    ShowBubblesCheck = make(WC_BUTTONA, DialogText::ShowBubbles,
                            WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, kShowBubblesId);
    ShowSubmarineCheck = make(WC_BUTTONA, DialogText::ShowSubmarine,
                              WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, kShowSubmarineId);
    BackgroundBox = make(WC_BUTTONA, DialogText::BackgroundBox, BS_GROUPBOX, -1);
    const auto& choices = DialogText::BackgroundChoices;
    for (int i = 0; i < 4; ++i) {
        // Only the first button is a tab stop: Tab comes into the group there (or at the
        // selected button) and arrow keys go on.
        const DWORD first = i == 0 ? WS_TABSTOP | WS_GROUP : 0;
        // Automatic radio buttons clear the others of their group when clicked, so the handlers do
        // not have to.
        BackgroundButtons[i] =
            make(WC_BUTTONA, choices[i], first | BS_AUTORADIOBUTTON, kBackgroundButton0Id + i);
    }
    // WS_GROUP here ends the radio group; without it the arrow keys could run on past the fourth
    // button.
    PreviewBox = make(WC_BUTTONA, DialogText::PreviewBox, WS_GROUP | BS_GROUPBOX, -1);
    PrevImage = make(WC_STATICA, "", SS_OWNERDRAW, kPrevImageId);
    ShowDiverCheck = make(WC_BUTTONA, DialogText::ShowDiver,
                          WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, kShowDiverId);
    MessageBox = make(WC_BUTTONA, DialogText::MessageBox, BS_GROUPBOX, -1);
    MessageEdit = make(WC_EDITA, "", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, kMessageEditId,
                       WS_EX_CLIENTEDGE);
    SendMessageA(MessageEdit, EM_SETLIMITTEXT, 0, 0); // as long as the system allows
    CustomPicBox = make(WC_BUTTONA, DialogText::CustomPicBox, BS_GROUPBOX, -1);
    CustomPicEdit = make(WC_EDITA, "", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, kCustomPicEditId,
                         WS_EX_CLIENTEDGE);
    SendMessageA(CustomPicEdit, EM_SETLIMITTEXT, 0, 0);
    // A BS_BITMAP button shows the picture set with BM_SETIMAGE further down, so its text stays
    // empty; the tooltip says what it is for.
    CustomPicFindButton =
        make(WC_BUTTONA, "", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_BITMAP, kCustomPicFindId);
    PayPalBtn = make(WC_BUTTONA, "", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_BITMAP, kPayPalId);
    AboutBox = make(WC_BUTTONA, DialogText::AboutBox, WS_GROUP | BS_GROUPBOX, -1);
    CopyRightLabel = make(WC_STATICA, MakerNotice().c_str(), SS_CENTER, -1);
    eMailLabel = make(WC_STATICA, DialogText::eMailLabel, SS_LEFT, -1);
    // Without SS_NOTIFY a static control lets the mouse through to its parent, and neither the
    // click nor the hand cursor would work on the links.
    eMailAdrLabel = make(WC_STATICA, MakerEmail().c_str(), SS_LEFT | SS_NOTIFY, kEMailAdrId);
    HomepageLabel = make(WC_STATICA, DialogText::HomepageLabel, SS_LEFT, -1);
    HomepageAdrLabel =
        make(WC_STATICA, MakerHomepageHost().c_str(), SS_LEFT | SS_NOTIFY, kHomepageAdrId);
    SendMessageA(CustomPicFindButton, BM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(folderGlyph_));
    SendMessageA(PayPalBtn, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(donationGlyph_));

    // The tooltip is a popup owned by the window, not a child: it is destroyed with the window,
    // and the loop over the children in Layout does not meet it.
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                               nullptr, Instance(), nullptr);
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // uId holds a window handle instead of a number, and the tooltip watches that button's mouse
    // messages itself, so the message loop need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(CustomPicFindButton);
    tool.lpszText = const_cast<char*>(DialogText::FindPicture);
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Places every control for the window's density. Check boxes keep their designed width unless
// their text would be cut off in the font at hand; labels take the size of their text.
void TKonfiguration::Layout()
{
    HDC measure = GetDC(window_);
    HGDIOBJ oldFont = SelectObject(measure, font_);
    // Measures the control's present text in the given font and leaves that font selected in the
    // device context; code after a call must select the font it needs.
    auto textSize = [&](HWND control, HFONT font) {
        SelectObject(measure, font);
        const std::string text = TextOf(control);
        SIZE size{};
        GetTextExtentPoint32A(measure, text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    };
    // A control at a designed place, with a size in pixels of this density.
    auto put = [this](HWND control, const Place& at, int width, int height) {
        SetWindowPos(control, nullptr, Scaled(at.X), Scaled(at.Y), width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    auto place = [&](HWND control, const Place& at) {
        put(control, at, Scaled(at.W), Scaled(at.H));
    };
    auto check = [&](HWND box, const Place& at) {
        // The text's room is the box's width less the check mark and a gap. With a width of 97, a
        // mark of 15 and a gap of 6, the room is 76; a text of 80 pixels lacks 4, so the box
        // becomes 101 wide. A shorter text gives a negative number, which the maximum turns into
        // 0.
        const int room = Scaled(at.W) - GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi_) - Scaled(6);
        const int missing = static_cast<int>(textSize(box, font_).cx) - room;
        put(box, at, Scaled(at.W) + std::max(0, missing), Scaled(at.H));
    };
    auto label = [&](HWND control, const Place& at, HFONT font) {
        const SIZE size = textSize(control, font);
        // The width is the text's own, so the clickable part of a link ends where its text ends;
        // the height does not fall below the designed one.
        put(control, at, size.cx, std::max<int>(size.cy, Scaled(at.H)));
    };
    // The track bar accepts a thumb length because it was created with TBS_FIXEDLENGTH.
    SendMessageA(SpeedBar, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(Scaled(kThumbLength)), 0);
    for (const auto& [control, at] :
         std::initializer_list<std::pair<HWND, Place>>{{SpeedBox, kSpeedBox},
                                                       {Image1, kImage1},
                                                       {SpeedBar, kSpeedBar},
                                                       {OKButton, kOKButton},
                                                       {CancelButton, kCancelButton},
                                                       {BackgroundBox, kBackgroundBox},
                                                       {PreviewBox, kPreviewBox},
                                                       {PrevImage, kPrevImage},
                                                       {MessageBox, kMessageBox},
                                                       {MessageEdit, kMessageEdit},
                                                       {CustomPicBox, kCustomPicBox},
                                                       {CustomPicEdit, kCustomPicEdit},
                                                       {CustomPicFindButton, kCustomPicFind},
                                                       {PayPalBtn, kPayPalBtn},
                                                       {AboutBox, kAboutBox},
                                                       {CopyRightLabel, kCopyRight}})
        place(control, at);
    check(EnableSoundCheck, kEnableSound);
    check(ShowBubblesCheck, kShowBubbles);
    check(ShowSubmarineCheck, kShowSubmarine);
    check(ShowDiverCheck, kShowDiver);
    label(eMailLabel, kEMailLabel, font_);
    label(eMailAdrLabel, kEMailAdr, linkFont_);
    label(HomepageLabel, kHomepageLabel, font_);
    label(HomepageAdrLabel, kHomepageAdr, linkFont_);

    // The radio buttons share the group's inside below its caption evenly, 8 pixels in from the
    // left edge; what cannot be shared goes half above the first button.
    TEXTMETRICA metrics{};
    SelectObject(measure, font_);
    GetTextMetricsA(measure, &metrics);
    // With a box height of 105, a caption of 13 and a margin of 5, the room is 87 and a button
    // gets 87 / 4 = 21. Of the 3 pixels left over, 3 / 2 = 1 goes above, so top is 13 + 1 + 1 =
    // 15, the buttons start at 15, 36, 57 and 78, and the last ends at 99, inside the frame.
    const int boxHeight = Scaled(kBackgroundBox.H);
    const int captionHeight = static_cast<int>(metrics.tmHeight);
    const int room = boxHeight - captionHeight - Scaled(5);
    const int buttonHeight = room / 4;
    const int top = captionHeight + 1 + (room - 4 * buttonHeight) / 2;
    for (int i = 0; i < 4; ++i) {
        // The 8 and the 10 are designed pixels and are scaled with the box: 8 on the left and 2 on
        // the right stay free, so the buttons do not paint over the frame.
        SetWindowPos(BackgroundButtons[i], nullptr, Scaled(kBackgroundBox.X + 8),
                     Scaled(kBackgroundBox.Y) + top + i * buttonHeight,
                     Scaled(kBackgroundBox.W - 10), buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The original font goes back in before the release, so that no font of this class stays
    // selected in the device context.
    SelectObject(measure, oldFont);
    ReleaseDC(window_, measure);

    // CreateControls gave the plain font to every control; this pass gives the links the
    // underlined one, and after a density change it replaces handles that MakeFonts has deleted.
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const HFONT font = IsLink(child) ? linkFont_ : font_;
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    SendMessageA(CustomPicFindButton, BM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(folderGlyph_));
    SendMessageA(PayPalBtn, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(donationGlyph_));
    // The thumbnail already shown, at the new size: a new density draws nothing new.
    DrawPreview(shownThumbnail_);
}

// The model reads the file (and draws the thumbnail as the selection and the load's end do);
// the controls show what it read.
void TKonfiguration::LoadSettings()
{
    // The model is loaded first because the controls are filled from its values. Setting a check
    // state by message sends no BN_CLICKED, so filling the radio buttons does not come back
    // through OnCommand as a selection.
    model_.Load(SettingsFileToRead());
    const DialogValues& v = model_.Values;
    // The track bar clamps what it is given to 1 .. 10.
    SendMessageA(SpeedBar, TBM_SETPOS, TRUE, v.Speed);
    SetChecked(EnableSoundCheck, v.EnableSound);
    SetChecked(ShowBubblesCheck, v.ShowBubbles);
    SetChecked(ShowSubmarineCheck, v.ShowSubmarine);
    SetChecked(ShowDiverCheck, v.ShowDiver);
    CheckBackgroundButton(v.Background);
    SetWindowTextA(MessageEdit, v.Message.c_str());
    SetWindowTextA(CustomPicEdit, v.CustomPicture.c_str());
    DrawPreview(model_.Thumbnail());
}

// Writes every value in one pass. A refused write throws EIniFileException; the values written
// before it stay in the file.
void TKonfiguration::SaveSettings()
{
    // Background is not read from the buttons: the model has kept it up to date through
    // SelectBackground. The other values live in their controls until this point, which is why
    // Cancel has nothing to undo.
    DialogValues& v = model_.Values;
    v.Speed = static_cast<std::int32_t>(SendMessageA(SpeedBar, TBM_GETPOS, 0, 0));
    v.EnableSound = Checked(EnableSoundCheck);
    v.ShowBubbles = Checked(ShowBubblesCheck);
    v.ShowSubmarine = Checked(ShowSubmarineCheck);
    v.ShowDiver = Checked(ShowDiverCheck);
    v.Message = TextOf(MessageEdit);
    v.CustomPicture = TextOf(CustomPicEdit);
    model_.Save(SettingsFileToWrite());
}

// An index outside 0 to 3 clears all four buttons, which is how no selection is shown.
void TKonfiguration::CheckBackgroundButton(int index)
{
    for (int i = 0; i < 4; ++i)
        SetChecked(BackgroundButtons[i], i == index);
}

// Selects from code what a click would select. Checking a button by message raises no click, so
// the model is told directly, and the preview is redrawn when the model reports a change.
void TKonfiguration::SetBackgroundIndex(int index)
{
    CheckBackgroundButton(std::clamp(index, kNoBackground, kRandomBackground));
    if (model_.SelectBackground(index))
        BackgroundBoxClick();
}

// Draws the selected background's thumbnail anew ("Random" draws from the dialog's generator).
void TKonfiguration::ShowBackgroundPreview()
{
    model_.DrawThumbnail();
    DrawPreview(model_.Thumbnail());
}

// The thumbnail `index` (-1: none, white) shrunk to the preview's current size.
void TKonfiguration::DrawPreview(int index)
{
    // Kept so that Layout can draw the same thumbnail again at another size without asking the
    // model for a new one.
    shownThumbnail_ = index;
    RECT area{};
    // The picture takes the control's real pixel size, so Layout must have placed PrevImage before
    // this; DrawItem then copies it one to one.
    GetClientRect(PrevImage, &area);
    Bitmap scratch;
    Bitmap picture(area.right, area.bottom);
    PrevImgList.GetBitmap(index, scratch);
    // With no thumbnail for the index, or a control that has no area yet, the stretch is skipped
    // and the picture stays as it was created.
    if (!scratch.Empty() && !picture.Empty())
        picture.StretchDraw(scratch, picture.Bounds());
    previewPicture_ = std::move(picture);
    // The new picture appears with the next WM_DRAWITEM. Erasing first is not needed, as the
    // picture covers the control.
    InvalidateRect(PrevImage, nullptr, FALSE);
}

// DestroyWindow runs WM_DESTROY before it returns, and that clears window_ and ends the loop in
// Run. closed_ is set first, so a second call, even one made during the destruction, returns at
// once.
void TKonfiguration::Close()
{
    if (closed_ || !window_)
        return;
    closed_ = true;
    // The owner comes back before the dialog goes, so it is the one activated.
    if (ownedByHost_ && owner_)
        EnableWindow(owner_, TRUE);
    DestroyWindow(window_);
}

// Closes after a successful save. After a refused write the dialog stays open with its entries, so
// the user can try again or cancel.
void TKonfiguration::OKButtonClick()
{
    try {
        SaveSettings();
    } catch (const EIniFileException& refused) {
        // The file's name is UTF-8; the box shows it whatever the code page.
        const std::wstring text = WideFromUtf8(std::string(refused.what()) + ".");
        MessageBoxW(window_, text.c_str(), WideFromUtf8(kApplicationTitle).c_str(),
                    MB_OK | MB_ICONERROR);
        return;
    }
    Close();
}

void TKonfiguration::CancelButtonClick()
{
    Close();
}

// A button became the selected one: the model has drawn its thumbnail.
void TKonfiguration::BackgroundBoxClick()
{
    DrawPreview(model_.Thumbnail());
}

void TKonfiguration::CustomPicFindButtonClick()
{
    // The buffer must start with a null: the system takes its content as the file name to begin
    // with.
    char chosen[MAX_PATH] = {};
    OPENFILENAMEA open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = window_;
    // The filter is a list of null-terminated pairs that ends with one more null. The two nulls
    // are appended as characters, since a literal would stop at them, and the closing one is the
    // terminator c_str() supplies. The string must outlive the call below.
    const std::string filter =
        std::string(DialogText::BitmapFilterName) + '\0' + DialogText::BitmapFilterPattern + '\0';
    open.lpstrFilter = filter.c_str();
    open.lpstrFile = chosen;
    open.nMaxFile = MAX_PATH;
    // OFN_NOCHANGEDIR keeps the process's current folder as it was, whatever folder the user
    // browses to.
    open.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Cancelling returns zero and leaves the edit box alone. A chosen path is merely put in the
    // box; it reaches the file when OK saves.
    if (GetOpenFileNameA(&open))
        SetWindowTextA(CustomPicEdit, chosen);
}

// The target is composed from the text the label shows, so the link and the visible address cannot
// differ.
void TKonfiguration::eMailAdrLabelClick()
{
    opener_(window_, MailLinkTarget(TextOf(eMailAdrLabel)));
}

void TKonfiguration::HomepageAdrLabelClick()
{
    opener_(window_, HomepageLinkTarget(TextOf(HomepageAdrLabel)));
}

// This button has no text to read, so its target is composed from the host and the address that
// the link functions return.
void TKonfiguration::PayPalBtnClick()
{
    opener_(window_, DonationLinkTarget(PaymentHost(), MakerEmail()));
}

// The null test matters: while the controls are still being created the label members may be null,
// and a null handle would then count as a link.
bool TKonfiguration::IsLink(HWND control) const
{
    return control && (control == eMailAdrLabel || control == HomepageAdrLabel);
}

void TKonfiguration::OnCommand(int id, int code, HWND control)
{
    switch (id) {
    case kOKButtonId:
        OKButtonClick();
        return;
    case kCancelButtonId:
    case IDCANCEL: // Escape, the close box's keystroke
        CancelButtonClick();
        return;
    case kCustomPicFindId:
        CustomPicFindButtonClick();
        return;
    case kPayPalId:
        PayPalBtnClick();
        return;
    case kEMailAdrId:
        // An SS_NOTIFY label reports double clicks with a code of their own, so a double click
        // opens the link once.
        if (code == STN_CLICKED)
            eMailAdrLabelClick();
        return;
    case kHomepageAdrId:
        if (code == STN_CLICKED)
            HomepageAdrLabelClick();
        return;
    default:
        break;
    }
    // An automatic radio button is already checked when its click is reported, so the test passes
    // for the newly selected one.
    if (id >= kBackgroundButton0Id && id < kBackgroundButton0Id + 4 && code == BN_CLICKED &&
        Checked(control)) {
        // Clicking the button that is already selected changes nothing and draws nothing.
        if (model_.SelectBackground(id - kBackgroundButton0Id))
            BackgroundBoxClick();
    }
}

void TKonfiguration::DrawItem(const DRAWITEMSTRUCT& item)
{
    // Other controls give a null pointer and nothing is drawn for them.
    const Bitmap* shown = item.hwndItem == Image1      ? &speedScale_
                          : item.hwndItem == PrevImage ? &previewPicture_
                                                       : nullptr;
    if (!shown || shown->Empty())
        return;
    const BITMAPINFO info = DibInfo(shown->Width(), shown->Height());
    // Copies all rows without scaling; both pictures were made at the control's size for the
    // current density.
    SetDIBitsToDevice(item.hDC, 0, 0, static_cast<DWORD>(shown->Width()),
                      static_cast<DWORD>(shown->Height()), 0, 0, 0,
                      static_cast<UINT>(shown->Height()), shown->Pixels(), &info, DIB_RGB_COLORS);
}

// A focused push button takes Enter as a click, as push buttons do on the desktop.
bool TKonfiguration::PreTranslate(MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN)
        return false;
    HWND focus = GetFocus();
    // Keys for windows that are not direct children of the dialog are left to the normal handling.
    if (!focus || GetParent(focus) != window_)
        return false;
    // Push buttons answer with one of these two flags, whether drawn as default or not. Check
    // boxes, radio buttons and edit boxes have neither, so their Enter goes on to
    // IsDialogMessageA.
    const LRESULT code = SendMessageA(focus, WM_GETDLGCODE, 0, 0);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return false;
    // The click is handled before this returns and may destroy the dialog. Returning true makes
    // Run skip IsDialogMessageA, which would otherwise get a window that is gone.
    SendMessageA(focus, BM_CLICK, 0, 0);
    return true;
}

// Shows the dialog and pumps messages until it is destroyed. OK and Cancel both end in 0; 1 means
// that there was no window.
int TKonfiguration::Run()
{
    if (!window_)
        return 1;
    // Centred on the monitor's work area the dialog is made on.
    RECT frame{};
    GetWindowRect(window_, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // The work area's own origin is added because a second monitor need not start at 0: with a
    // work area from 1920 to 3840 and a width of 400, the left edge is 1920 + 760 = 2680.
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Disabling the host's window makes the dialog modal to it. Close enables it again, and so
    // does WM_DESTROY when the window goes another way.
    if (ownedByHost_ && owner_)
        EnableWindow(owner_, FALSE);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    SetFocus(SpeedBar);

    // Tells WM_DESTROY that a loop is waiting for the quit message; a window destroyed outside the
    // loop posts none, so no later loop is ended by it.
    running_ = true;
    MSG message;
    // GetMessageA returns 0 for the quit message and -1 for an error; both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // window_ becomes null as soon as the dialog is destroyed, while messages may still be
        // queued ahead of the quit message.
        if (window_ && (PreTranslate(message) || IsDialogMessageA(window_, &message)))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    running_ = false;
    return 0;
}

// Connects the window with its object. Some messages arrive before WM_NCCREATE has stored the
// pointer, and those go to the default handling.
LRESULT CALLBACK TKonfiguration::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<TKonfiguration*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<TKonfiguration*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // The pointer was read above, so the object still handles this last message, and nothing can
    // reach it through the window afterwards.
    if (message == WM_NCDESTROY)
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    return self ? self->Handle(window, message, wParam, lParam)
                : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TKonfiguration::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        auto dc = reinterpret_cast<HDC>(wParam);
        // The text's background colour and the returned brush must match, or the text would stand
        // on a patch of another colour.
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, IsLink(reinterpret_cast<HWND>(lParam)) ? RGB(0, 0, 255)
                                                                : GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR:
        // A child passes this message to its parent first, with its own handle in wParam.
        // Returning TRUE stops the child from setting the arrow again.
        if (IsLink(reinterpret_cast<HWND>(wParam))) {
            SetCursor(LoadCursorA(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_DPICHANGED: {
        // The order matters: fonts and pictures are made from dpi_, and Layout measures with those
        // fonts and hands them out. Layout works from dpi_ and not from the window's size, so it
        // can run before the window takes the suggested frame.
        dpi_ = HIWORD(wParam);
        MakeFonts();
        MakePictures();
        Layout();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_CLOSE: // the close box, the system menu, Alt+F4: nothing is written
        CancelButtonClick();
        return 0;
    case WM_DESTROY:
        // Reached however the window is destroyed, so the host's window does not stay disabled;
        // after Close this merely repeats the call.
        if (ownedByHost_ && owner_)
            EnableWindow(owner_, TRUE);
        window_ = nullptr;
        closed_ = true;
        if (running_)
            PostQuitMessage(0); // closing the main window ends the program's run
        return 0;
    default:
        break;
    }
    // Uses the parameter and not window_, which is already null when WM_NCDESTROY comes after
    // WM_DESTROY.
    return DefWindowProcA(window, message, wParam, lParam);
}

}
