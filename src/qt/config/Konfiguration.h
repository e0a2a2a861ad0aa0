// SPDX-License-Identifier: MIT
#pragma once

// The settings dialog: edits the saver's settings file and stores it on OK. It is a Qt view of
// the core's DialogModel (core/config/DialogModel.h), which loads, saves and picks the thumbnail,
// laid out as DialogLayout designs it.
//
// It works on the file alone (never on a settings record): it fills its controls from the file
// when it is made, and writes them back in one pass when OK is pressed. Every value lives in a
// control. Cancel, the close box and Escape close it without writing. A write that the system
// refuses is reported in an error box and the dialog stays open with its values, so OK can be
// pressed again.
//
// The layout is fixed at 408 x 458 device-independent pixels; Qt's high-dpi scaling enlarges it
// on dense screens as a whole.

#include "core/config/DialogModel.h"
#include "core/picture/ImageStrip.h"
#include "core/scene/Random.h"
#include "qt/config/KonfigLinks.h"

#include <QDialog>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace fish {

class LinkLabel;
class RadioGroup;

class TKonfiguration : public QDialog {
    Q_OBJECT
public:
    // Makes the controls and loads the settings file into them. Links go to opener (the desktop
    // by default).
    explicit TKonfiguration(LinkOpener opener = OpenWithDesktop, QWidget* parent = nullptr);

    void LoadSettings();
    void SaveSettings();
    void ShowBackgroundPreview();

    // The controls, in the order of the dialog's own declaration. They belong to the dialog.
    QGroupBox* SpeedBox;
    QSlider* SpeedBar;
    QCheckBox* EnableSoundCheck;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QLabel* Image1;
    QCheckBox* ShowBubblesCheck;
    QCheckBox* ShowSubmarineCheck;
    RadioGroup* BackgroundBox;
    QGroupBox* PreviewBox;
    QLabel* PrevImage;
    ImageStrip PrevImgList;
    QCheckBox* ShowDiverCheck;
    QGroupBox* MessageBox;
    QLineEdit* MessageEdit;
    QGroupBox* CustomPicBox;
    QLineEdit* CustomPicEdit;
    QPushButton* CustomPicFindButton;
    QFileDialog* OpenDialog1;
    QPushButton* PayPalBtn;
    QGroupBox* AboutBox;
    QLabel* HomepageLabel;
    LinkLabel* HomepageAdrLabel;
    QLabel* eMailLabel;
    LinkLabel* eMailAdrLabel;
    QLabel* CopyRightLabel;

    // The picture the preview shows now, in device pixels (101 x 80 on a screen of ordinary
    // density); null before the first drawing.
    QImage PreviewPicture() const { return previewPicture_; }

    // The generator that "Random" draws from: the dialog's own, never seeded, so every dialog
    // shows the same sequence from state 0.
    const RandomGenerator& Random() const { return model_.Random(); }

public slots:
    void OKButtonClick();
    void CancelButtonClick();
    void BackgroundBoxClick();
    void CustomPicFindButtonClick();
    void eMailAdrLabelClick();
    void HomepageAdrLabelClick();
    void PayPalBtnClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void CreateControls();
    void SetTabOrder();
    // Shows the model's thumbnail, shrunk to the preview.
    void ShowThumbnail();

    LinkOpener opener_;
    QImage previewPicture_;
    DialogModel model_;
};

}
