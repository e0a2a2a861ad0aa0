// SPDX-License-Identifier: MIT
#include "qt/config/Konfiguration.h"

#include "core/assets/AssetCatalog.h"
#include "core/assets/EmbeddedFiles.h"
#include "core/config/DialogLayout.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/Settings.h"
#include "qt/config/Glyph.h"
#include "qt/config/LinkLabel.h"
#include "qt/config/RadioGroup.h"
#include "qt/app/Roads.h"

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

QRect At(DialogPlace place)
{
    return {place.X, place.Y, place.W, place.H};
}

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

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
    font.setPixelSize(DialogLayout::FontHeight);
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
    setWindowTitle(Text(DialogText::Caption));
    // A fixed dialog frame with a close box and no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    setFixedSize(DialogLayout::ClientWidth, DialogLayout::ClientHeight);
    CreateControls();
    SetTabOrder();
    FormCreate();
}

void TKonfiguration::CreateControls()
{
    const qreal ratio = devicePixelRatioF();

    using namespace DialogLayout;
    namespace T = DialogText;
    SpeedBox = GroupBox(Text(T::SpeedBox), this, At(DialogLayout::SpeedBox));
    SpeedBar = new QSlider(Qt::Horizontal, SpeedBox);
    SpeedBar->setGeometry(At(DialogLayout::SpeedBar));
    SpeedBar->setRange(SpeedMin, SpeedMax);
    SpeedBar->setValue(SpeedMin);
    SpeedBar->setTickPosition(QSlider::TicksBelow);
    SpeedBar->setTickInterval(1);
    SpeedBar->setSingleStep(SpeedLineStep);
    SpeedBar->setPageStep(SpeedPageStep);

    EnableSoundCheck = CheckBox(Text(T::EnableSound), this, At(DialogLayout::EnableSoundCheck));
    OKButton = PushButton(Text(T::OK), this, At(DialogLayout::OKButton));
    CancelButton = PushButton(Text(T::Cancel), this, At(DialogLayout::CancelButton));

    // The speed scale: a wedge that grows from slow to fast, its white ground left out.
    Image1 = new QLabel(SpeedBox);
    Image1->setGeometry(At(DialogLayout::Image1));
    Image1->setPixmap(ScaledPixmap(WithCornerColourTransparent(EmbeddedImage("speedscale.png")),
                                   Image1->size(), ratio));

    ShowBubblesCheck = CheckBox(Text(T::ShowBubbles), this, At(DialogLayout::ShowBubblesCheck));
    ShowSubmarineCheck =
        CheckBox(Text(T::ShowSubmarine), this, At(DialogLayout::ShowSubmarineCheck));

    QStringList choices;
    for (const char* choice : T::BackgroundChoices)
        choices.append(Text(choice));
    BackgroundBox = new RadioGroup(Text(T::BackgroundBox), choices, this);
    BackgroundBox->setGeometry(At(DialogLayout::BackgroundBox));

    PreviewBox = GroupBox(Text(T::PreviewBox), this, At(DialogLayout::PreviewBox));
    PrevImage = new QLabel(PreviewBox);
    PrevImage->setGeometry(At(DialogLayout::PrevImage));
    PrevImgList = EmbeddedAssets().PrevImgList;

    ShowDiverCheck = CheckBox(Text(T::ShowDiver), this, At(DialogLayout::ShowDiverCheck));

    MessageBox = GroupBox(Text(T::MessageBox), this, At(DialogLayout::MessageBox));
    MessageEdit = EditBox(MessageBox, At(DialogLayout::MessageEdit));

    CustomPicBox = GroupBox(Text(T::CustomPicBox), this, At(DialogLayout::CustomPicBox));
    CustomPicEdit = EditBox(CustomPicBox, At(DialogLayout::CustomPicEdit));
    CustomPicFindButton =
        PushButton(QString(), CustomPicBox, At(DialogLayout::CustomPicFindButton));
    const QSize folder(FolderGlyphSize, FolderGlyphSize);
    CustomPicFindButton->setIcon(QIcon(
        ScaledPixmap(WithCornerColourTransparent(EmbeddedImage("folder.png")), folder, ratio)));
    CustomPicFindButton->setIconSize(folder);
    CustomPicFindButton->setToolTip(Text(T::FindPicture));
    OpenDialog1 = nullptr; // made when the find button is first pressed

    PayPalBtn = PushButton(QString(), this, At(DialogLayout::PayPalBtn));
    const QSize donation(DonationGlyphWidth, DonationGlyphHeight);
    PayPalBtn->setIcon(QIcon(
        ScaledPixmap(WithCornerColourTransparent(EmbeddedImage("donate.png")), donation, ratio)));
    PayPalBtn->setIconSize(donation);

    const DialogPlace homepage = DialogLayout::HomepageLabel;
    const DialogPlace homepageAdr = DialogLayout::HomepageAdrLabel;
    const DialogPlace email = DialogLayout::eMailLabel;
    const DialogPlace emailAdr = DialogLayout::eMailAdrLabel;
    AboutBox = GroupBox(Text(T::AboutBox), this, At(DialogLayout::AboutBox));
    HomepageLabel = TextLabel<QLabel>(Text(T::HomepageLabel), AboutBox, homepage.X, homepage.Y);
    HomepageAdrLabel = TextLabel<LinkLabel>(QString::fromStdString(MakerHomepageHost()), AboutBox,
                                            homepageAdr.X, homepageAdr.Y);
    eMailLabel = TextLabel<QLabel>(Text(T::eMailLabel), AboutBox, email.X, email.Y);
    eMailAdrLabel = TextLabel<LinkLabel>(QString::fromStdString(MakerEmail()), AboutBox, emailAdr.X,
                                         emailAdr.Y);
    CopyRightLabel = new QLabel(QString::fromStdString(MakerNotice()), AboutBox);
    CopyRightLabel->setGeometry(At(DialogLayout::CopyRightLabel));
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

// The model reads the file (and draws the thumbnail as the selection and the load's end do);
// the controls show what it read. Selecting the button here raises the group's click, which
// finds the model's selection unchanged and draws nothing more.
void TKonfiguration::LoadSettings()
{
    model_.Load(IniFileName());
    const DialogValues& v = model_.Values;
    SpeedBar->setValue(v.Speed);
    EnableSoundCheck->setChecked(v.EnableSound);
    ShowBubblesCheck->setChecked(v.ShowBubbles);
    ShowSubmarineCheck->setChecked(v.ShowSubmarine);
    ShowDiverCheck->setChecked(v.ShowDiver);
    BackgroundBox->SetItemIndex(v.Background);
    MessageEdit->setText(QString::fromStdString(v.Message));
    CustomPicEdit->setText(QString::fromStdString(v.CustomPicture));
    ShowThumbnail();
}

// Writes every value in one pass. A refused write throws EIniFileException; the values written
// before it stay in the file.
void TKonfiguration::SaveSettings()
{
    DialogValues& v = model_.Values;
    v.Speed = SpeedBar->value();
    v.EnableSound = EnableSoundCheck->isChecked();
    v.ShowBubbles = ShowBubblesCheck->isChecked();
    v.ShowSubmarine = ShowSubmarineCheck->isChecked();
    v.ShowDiver = ShowDiverCheck->isChecked();
    v.Background = BackgroundBox->ItemIndex();
    v.Message = MessageEdit->text().toStdString();
    v.CustomPicture = CustomPicEdit->text().toStdString();
    model_.Save(IniFileName());
}

// Draws the selected background's thumbnail anew ("Random" draws from the dialog's generator).
void TKonfiguration::ShowBackgroundPreview()
{
    model_.DrawThumbnail();
    ShowThumbnail();
}

// The model's thumbnail shrunk to the preview; with none, the preview is white.
void TKonfiguration::ShowThumbnail()
{
    const qreal ratio = PrevImage->devicePixelRatioF();
    const int width = static_cast<int>(std::lround(PrevImage->width() * ratio));
    const int height = static_cast<int>(std::lround(PrevImage->height() * ratio));

    Bitmap scratch;
    Bitmap picture(width, height);
    PrevImgList.GetBitmap(model_.Thumbnail(), scratch);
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

// The group says a button became the selected one; a selection the model already holds (the
// load's own) draws nothing.
void TKonfiguration::BackgroundBoxClick()
{
    if (model_.SelectBackground(BackgroundBox->ItemIndex()))
        ShowThumbnail();
}

void TKonfiguration::CustomPicFindButtonClick()
{
    if (!OpenDialog1) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    }
    OpenDialog1->setNameFilter(Text(DialogText::BitmapFilterName));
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
