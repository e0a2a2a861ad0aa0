// SPDX-License-Identifier: MIT
#include "qt/config/Konfiguration.h"

#include "core/assets/AssetCatalog.h"
#include "core/assets/EmbeddedFiles.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/Settings.h"
#include "qt/config/Glyph.h"
#include "qt/config/LinkLabel.h"
#include "qt/config/RadioGroup.h"
#include "qt/process/Roads.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>
#include <limits>

namespace fish {

namespace {

const char* const kCaption = "TOLVA's Orlani Screensaver 1.1a";

// The reader looks the sound key up spelled this way; names match without regard to case, so it
// finds the entry that the writer spells "Enable Sound".
const char* const kEnableSoundAsRead = "Enable sound";

// The dialog's texts are 11 pixels high (8 points at 96 dpi). Its boxes were drawn for a narrow
// face; DejaVu Sans Condensed keeps every text inside its box. Without it the dialog takes the
// sans face the program carries, else the desktop's own, and widens the check boxes to fit.
QFont DialogFont()
{
    static const QString family = [] {
        const QString condensed = QStringLiteral("DejaVu Sans Condensed");
        if (QFontDatabase::families().contains(condensed))
            return condensed;
        const auto bytes = FindEmbeddedFile("DejaVuSans.ttf");
        if (!bytes.empty()) {
            const int id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.first();
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    QFont font(family);
    font.setPixelSize(11);
    return font;
}

// Widens a check box whose text would be cut off in the current face and style; one that fits
// keeps its designed width.
void WidenToFitText(QCheckBox* check)
{
    QStyleOptionButton option;
    option.initFrom(check);
    option.text = check->text();
    const QRect room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    const int missing = check->fontMetrics().horizontalAdvance(check->text()) - room.width();
    if (missing > 0)
        check->resize(check->width() + missing, check->height());
}

QGroupBox* GroupBox(const QString& caption, QWidget* parent, QRect place)
{
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(place);
    return box;
}

QCheckBox* CheckBox(const QString& text, QWidget* parent, QRect place)
{
    auto* check = new QCheckBox(text, parent);
    check->setGeometry(place);
    WidenToFitText(check);
    return check;
}

// A push button that acts only through its click: it is never the dialog's default button, so
// Enter in an edit box presses nothing.
QPushButton* PushButton(const QString& text, QWidget* parent, QRect place)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(place);
    return button;
}

QLineEdit* EditBox(QWidget* parent, QRect place)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(place);
    return edit;
}

// A label at (x, y) that takes the size of its text.
template <typename Label> Label* TextLabel(const QString& text, QWidget* parent, int x, int y)
{
    auto* label = new Label(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

}

TKonfiguration::TKonfiguration(LinkOpener opener, QWidget* parent)
    : QDialog(parent)
    , opener_(std::move(opener))
{
    setWindowTitle(QString::fromUtf8(kCaption));
    // A fixed dialog frame with a close box and no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    setFixedSize(408, 458);
    CreateControls();
    SetTabOrder();
    FormCreate();
}

void TKonfiguration::CreateControls()
{
    const qreal ratio = devicePixelRatioF();

    SpeedBox = GroupBox(QStringLiteral("Speed"), this, {8, 8, 393, 73});
    SpeedBar = new QSlider(Qt::Horizontal, SpeedBox);
    SpeedBar->setGeometry(16, 40, 369, 25);
    SpeedBar->setRange(1, 10);
    SpeedBar->setValue(1);
    SpeedBar->setTickPosition(QSlider::TicksBelow);
    SpeedBar->setTickInterval(1);
    SpeedBar->setSingleStep(1);
    SpeedBar->setPageStep(2);

    EnableSoundCheck = CheckBox(QStringLiteral("Enable sound"), this, {8, 96, 89, 17});
    OKButton = PushButton(QStringLiteral("OK"), this, {152, 416, 121, 33});
    CancelButton = PushButton(QStringLiteral("Cancel"), this, {288, 416, 113, 33});

    // The speed scale: a wedge that grows from slow to fast, its white ground left out.
    Image1 = new QLabel(SpeedBox);
    Image1->setGeometry(24, 16, 353, 17);
    Image1->setPixmap(ScaledPixmap(WithCornerColourTransparent(EmbeddedImage("speedscale.png")),
                                   {353, 17}, ratio));

    ShowBubblesCheck = CheckBox(QStringLiteral("Show bubbles"), this, {8, 120, 97, 17});
    ShowSubmarineCheck = CheckBox(QStringLiteral("Show submarine"), this, {8, 144, 113, 17});

    BackgroundBox = new RadioGroup(QStringLiteral("Use background"),
                                   {QStringLiteral("No. 1"), QStringLiteral("No. 2"),
                                    QStringLiteral("No. 3"), QStringLiteral("Random")},
                                   this);
    BackgroundBox->setGeometry(144, 88, 137, 97);

    PreviewBox = GroupBox(QStringLiteral("Preview"), this, {296, 88, 105, 97});
    PrevImage = new QLabel(PreviewBox);
    PrevImage->setGeometry(2, 15, 101, 80);
    PrevImgList = EmbeddedAssets().PrevImgList;

    ShowDiverCheck = CheckBox(QStringLiteral("Show diver"), this, {8, 168, 113, 17});

    MessageBox = GroupBox(QStringLiteral("Message"), this, {8, 192, 393, 41});
    MessageEdit = EditBox(MessageBox, {8, 16, 377, 21});

    CustomPicBox = GroupBox(QStringLiteral("Custom Picture"), this, {8, 240, 393, 41});
    CustomPicEdit = EditBox(CustomPicBox, {8, 16, 337, 21});
    CustomPicFindButton = PushButton(QString(), CustomPicBox, {352, 16, 33, 21});
    CustomPicFindButton->setIcon(QIcon(
        ScaledPixmap(WithCornerColourTransparent(EmbeddedImage("folder.png")), {13, 13}, ratio)));
    CustomPicFindButton->setIconSize({13, 13});
    CustomPicFindButton->setToolTip(QStringLiteral("Find picture"));
    OpenDialog1 = nullptr; // made when the find button is first pressed

    PayPalBtn = PushButton(QString(), this, {154, 292, 249, 104});
    PayPalBtn->setIcon(QIcon(
        ScaledPixmap(WithCornerColourTransparent(EmbeddedImage("donate.png")), {238, 94}, ratio)));
    PayPalBtn->setIconSize({238, 94});

    AboutBox = GroupBox(QStringLiteral("About"), this, {8, 288, 137, 161});
    HomepageLabel = TextLabel<QLabel>(QStringLiteral("Homepage:"), AboutBox, 4, 124);
    HomepageAdrLabel =
        TextLabel<LinkLabel>(QString::fromStdString(MakerHomepageHost()), AboutBox, 4, 140);
    eMailLabel = TextLabel<QLabel>(QStringLiteral("eMail:"), AboutBox, 4, 84);
    eMailAdrLabel = TextLabel<LinkLabel>(QString::fromStdString(MakerEmail()), AboutBox, 4, 100);
    CopyRightLabel = new QLabel(QString::fromStdString(MakerNotice()), AboutBox);
    CopyRightLabel->setGeometry(4, 24, 129, 33);
    CopyRightLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    CopyRightLabel->setWordWrap(true);

    connect(OKButton, &QPushButton::clicked, this, &TKonfiguration::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TKonfiguration::CancelButtonClick);
    connect(BackgroundBox, &RadioGroup::Click, this, &TKonfiguration::BackgroundBoxClick);
    connect(CustomPicFindButton, &QPushButton::clicked, this,
            &TKonfiguration::CustomPicFindButtonClick);
    connect(eMailAdrLabel, &LinkLabel::clicked, this, &TKonfiguration::eMailAdrLabelClick);
    connect(HomepageAdrLabel, &LinkLabel::clicked, this, &TKonfiguration::HomepageAdrLabelClick);
    connect(PayPalBtn, &QPushButton::clicked, this, &TKonfiguration::PayPalBtnClick);
}

// Tab moves through the controls in this order; the first one has the focus when the dialog
// opens.
void TKonfiguration::SetTabOrder()
{
    QList<QWidget*> chain{SpeedBar,     EnableSoundCheck, OKButton,
                          CancelButton, ShowBubblesCheck, ShowSubmarineCheck};
    for (int i = 0; i < BackgroundBox->Count(); ++i)
        chain.append(BackgroundBox->Button(i));
    chain.append({ShowDiverCheck, MessageEdit, CustomPicEdit, CustomPicFindButton, PayPalBtn});
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    SpeedBar->setFocus();
}

void TKonfiguration::FormCreate()
{
    LoadSettings();
}

void TKonfiguration::LoadSettings()
{
    using namespace SettingsKey;
    const ProfileFile file(IniFileName());
    // The track bar and the radio group clamp what they are given to their ranges.
    SpeedBar->setValue(file.ReadInteger(Section, Speed, SettingsDefault::Speed));
    EnableSoundCheck->setChecked(file.ReadBool(Section, kEnableSoundAsRead, SettingsDefault::Flag));
    ShowBubblesCheck->setChecked(file.ReadBool(Section, ShowBubbles, SettingsDefault::Flag));
    ShowSubmarineCheck->setChecked(file.ReadBool(Section, ShowSubmarine, SettingsDefault::Flag));
    ShowDiverCheck->setChecked(file.ReadBool(Section, ShowDiver, SettingsDefault::Flag));
    // Selecting a button draws the preview already; -1 selects none and draws nothing yet.
    BackgroundBox->SetItemIndex(file.ReadInteger(Section, Background, SettingsDefault::Background));
    MessageEdit->setText(QString::fromStdString(file.ReadString(Section, Message, "")));
    CustomPicEdit->setText(QString::fromStdString(file.ReadString(Section, CustomPicture, "")));
    ShowBackgroundPreview();
}

// Writes every value in one pass. A refused write throws EIniFileException; the values written
// before it stay in the file.
void TKonfiguration::SaveSettings()
{
    using namespace SettingsKey;
    ProfileFile file(IniFileName());
    file.WriteInteger(Section, Speed, SpeedBar->value());
    file.WriteBool(Section, EnableSound, EnableSoundCheck->isChecked());
    file.WriteBool(Section, ShowBubbles, ShowBubblesCheck->isChecked());
    file.WriteBool(Section, ShowSubmarine, ShowSubmarineCheck->isChecked());
    file.WriteBool(Section, ShowDiver, ShowDiverCheck->isChecked());
    file.WriteInteger(Section, Background, BackgroundBox->ItemIndex());
    file.WriteString(Section, Message, MessageEdit->text().toStdString());
    file.WriteString(Section, CustomPicture, CustomPicEdit->text().toStdString());
}

// Shows the thumbnail of the selected background, shrunk to the preview. "Random" shows the
// first or the second thumbnail, drawn from the dialog's generator, which is never seeded: every
// run shows the same sequence. With nothing selected the preview is white.
void TKonfiguration::ShowBackgroundPreview()
{
    const qreal ratio = PrevImage->devicePixelRatioF();
    const int width = static_cast<int>(std::lround(PrevImage->width() * ratio));
    const int height = static_cast<int>(std::lround(PrevImage->height() * ratio));

    Bitmap scratch;
    Bitmap picture(width, height);
    int index = BackgroundBox->ItemIndex();
    if (index >= 3)
        index = static_cast<int>(random_.RandomBelow(2));
    PrevImgList.GetBitmap(index, scratch);
    if (!scratch.Empty())
        picture.StretchDraw(scratch, picture.Bounds());

    previewPicture_ = QImage(reinterpret_cast<const uchar*>(picture.Pixels()), picture.Width(),
                             picture.Height(), picture.Stride(), QImage::Format_RGB32)
                          .copy();
    QPixmap shown = QPixmap::fromImage(previewPicture_);
    shown.setDevicePixelRatio(ratio);
    PrevImage->setPixmap(shown);
}

void TKonfiguration::OKButtonClick()
{
    try {
        SaveSettings();
    } catch (const EIniFileException& refused) {
        QMessageBox::critical(this, QString::fromUtf8(kApplicationTitle),
                              QString::fromStdString(refused.what()) + QLatin1Char('.'));
        return;
    }
    accept();
}

void TKonfiguration::CancelButtonClick()
{
    reject();
}

void TKonfiguration::BackgroundBoxClick()
{
    ShowBackgroundPreview();
}

void TKonfiguration::CustomPicFindButtonClick()
{
    if (!OpenDialog1) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    }
    OpenDialog1->setNameFilter(QStringLiteral("Bitmap files (*.bmp)"));
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog1->selectedFiles();
    if (!chosen.isEmpty())
        CustomPicEdit->setText(
            QDir::toNativeSeparators(QFileInfo(chosen.first()).absoluteFilePath()));
}

void TKonfiguration::eMailAdrLabelClick()
{
    opener_(MailLinkTarget(eMailAdrLabel->text()));
}

void TKonfiguration::HomepageAdrLabelClick()
{
    opener_(HomepageLinkTarget(HomepageAdrLabel->text()));
}

void TKonfiguration::PayPalBtnClick()
{
    opener_(QString::fromStdString(DonationLinkTarget(PaymentHost(), MakerEmail())));
}

// A focused button takes Enter as a click, as push buttons do on the desktop; Escape closes the
// dialog without writing.
void TKonfiguration::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

}
