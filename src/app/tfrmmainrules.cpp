// The rules that keep the option controls consistent with each other.
#include "app/tfrmmain.h"

#include "app/sizetext.h"
#include "app/titemview.h"
#include "core/ensurefolder.h"
#include "core/writableplaces.h"
#include "jobs/outputformats.h"
#include "widgets/messagebox.h"
#include "widgets/qualitybox.h"
#include "widgets/tpicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

void TfrmMain::UpdateSizeControls() {
    const bool asItIs = cbxImageAsItIs->isChecked();
    edtImageWidth->setEnabled(!asItIs);
    edtImageHeight->setEnabled(!asItIs);
    cbximageWidthUnits->setEnabled(!asItIs);
}

// "Quality :" is for the lossy rows only; its value stays for the next lossy choice, except that
// "Lossless" becomes 100 on a row without a lossless mode.
void TfrmMain::offerQualityForFormat() {
    const OutputFormatRow* row = outputFormatAt(cbxImageConvertTo->currentIndex());
    edtImageQuality->setEnabled(row && takesQuality(*row));
    edtImageQuality->offerLossless(!row || !takesQuality(*row) || offersLossless(*row));
}

void TfrmMain::cbxImageConvertToChange() {
    const bool tiff = cbxImageConvertTo->currentIndex() == kTiffFormatIndex;
    offerQualityForFormat();
    cbxMultiBitmapSaving->setEnabled(tiff);
    cbxSaveToTiff->setEnabled(tiff);
    if (!tiff)
        cbxSaveToTiff->setChecked(false);
}

// Also the reaction of "Upload files when work is finished": either way the converted-files folder
// goes back to its default while its own option is off.
void TfrmMain::cbxMoveConvertedClick() {
    if (cbxMoveConverted->isChecked()) {
        imgGetMoveFolder->setEnabled(true);
        return;
    }
    imgGetMoveFolder->setEnabled(false);
    edtConvMovePath->setText(defaultConvertedFolder());
    ensureFolder(edtConvMovePath->text());
}

void TfrmMain::applyViewStyle(int index) {
    if (index >= TItemView::IconStyle && index <= TItemView::SmallIconStyle)
        lvItems->setViewStyle(TItemView::Style(index));
}

void TfrmMain::cbxViewStyleChange() {
    applyViewStyle(cbxViewStyle->currentIndex());
}

// Re-expresses both sizes in the new units by way of whole pixels. A size that is not a number stops
// the conversion: both texts stay as they were and the units list goes back to the units they are in,
// so that the list never names units the numbers are not in.
void TfrmMain::cbximageWidthUnitsChange() {
    const int units = cbximageWidthUnits->currentIndex();
    const QLocale locale;
    QStringList converted;
    for (const QLineEdit* edit : {edtImageWidth, edtImageHeight}) {
        const std::optional<QString> text = convertSizeText(edit->text(), PrevWidthUnits, units, locale);
        if (!text) {
            MessageBox::error(this,
                              QStringLiteral("'%1' is not a valid floating point value").arg(edit->text()));
            cbximageWidthUnits->setCurrentIndex(PrevWidthUnits);
            return;
        }
        converted << *text;
    }
    edtImageWidth->setText(converted.at(0));
    edtImageHeight->setText(converted.at(1));
    PrevWidthUnits = units;
}

bool TfrmMain::filterSizeKey(QObject* edit, const QKeyEvent* event) {
    const QString typed = event->text();
    const int key = event->key();
    if (typed.size() != 1 || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
        key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Delete)
        return false;
    // Shortcuts such as Ctrl+C arrive as control characters; only backspace among them is a character.
    if (typed.at(0).isNull() || (typed.at(0) < u' ' && typed.at(0) != u'\b'))
        return false;
    const QString current = static_cast<QLineEdit*>(edit)->text();
    const QChar separator = QLocale().decimalPoint().at(0);
    return !acceptsSizeCharacter(typed.at(0), cbximageWidthUnits->currentIndex(), current, separator);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == stvDirectory->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel))
        m_keepTreeInView = false;
    if ((watched == edtImageWidth || watched == edtImageHeight) && event->type() == QEvent::KeyPress)
        return filterSizeKey(watched, static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// 1 is the images panel; the other panels are not offered, so nothing else comes to the front.
void TfrmMain::showSetupPanel(int panel) {
    if (panel == 1)
        pnlImagesSetup->raise();
}

void TfrmMain::connectOptionReactions() {
    connect(cbxImageAsItIs, &QCheckBox::toggled, this, &TfrmMain::UpdateSizeControls);
    connect(cbViewLog, &QCheckBox::toggled, this, &TfrmMain::UpdateSizeControls);
    connect(cbxImageConvertTo, &QComboBox::activated, this, &TfrmMain::cbxImageConvertToChange);
    connect(cbxMoveConverted, &QCheckBox::toggled, this, &TfrmMain::cbxMoveConvertedClick);
    connect(cbUploadFiles, &QCheckBox::toggled, this, &TfrmMain::cbxMoveConvertedClick);
    connect(cbxViewStyle, &QComboBox::activated, this, &TfrmMain::cbxViewStyleChange);
    connect(cbximageWidthUnits, &QComboBox::activated, this, &TfrmMain::cbximageWidthUnitsChange);
    connect(cbFullListMode, &QCheckBox::toggled, this, &TfrmMain::cbFullListModeClick);
    connect(cbIncludeSubfolder, &QCheckBox::toggled, this, &TfrmMain::cbFullListModeClick);
    connect(cbSource, &QComboBox::activated, this, &TfrmMain::cbSourceChange);
    connect(sbtnResetSettings, &TPicButton::clicked, this, &TfrmMain::ResetSettings);
    connect(pbOpenFolder, &TPicButton::clicked, this, &TfrmMain::pbOpenFolderClick);
    connect(imgGetMoveFolder, &TPicButton::clicked, this, &TfrmMain::imgGetMoveFolderClick);
    connect(imgGetDownFolder, &TPicButton::clicked, this, &TfrmMain::imgGetDownFolderClick);
    connect(pbDownFTPSettings, &TPicButton::clicked, this, &TfrmMain::pbDownFTPSettingsClick);
    connect(pbUpFTPSettings, &TPicButton::clicked, this, &TfrmMain::pbUpFTPSettingsClick);
    connectStoredValueReleases();
}
