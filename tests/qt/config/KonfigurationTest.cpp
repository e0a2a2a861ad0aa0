// SPDX-License-Identifier: MIT
#include "qt/config/Konfiguration.h"

#include "core/assets/AssetCatalog.h"
#include "core/settings/Settings.h"
#include "qt/config/LinkLabel.h"
#include "qt/config/RadioGroup.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fish {
namespace {

using test::ReadText;
using test::WriteText;

// The thumbnail `index` shrunk into a preview of the designed size, as the dialog should show it.
QImage ExpectedPreview(int index)
{
    Bitmap thumbnail;
    Bitmap preview(101, 80);
    // A failed lookup is recorded as a test failure, but the helper carries on and still returns a
    // picture.
    EXPECT_TRUE(EmbeddedAssets().PrevImgList.GetBitmap(index, thumbnail));
    // Pictures are compared pixel for pixel, so the dialog's own shrinking must give exactly the
    // result of this StretchDraw call.
    preview.StretchDraw(thumbnail, preview.Bounds());
    // This QImage constructor borrows the bitmap's memory. The copy() gives the result its own
    // pixels, because `preview` is destroyed when the function returns.
    return QImage(reinterpret_cast<const uchar*>(preview.Pixels()), preview.Width(),
                  preview.Height(), preview.Stride(), QImage::Format_RGB32)
        .copy();
}

// Which thumbnail the preview shows: 0, 1 or 2, -1 for plain white, -2 for anything else.
int ShownThumbnail(const TKonfiguration& dialog)
{
    // QImage comparison also takes the format into account, so the shown picture is first brought
    // to the RGB32 that the expected ones use.
    const QImage shown = dialog.PreviewPicture().convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i) {
        if (shown == ExpectedPreview(i))
            return i;
    }
    // Images of different sizes are never equal, so the white picture needs the preview's 101 x 80
    // as well.
    QImage white(101, 80, QImage::Format_RGB32);
    white.fill(Qt::white);
    return shown == white ? -1 : -2;
}

// Clicks a radio button on its circle, as a user does.
void Pick(QRadioButton* button)
{
    // Without a position, mouseClick aims at the middle of the widget. On a wide button with a
    // short text that point can lie beyond the clickable part, so the click goes 8 pixels in from
    // the left edge instead.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Runs `handle` on the next modal window that opens, from inside its own event loop.
void OnNextModal(std::function<void(QWidget*)> handle)
{
    // Call this before the click that opens the window: that click does not return until the
    // window has closed. The timer keeps firing inside the window's own event loop, which is how
    // `handle` gets its turn.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle] {
        QWidget* modal = QApplication::activeModalWidget();
        // The window may not be up yet at this tick; leaving the timer running means another look
        // 10 ms later.
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the handler runs, since a handler that spins an event loop would
        // otherwise be entered a second time.
        poll->stop();
        // The lambda now running belongs to a connection of this timer, so deletion has to wait
        // until control is back in the event loop.
        poll->deleteLater();
        // The handler may close the window and so cause its destruction; the guarded pointer then
        // turns null and the check below is skipped.
        QPointer<QWidget> guard(modal);
        handle(modal);
        // A handler that failed half-way must not leave the test waiting on the window.
        if (auto* dialog = qobject_cast<QDialog*>(guard.data()); dialog && dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

// Gives each test a temporary home directory, and with it a settings file of its own. A test first
// writes that file, or leaves it missing, then calls Open() and drives the dialog's controls.
// Afterwards it looks at the file, at the widgets or at `opened`. The fixture sets up the
// application object before the test body, as widgets cannot exist without it.
class KonfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }

    // Asks the program for the path instead of composing one here, so the tests look at the same
    // file that the dialog uses.
    std::string IniPath() const { return IniFileName(); }

    // Puts the entries under the section header. Each entry brings its own line end, as in
    // "Speed=5\n".
    void WriteSettings(const std::string& entries)
    {
        WriteText(IniPath(), "[Settings]\n" + entries);
    }

    // Shows a dialog and waits until it is active. The settings file must be in place before the
    // call. The dialog keeps a callback that refers to this fixture, so it must not outlive the
    // test.
    std::unique_ptr<TKonfiguration> Open()
    {
        // Stands in for the desktop's opener: a clicked link is recorded as text, and no mail
        // program or browser starts.
        auto dialog = std::make_unique<TKonfiguration>(
            [this](const QString& target) { opened.push_back(target); });
        dialog->show();
        dialog->activateWindow();
        // Keyboard focus goes to the active window, so the key and focus tests depend on this
        // wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    test::TempDir home;
    // Initialised from `home`, which must therefore stay declared above it: members are built in
    // the order of declaration and destroyed in reverse.
    test::ScopedConfigHome configHome{home.Path()};
    // Link targets in the order in which they were clicked.
    std::vector<QString> opened;
};

TEST_F(KonfigurationTest, WithoutAFileShowsTheDefaultsAndOkStoresExactlyThem)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->SpeedBar->value(), 2);
    EXPECT_TRUE(dialog->EnableSoundCheck->isChecked());
    EXPECT_TRUE(dialog->ShowBubblesCheck->isChecked());
    EXPECT_TRUE(dialog->ShowSubmarineCheck->isChecked());
    EXPECT_TRUE(dialog->ShowDiverCheck->isChecked());
    EXPECT_EQ(dialog->BackgroundBox->ItemIndex(), 0);
    EXPECT_EQ(ShownThumbnail(*dialog), 0);
    EXPECT_TRUE(dialog->MessageEdit->text().isEmpty());
    EXPECT_TRUE(dialog->CustomPicEdit->text().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(IniPath())) << "opening the dialog must not write";

    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);

    // Compares the whole file, so the order and spelling of the keys are fixed too, and empty
    // texts must be written as keys without a value.
    EXPECT_EQ(ReadText(IniPath()),
              "[Settings]\n"
              "Speed=2\n"
              "Enable Sound=1\n"
              "Show bubbles=1\n"
              "Show submarine=1\n"
              "Show diver=1\n"
              "Background=0\n"
              "Message=\n"
              "Custom picture=\n");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Goes the full way round: values are set in the widgets, stored by OK and read back with
// ReadSettings, not merely looked up in the file's text.
TEST_F(KonfigurationTest, EditedValuesReachTheSaver)
{
    auto dialog = Open();
    dialog->SpeedBar->setValue(7);
    dialog->EnableSoundCheck->setChecked(false);
    dialog->ShowSubmarineCheck->setChecked(false);
    dialog->BackgroundBox->Button(2)->click();
    // The opening words are 25 characters but 29 bytes in UTF-8, since the umlaut and the sharp s
    // take two bytes each and the dash three. The 2047-byte cut thus falls among the x's, after
    // 2018 of them, and splits no character.
    const QString message = QString::fromUtf8("Grüße aus dem Aquarium – ") + QString(40000, 'x');
    dialog->MessageEdit->setText(message);
    dialog->CustomPicEdit->setText(QStringLiteral("/no/such/picture.bmp"));
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);

    Parametertype read;
    ASSERT_TRUE(ReadSettings(read));
    EXPECT_EQ(read.Speed, 7);
    EXPECT_FALSE(read.EnableSound);
    EXPECT_TRUE(read.ShowBubbles);
    EXPECT_FALSE(read.ShowSubmarine);
    EXPECT_TRUE(read.ShowDiver);
    EXPECT_EQ(read.Background, 2);
    EXPECT_EQ(read.CustomPicture, "/no/such/picture.bmp");
    // The message is written whole, however long; readers take its first 2047 bytes.
    const std::string stored = ReadText(IniPath());
    // The line end is part of the search, so a message cut short in the file would not match.
    EXPECT_NE(stored.find("Message=" + message.toStdString() + "\n"), std::string::npos);
    EXPECT_EQ(read.Message, message.toStdString().substr(0, 2047));
}

TEST_F(KonfigurationTest, OkKeepsTheDisplayModeKeyTheDialogDoesNotShow)
{
    // No control of the dialog stands for the display mode, so a save built from the controls
    // alone would lose this entry.
    WriteText(IniPath(), "[Settings]\nSwitch display mode=0\nSpeed=4\n");
    auto dialog = Open();
    dialog->SpeedBar->setValue(6);
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    Parametertype read;
    ReadSettings(read);
    EXPECT_EQ(read.Speed, 6);
    EXPECT_FALSE(read.SwitchDisplayMode);
}

// Values are clamped while loading, and OK then stores what the dialog holds. Speed ends up within
// 1 to 10: 25 becomes 10 and -300 becomes 1. Background ends up within -1 to 3: 7 becomes 3, and
// -5 becomes -1, which selects no button and leaves the preview white.
TEST_F(KonfigurationTest, StoredValuesOutsideTheRangesAreClampedAndSavedClamped)
{
    struct Case {
        const char* entries;
        int speed;
        int background;
        int thumbnail; // -1: white
        const char* saved;
    };
    // The line end in `saved` matters: without it, "Speed=1" would also be found in "Speed=10".
    // The last row shows that "$A" is read as hexadecimal, giving 10. Background 3 is the random
    // choice, and its thumbnail is 0 because a new dialog's first draws are 0.
    const Case cases[] = {
        {"Speed=0\nBackground=1\n", 1, 1, 1, "Speed=1\n"},
        {"Speed=25\nBackground=2\n", 10, 2, 2, "Speed=10\n"},
        {"Speed=-300\nBackground=0\n", 1, 0, 0, "Speed=1\n"},
        {"Speed=7\nBackground=7\n", 7, 3, 0, "Background=3\n"},
        {"Speed=3\nBackground=-5\n", 3, -1, -1, "Background=-1\n"},
        {"Speed=3\nBackground=-1\n", 3, -1, -1, "Background=-1\n"},
        {"Speed=$A\nBackground=3\n", 10, 3, 0, "Speed=10\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        WriteSettings(c.entries);
        // A new dialog for every row, so its generator starts afresh and the random rows expect
        // the same thumbnail whatever their place in the table.
        auto dialog = Open();
        EXPECT_EQ(dialog->SpeedBar->value(), c.speed);
        EXPECT_EQ(dialog->BackgroundBox->ItemIndex(), c.background);
        // For -1 no index matches, so this also proves that all four buttons are off.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dialog->BackgroundBox->Button(i)->isChecked(), i == c.background);
        EXPECT_EQ(ShownThumbnail(*dialog), c.thumbnail);
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
        EXPECT_NE(ReadText(IniPath()).find(c.saved), std::string::npos) << ReadText(IniPath());
    }
}

TEST_F(KonfigurationTest, TheSoundKeyIsFoundInAnyCase)
{
    for (const char* key : {"Enable Sound", "enable sound", "ENABLE SOUND", "eNaBlE sOuNd"}) {
        SCOPED_TRACE(key);
        WriteSettings(std::string(key) + "=0\n");
        // Sound is on by default, so a key that was not recognised would leave the box checked and
        // fail here. The temporary dialog lives until the end of the statement, long enough for
        // the check.
        EXPECT_FALSE(Open()->EnableSoundCheck->isChecked());
    }
}

TEST_F(KonfigurationTest, RandomShowsTheFirstOrSecondThumbnailFromTheUnseededGenerator)
{
    WriteSettings("Background=3\n");
    auto dialog = Open();
    // Loading draws twice (once when "Random" is selected, once at the end), both 0.
    EXPECT_EQ(ShownThumbnail(*dialog), 0);
    // The state pins the number of draws made while loading. One draw more or fewer would leave
    // another value here and shift the results expected below.
    EXPECT_EQ(dialog->Random().RandomState(), 134775814u);

    RadioGroup& box = *dialog->BackgroundBox;
    const std::vector<int> expected = {1, 0, 0, 1}; // the generator's next draws below 2
    for (int want : expected) {
        // Moves the selection away first, because picking "Random" while it is already selected
        // does not draw. Each pass therefore takes one value from `expected`.
        Pick(box.Button(1));
        EXPECT_EQ(ShownThumbnail(*dialog), 1);
        Pick(box.Button(3));
        EXPECT_EQ(ShownThumbnail(*dialog), want);
    }
    // However often "Random" is picked, it never shows the third thumbnail.
    for (int i = 0; i < 40; ++i) {
        // Alternates with the first button for the same reason: without the change of selection
        // the 40 passes would not draw again.
        box.Button(0)->click();
        box.Button(3)->click();
        EXPECT_NE(ShownThumbnail(*dialog), 2);
    }
    // The third thumbnail appears when its own button is picked.
    Pick(box.Button(2));
    EXPECT_EQ(ShownThumbnail(*dialog), 2);
}

TEST_F(KonfigurationTest, PickingTheSelectedButtonAgainDrawsNothing)
{
    WriteSettings("Background=3\n");
    auto dialog = Open();
    // Taken after loading, which draws by itself, so any later difference comes from the clicks
    // below.
    const std::uint32_t state = dialog->Random().RandomState();
    Pick(dialog->BackgroundBox->Button(3));
    // The space bar is the keyboard's way to press a button, so a second press by that route must
    // not draw either.
    QTest::keyClick(dialog->BackgroundBox->Button(3), Qt::Key_Space);
    EXPECT_EQ(dialog->Random().RandomState(), state);
    EXPECT_EQ(ShownThumbnail(*dialog), 0);

    // The arrow keys move the selection and redraw at once.
    dialog->BackgroundBox->Button(3)->setFocus();
    QTest::keyClick(dialog->BackgroundBox->Button(3), Qt::Key_Up);
    EXPECT_EQ(dialog->BackgroundBox->ItemIndex(), 2);
    EXPECT_EQ(ShownThumbnail(*dialog), 2);
}

// The file mixes a comment, a foreign section, CRLF line ends, an upper-case section name, blanks
// around "=", a quoted text and a background out of range. A save, even one with unchanged values,
// would hardly reproduce all that, so comparing the full text reveals any write.
TEST_F(KonfigurationTest, ClosingWithoutOkLeavesTheFileAsItWas)
{
    // A file with things the dialog does not write: they must survive untouched.
    const std::string original =
        "; my settings\r\n[Other]\r\nX=1\r\n[SETTINGS]\r\nspeed = 4\r\n"
        "Background=9\r\nMessage=\"quoted\"\r\n";
    const std::vector<std::pair<const char*, std::function<void(TKonfiguration&)>>> closers = {
        {"Cancel", [](TKonfiguration& d) { QTest::mouseClick(d.CancelButton, Qt::LeftButton); }},
        {"Escape", [](TKonfiguration& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](TKonfiguration& d) { d.close(); }},
    };
    for (const auto& [name, closeIt] : closers) {
        SCOPED_TRACE(name);
        // Written anew for each way of closing, so that a failure in one pass does not spoil the
        // next.
        WriteText(IniPath(), original);
        auto dialog = Open();
        // The speed is found although the file says "[SETTINGS]" and "speed = 4", and the message
        // arrives without its quotes.
        EXPECT_EQ(dialog->SpeedBar->value(), 4);
        EXPECT_EQ(dialog->MessageEdit->text(), QStringLiteral("quoted"));
        // Several kinds of control are changed, so the dialog really has something to lose when it
        // closes.
        dialog->SpeedBar->setValue(9);
        dialog->ShowDiverCheck->setChecked(false);
        dialog->BackgroundBox->Button(1)->click();
        dialog->MessageEdit->setText(QStringLiteral("changed"));
        closeIt(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(ReadText(IniPath()), original);
    }
}

// Qt dialogs normally pass Enter in an edit box on to a default push button, so a dialog with one
// would save, close or open a link here. The main Return key and the keypad's Enter have different
// key codes, and both are tried.
TEST_F(KonfigurationTest, EnterInAnEditBoxNeitherSavesNorCloses)
{
    auto dialog = Open();
    dialog->MessageEdit->setFocus();
    QTest::keyClick(dialog->MessageEdit, Qt::Key_Return);
    dialog->CustomPicEdit->setFocus();
    QTest::keyClick(dialog->CustomPicEdit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(dialog->isVisible());
    // No file existed at the start, so its absence proves that nothing was saved.
    EXPECT_FALSE(std::filesystem::exists(IniPath()));
    // An empty list shows that Enter did not press the donation button either.
    EXPECT_TRUE(opened.empty());

    // Enter on a focused button presses it.
    dialog->OKButton->setFocus();
    QTest::keyClick(dialog->OKButton, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(std::filesystem::exists(IniPath()));
}

TEST_F(KonfigurationTest, ARefusedWriteIsReportedAndTheDialogStaysOpen)
{
    WriteSettings("Speed=5\n");
    // Kept from before the attempt, to show that a refused save changes no byte.
    const std::string before = ReadText(IniPath());
    // A file without owner-write permission is never replaced, whoever runs the test.
    std::filesystem::permissions(IniPath(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::group_read);
    auto dialog = Open();
    dialog->SpeedBar->setValue(8);
    dialog->MessageEdit->setText(QStringLiteral("keep me"));

    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Armed before OK is clicked, because the message box blocks inside that click. The title,
    // text and icon are copied out while the box is open, as they are checked after it has closed.
    OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // An ASSERT inside a lambda leaves the lambda and not the test; OnNextModal then dismisses
        // the window.
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);

    EXPECT_EQ(title, QStringLiteral("TOLVA Fish Screensaver"));
    EXPECT_EQ(text, QStringLiteral("Unable to write to ") + QString::fromStdString(IniPath()) +
                        QStringLiteral("."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    // Everything entered must still be there, so the user can retry without typing it again.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->SpeedBar->value(), 8);
    EXPECT_EQ(dialog->MessageEdit->text(), QStringLiteral("keep me"));
    EXPECT_EQ(ReadText(IniPath()), before);

    // Once the file may be written, OK works again.
    std::filesystem::permissions(IniPath(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_write);
    // The same dialog is used again. No handler is armed this time, since a successful save opens
    // no message box.
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    Parametertype read;
    ASSERT_TRUE(ReadSettings(read));
    EXPECT_EQ(read.Speed, 8);
    EXPECT_EQ(read.Message, "keep me");
}

TEST_F(KonfigurationTest, TheFindButtonOffersBitmapsAndOnlyAConfirmedChoiceReplacesThePath)
{
    const std::string picture = home.File("reef.bmp");
    // The picture is chosen here but never drawn, so two letters will do as its content.
    WriteText(picture, "BM");
    auto dialog = Open();
    // A text that no chooser produced, so it is plain to see whether cancelling leaves the box
    // alone.
    dialog->CustomPicEdit->setText(QStringLiteral("typed by hand"));

    QStringList filters;
    OnNextModal([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(chooser, nullptr);
        filters = chooser->nameFilters();
        chooser->reject();
    });
    QTest::mouseClick(dialog->CustomPicFindButton, Qt::LeftButton);
    EXPECT_EQ(filters, QStringList{QStringLiteral("Bitmap files (*.bmp)")});
    EXPECT_EQ(dialog->CustomPicEdit->text(), QStringLiteral("typed by hand"));

    OnNextModal([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(chooser, nullptr);
        // The user types the picture's path into the name box and confirms.
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // "fileNameEdit" is the name of a field inside Qt's own file dialog. A native chooser has
        // no such child, and the test would stop here.
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(picture));
        // QFileDialog declares accept() protected, while QDialog has it public. The cast makes the
        // call compile, and as the method is virtual, the file dialog's version still runs.
        static_cast<QDialog*>(chooser)->accept(); // QFileDialog's own accept checks the choice
    });
    QTest::mouseClick(dialog->CustomPicFindButton, Qt::LeftButton);
    EXPECT_EQ(dialog->CustomPicEdit->text(), QString::fromStdString(picture));
}

TEST_F(KonfigurationTest, TheLinksOpenTheComposedAddresses)
{
    auto dialog = Open();
    QTest::mouseClick(dialog->eMailAdrLabel, Qt::LeftButton);
    QTest::mouseClick(dialog->HomepageAdrLabel, Qt::LeftButton);
    QTest::mouseClick(dialog->PayPalBtn, Qt::LeftButton);
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], QStringLiteral("mailto:") + dialog->eMailAdrLabel->text() +
                             QStringLiteral("?subject=No subject"));
    EXPECT_EQ(opened[1], QStringLiteral("http://") + dialog->HomepageAdrLabel->text());
    // The expected text is composed from the program's own address and host, with "@" written as
    // "%40", so the test does not repeat their values.
    QString business = QString::fromStdString(MakerEmail());
    business.replace(QStringLiteral("@"), QStringLiteral("%40"));
    EXPECT_EQ(opened[2], QStringLiteral("https://") + QString::fromStdString(PaymentHost()) +
                             QStringLiteral("/xclick/business=") + business +
                             QStringLiteral("&item_name=Orlani Screensaver+Donation&no_note=1"
                                            "&tax=0&currency_code=USD"));
    // A press that ends outside the label is no click.
    QTest::mousePress(dialog->eMailAdrLabel, Qt::LeftButton);
    // The point (-5, -5) lies above and to the left of the label, so the count must stay at 3.
    QTest::mouseRelease(dialog->eMailAdrLabel, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(KonfigurationTest, TabVisitsTheControlsInTheirOrder)
{
    // Selects a button other than the first, to show that Tab stops at the selected one and not
    // simply at the top of the group.
    WriteSettings("Background=2\n");
    auto dialog = Open();
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog.get());
    EXPECT_EQ(QApplication::focusWidget(), dialog->SpeedBar) << "the first control has the focus";
    // The list starts after the speed bar and ends with it, so the twelve steps go once round the
    // whole ring.
    const std::vector<QWidget*> order = {
        dialog->EnableSoundCheck,    dialog->OKButton,           dialog->CancelButton,
        dialog->ShowBubblesCheck,    dialog->ShowSubmarineCheck, dialog->BackgroundBox->Button(2),
        dialog->ShowDiverCheck,      dialog->MessageEdit,        dialog->CustomPicEdit,
        dialog->CustomPicFindButton, dialog->PayPalBtn,          dialog->SpeedBar,
    };
    // The background group is one stop: its selected button.
    for (QWidget* next : order) {
        // The key goes to whichever widget has the focus now, so after a wrong stop the following
        // checks may fail as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "got " << QApplication::focusWidget()->metaObject()->className();
    }
}

TEST_F(KonfigurationTest, TheSpeedBarStepsByOneAndPagesByTwoWithinOneToTen)
{
    auto dialog = Open(); // speed 2
    QSlider* bar = dialog->SpeedBar;
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->value(), 3);
    QTest::keyClick(bar, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 5);
    // Five pages of two from 5 would lead to 15; the bar must stop at 10.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(bar, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 10);
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(bar->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(bar->tickInterval(), 1);
}

TEST_F(KonfigurationTest, EveryTextFitsItsBox)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("TOLVA's Orlani Screensaver 1.1a"));
    EXPECT_EQ(dialog->size(), QSize(408, 458));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "the dialog is not resizable";

    // Check boxes and radio buttons: the text lies wholly inside the control.
    std::vector<QAbstractButton*> buttons = {dialog->EnableSoundCheck, dialog->ShowBubblesCheck,
                                             dialog->ShowSubmarineCheck, dialog->ShowDiverCheck};
    for (int i = 0; i < dialog->BackgroundBox->Count(); ++i)
        buttons.push_back(dialog->BackgroundBox->Button(i));
    for (QAbstractButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        // initFrom() copies the general state of the widget, such as its size and font metrics,
        // but not its text, which is set separately.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const auto element = qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
                                                              : QStyle::SE_RadioButtonContents;
        // The style reports the part left for the text once the box or circle has its place. Check
        // boxes and radio buttons each have their own sub-element for this.
        const QRect room = button->style()->subElementRect(element, &option, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room.width());
        EXPECT_LE(button->fontMetrics().height(), button->height());
        // Nor does the control reach into its neighbour on the right.
        EXPECT_LE(button->geometry().right(), button->parentWidget()->width());
    }
    // Check boxes of the left column stay clear of the background group.
    for (QCheckBox* check : {dialog->EnableSoundCheck, dialog->ShowSubmarineCheck})
        EXPECT_LT(check->geometry().right(), dialog->BackgroundBox->geometry().left());

    // The labels of the About box lie inside it, and the notice fits its two lines.
    for (QLabel* label :
         {static_cast<QLabel*>(dialog->eMailLabel), static_cast<QLabel*>(dialog->eMailAdrLabel),
          static_cast<QLabel*>(dialog->HomepageLabel),
          static_cast<QLabel*>(dialog->HomepageAdrLabel)}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        // right() is the last column that the label covers and width() - 1 the last column of the
        // box, so at least one column stays free at the edge.
        EXPECT_LT(label->geometry().right(), dialog->AboutBox->width() - 1);
    }
    // The rectangle has the label's width but 1000 rows, so the text wraps as it does on screen
    // while its height is not limited. The result is the height that the notice really needs.
    const QRect notice = dialog->CopyRightLabel->fontMetrics().boundingRect(
        QRect(0, 0, dialog->CopyRightLabel->width(), 1000), Qt::TextWordWrap | Qt::AlignHCenter,
        dialog->CopyRightLabel->text());
    EXPECT_LE(notice.height(), dialog->CopyRightLabel->height());

    // The links read as links.
    for (LinkLabel* link : {dialog->eMailAdrLabel, dialog->HomepageAdrLabel}) {
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }
    EXPECT_EQ(dialog->CustomPicFindButton->toolTip(), QStringLiteral("Find picture"));
    EXPECT_FALSE(dialog->CustomPicFindButton->icon().isNull());
    EXPECT_FALSE(dialog->PayPalBtn->icon().isNull());
}

}
}
