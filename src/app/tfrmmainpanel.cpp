// The controls of the option panel: general options above, conversion and printing options below.
#include "app/tfrmmain.h"

#include "core/writableplaces.h"
#include "jobs/outputformats.h"
#include "widgets/buttonart.h"
#include "widgets/dialogparts.h"
#include "widgets/qualitybox.h"
#include "widgets/tpicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Builds a sunken horizontal line that the panels place between groups of controls.
QFrame* rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The button keeps the given size whatever room the layout offers. The caption is handed to
// dressButton rather than set on the button directly, and the Latin-1 object name identifies the
// button.
TPicButton* panelButton(const char* objectName, const QString& caption, QSize size, QWidget* parent) {
    auto* button = new TPicButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFixedSize(size);
    dressButton(button, caption);
    return button;
}

// The box starts with "/" and is both read-only and disabled, so the user cannot type into it and
// its text changes only through code. For example, cbxMoveConvertedClick writes the default
// converted-files folder into edtConvMovePath.
QLineEdit* pathEdit(const char* objectName, QWidget* parent) {
    auto* edit = new QLineEdit(QStringLiteral("/"), parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}

// The widget at position stretchAt gets stretch factor 1 and every other widget gets 0. With
// row({a, b}, 0), a takes all spare width and b keeps its size hint. With the default -1, no
// widget stretches and a trailing stretch pushes them all to the left. An index past the last
// widget stretches nothing and adds no trailing stretch.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, int stretchAt = -1) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (QWidget* w : widgets)
        line->addWidget(w, i++ == stretchAt ? 1 : 0);
    if (stretchAt < 0)
        line->addStretch(1);
    return line;
}

}  // namespace

// The caption and object name are read as Latin-1, so captions passed here must be plain Latin-1
// text.
QCheckBox* TfrmMain::makeCheckBox(const char* objectName, const char* caption, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

// Entries take indices in the order given, and other code works on those indices rather than on
// the texts. For example, isRemoteSource treats index 1 of cbSource as the FTP source.
QComboBox* TfrmMain::makeSelector(const char* objectName, const QStringList& entries, QWidget* parent) {
    auto* selector = new QComboBox(parent);
    selector->setObjectName(QString::fromLatin1(objectName));
    selector->addItems(entries);
    // Long entries show in the open list; the closed selector fits the panel.
    selector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    selector->setMinimumContentsLength(8);
    return selector;
}

// The order of the entries matters. applyViewStyle hands the view-style index straight to
// TItemView and applies only indices from IconStyle to SmallIconStyle. cbSource's second entry,
// "FTP", is what isRemoteSource tests for.
QWidget* TfrmMain::makeSwitcherSourceGroup(QWidget* parent) {
    auto* group = new QWidget(parent);
    cbxViewStyle = makeSelector("cbxViewStyle",
                                {QStringLiteral("Icon"), QStringLiteral("List"), QStringLiteral("Report"),
                                 QStringLiteral("Small Icon")},
                                group);
    cbxSortBy = makeSelector(
        "cbxSortBy",
        {QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Size")},
        group);
    cbxFolderPlace =
        makeSelector("cbxFolderPlace",
                     {QStringLiteral("Undefined"), QStringLiteral("First"), QStringLiteral("Last")}, group);
    cbSource = makeSelector("cbSource", {QStringLiteral("Drive"), QStringLiteral("FTP")}, group);
    // Zero margins line the form up with the rest of the panel column, and AllNonFixedFieldsGrow
    // lets the selectors widen to the column's width.
    auto* form = new QFormLayout(group);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("View style :"), cbxViewStyle);
    form->addRow(QStringLiteral("Sort by :"), cbxSortBy);
    form->addRow(QStringLiteral("Folder placement :"), cbxFolderPlace);
    form->addRow(QStringLiteral("Files source :"), cbSource);
    return group;
}

// Builds five rows, each with stretchAt 0, so the check box, label or path box takes the spare
// width while its button or folder image keeps its fixed size.
QWidget* TfrmMain::makeSwitcherFoldersGroup(QWidget* parent) {
    auto* group = new QWidget(parent);
    cbxMoveConverted = makeCheckBox("cbxMoveConverted", "Save converted files to :", group);
    pbOpenFolder = panelButton("pbOpenFolder", QStringLiteral("Open folder"), {100, 20}, group);
    edtConvMovePath = pathEdit("edtConvMovePath", group);
    imgGetMoveFolder = makeFolderImage(QStringLiteral("imgGetMoveFolder"), group);
    auto* downLabel = new QLabel(QStringLiteral("Save downloaded files to :"), group);
    pbDownFTPSettings =
        panelButton("pbDownFTPSettings", QStringLiteral("Download settings"), {115, 20}, group);
    edtDownSavePath = pathEdit("edtDownSavePath", group);
    imgGetDownFolder = makeFolderImage(QStringLiteral("imgGetDownFolder"), group);
    cbUploadFiles = makeCheckBox("cbUploadFiles", "Upload files when work is finished", group);
    pbUpFTPSettings = panelButton("pbUpFTPSettings", QStringLiteral("Upload settings"), {115, 20}, group);

    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row({cbxMoveConverted, pbOpenFolder}, 0));
    column->addLayout(row({edtConvMovePath, imgGetMoveFolder}, 0));
    column->addLayout(row({downLabel, pbDownFTPSettings}, 0));
    column->addLayout(row({edtDownSavePath, imgGetDownFolder}, 0));
    column->addLayout(row({cbUploadFiles, pbUpFTPSettings}, 0));
    return group;
}

// Builds the panel's controls and stores their pointers in members. connectOptionReactions
// connects to these pointers, for example cbViewLog and sbtnResetSettings, so this panel must be
// built before that call.
QWidget* TfrmMain::makeSwitcherPanel() {
    tbarPanelSwitcher = new QWidget(this);
    tbarPanelSwitcher->setObjectName(QStringLiteral("tbarPanelSwitcher"));
    QWidget* p = tbarPanelSwitcher;
    cbFullListMode = makeCheckBox("cbFullListMode", "Show all files", p);
    cbIncludeSubfolder = makeCheckBox("cbIncludeSubfolder", "Search files in subfolders", p);
    cbHideZelvano = makeCheckBox("cbHideZelvano", "Hide Zelvano while working", p);
    cbViewLog = makeCheckBox("cbViewLog", "View log file", p);
    // The log folder is read once, when the tooltip is built.
    cbViewLog->setToolTip(QStringLiteral("The logs are kept in %1").arg(writablePlaces().logFolder));
    sbtnResetSettings = panelButton("sbtnResetSettings", QStringLiteral("Reset settings"), {300, 38}, p);

    auto* column = new QVBoxLayout(p);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cbFullListMode);
    column->addWidget(cbIncludeSubfolder);
    column->addWidget(rule(p));
    column->addWidget(makeSwitcherSourceGroup(p));
    column->addWidget(rule(p));
    column->addWidget(makeSwitcherFoldersGroup(p));
    column->addWidget(rule(p));
    column->addWidget(cbHideZelvano);
    column->addWidget(cbViewLog);
    column->addWidget(rule(p));
    column->addWidget(sbtnResetSettings, 0, Qt::AlignHCenter);
    return p;
}

// The box starts checked, and setChecked runs before connectOptionReactions ties it to
// UpdateSizeControls. No handler therefore disables the size controls at this point, so the loop
// below disables them by hand, matching that rule's enabled-when-unchecked state.
QWidget* TfrmMain::makeSizeGroup(QWidget* parent) {
    auto* group = new QWidget(parent);
    cbxImageAsItIs = makeCheckBox("cbxImageAsItIs", "Leave images sizes as is", group);
    cbxImageAsItIs->setChecked(true);
    edtImageWidth = new QLineEdit(QStringLiteral("640"), group);
    edtImageWidth->setObjectName(QStringLiteral("edtImageWidth"));
    edtImageHeight = new QLineEdit(QStringLiteral("480"), group);
    edtImageHeight->setObjectName(QStringLiteral("edtImageHeight"));
    cbximageWidthUnits = makeSelector(
        "cbximageWidthUnits",
        {QStringLiteral("Pixels"), QStringLiteral("Inches"), QStringLiteral("Sentimeters")}, group);
    for (QWidget* w : {static_cast<QWidget*>(edtImageWidth), static_cast<QWidget*>(edtImageHeight),
                       static_cast<QWidget*>(cbximageWidthUnits)})
        w->setEnabled(false);
    // eventFilter passes key presses on these two boxes to filterSizeKey. That function swallows
    // typed characters that acceptsSizeCharacter refuses for the current units.
    edtImageWidth->installEventFilter(this);
    edtImageHeight->installEventFilter(this);

    // The check box spans all three columns of row 0. The units selector spans rows 1 and 2 of
    // column 2 and sits centred between the width and height boxes.
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(cbxImageAsItIs, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Width :"), group), 1, 0);
    grid->addWidget(edtImageWidth, 1, 1);
    grid->addWidget(cbximageWidthUnits, 1, 2, 2, 1, Qt::AlignVCenter);
    grid->addWidget(new QLabel(QStringLiteral("Height :"), group), 2, 0);
    grid->addWidget(edtImageHeight, 2, 1);
    return group;
}

// Sets no check state here, so every printing option starts unchecked until other code sets it.
// The boxes appear in the order of the list below.
QWidget* TfrmMain::makePrintingGroup(QWidget* parent) {
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Printing options:"), group));
    cbReduceImage = makeCheckBox("cbReduceImage", "Reduce large image to fit", group);
    cbFitImage = makeCheckBox("cbFitImage", "Fit small image to page", group);
    cbRotateImage = makeCheckBox("cbRotateImage", "Rotate image for best fit", group);
    cbLeaveBorders = makeCheckBox("cbLeaveBorders", "Leave borders", group);
    cbCenterHorisontally = makeCheckBox("cbCenterHorisontally", "Center image horizontally", group);
    cbCenterVertically = makeCheckBox("cbCenterVertically", "Center image vertically", group);
    for (QCheckBox* box :
         {cbReduceImage, cbFitImage, cbRotateImage, cbLeaveBorders, cbCenterHorisontally, cbCenterVertically})
        column->addWidget(box);
    return group;
}

// The format entries come from outputFormatItemTexts. Their indices go to outputFormatAt and are
// compared with kTiffFormatIndex in cbxImageConvertToChange, so the list order and those lookups
// must agree.
QWidget* TfrmMain::makeImagesPanel() {
    pnlImagesSetup = new QWidget(this);
    pnlImagesSetup->setObjectName(QStringLiteral("pnlImagesSetup"));
    QWidget* p = pnlImagesSetup;
    cbxImageConvertTo = makeSelector("cbxImageConvertTo", outputFormatItemTexts(), p);
    edtImageQuality = new QualityBox(p);
    edtImageQuality->setObjectName(QStringLiteral("edtImageQuality"));
    // Both controls start disabled. Only cbxImageConvertToChange, run on QComboBox::activated,
    // enables them for the chosen format, so a format set from code leaves them as they are.
    edtImageQuality->setEnabled(false);
    cbxSaveToTiff = makeCheckBox("cbxSaveToTiff", "Build single tiff file", p);
    cbxSaveToTiff->setEnabled(false);
    cbxStripMetadata = makeCheckBox("cbxStripMetadata", "Remove location and camera data", p);
    cbxStripMetadata->setToolTip(
        QStringLiteral("Writes no EXIF, XMP or IPTC into the results: the place, the camera and the date go, "
                       "and so do XMP titles and IPTC keywords. Colour profiles stay."));
    // Kept for the conversion's multi-page rule; not offered on screen.
    cbxMultiBitmapSaving =
        makeSelector("cbxMultiBitmapSaving",
                     {QStringLiteral("as separate images"), QStringLiteral("only first frame")}, p);
    // cbxImageConvertToChange still switches its enabled state for the TIFF row, while hide keeps
    // it off screen.
    cbxMultiBitmapSaving->setEnabled(false);
    cbxMultiBitmapSaving->hide();

    auto* column = new QVBoxLayout(p);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rule(p));
    column->addWidget(new QLabel(QStringLiteral("Convert to : "), p));
    column->addWidget(cbxImageConvertTo);
    // Called without stretchAt, so the label and quality box keep their natural widths and a
    // trailing stretch holds them to the left.
    column->addLayout(row({new QLabel(QStringLiteral("Quality :"), p), edtImageQuality}));
    column->addWidget(cbxSaveToTiff);
    column->addWidget(cbxStripMetadata);
    column->addWidget(makeSizeGroup(p));
    column->addWidget(rule(p));
    // The printing options come last, under their own separating line.
    column->addWidget(makePrintingGroup(p));
    return p;
}
