// The regions of the main window: button bar, FTP path bar, folder tree and item list, option
// panel, status line.
#include "app/tfrmmain.h"

#include "app/itemlistmodel.h"
#include "app/titemview.h"
#include "widgets/artwork.h"
#include "widgets/buttonart.h"
#include "widgets/dialogparts.h"
#include "widgets/foldertree.h"
#include "widgets/statuslabel.h"
#include "widgets/tpicbutton.h"

#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Each bar button gets this fixed size, and the bar's height is set to match it: 4 pixels of top
// margin, 56 of button and 5 of bottom margin add up to the bar's 65.
const QSize kBarButtonSize(61, 56);
// Used as the button bar layout's right margin, so Exit stands off the edge while the space
// between the buttons stays at 6.
constexpr int kExitGap = 7;

}  // namespace

// Stacks the four regions top to bottom. Only the middle region gets a stretch factor, so extra
// height goes to the tree, list and options while both bars keep their fixed heights. The widgets
// built here are the ones connectReactions wires, so this has to run first.
void TfrmMain::buildWindow() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Vantorix"));
    setSkyBlueBackground(this);
    // Disabled captions stay readable on the sky blue.
    QPalette readable = palette();
    // Text is set as well as WindowText, so disabled captions and disabled edit text share the
    // same colour, for example while BeginWork has the window disabled.
    readable.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x5a, 0x6e, 0x86));
    readable.setColor(QPalette::Disabled, QPalette::Text, QColor(0x5a, 0x6e, 0x86));
    setPalette(readable);
    // The minimum leaves room for the fixed-width option panel beside the splitter panes with
    // their minimum widths of 60 and 120.
    setMinimumSize(600, 490);
    resize(955, 704);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    layout->addWidget(makeButtonBar());
    layout->addWidget(makeFtpBar());
    // The only stretching region, so the bars and the status line keep their own heights as the
    // window grows.
    layout->addWidget(makeMiddle(), 1);
    layout->addWidget(makeStatusLine());
}

// Buttons are parented to Panel2, so makeButtonBar must create Panel2 before it calls this. The
// symbol arrives as an int and is cast back to ButtonSymbol for dressButton.
TPicButton* TfrmMain::makeBarButton(const char* objectName, const char* caption, int symbol) {
    auto* button = new TPicButton(Panel2);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFixedSize(kBarButtonSize);
    dressButton(button, QString::fromLatin1(caption), ButtonSymbol(symbol));
    return button;
}

QWidget* TfrmMain::makeButtonBar() {
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // This height equals the button height plus the layout's top and bottom margins (4 + 56 + 5).
    Panel2->setFixedHeight(65);
    pbCheckAll = makeBarButton("pbCheckAll", "Check all", int(ButtonSymbol::CheckAll));
    pbUnCheckAll = makeBarButton("pbUnCheckAll", "Uncheck all", int(ButtonSymbol::UncheckAll));
    pbSwitchSelected =
        makeBarButton("pbSwitchSelected", "Switch selected", int(ButtonSymbol::SwitchSelected));
    pbRun = makeBarButton("pbRun", "Convert", int(ButtonSymbol::Convert));
    pbPrint = makeBarButton("pbPrint", "Print", int(ButtonSymbol::Print));
    pbAbout = makeBarButton("pbAbout", "About us", int(ButtonSymbol::About));
    pbHelp = makeBarButton("pbHelp", "Help", int(ButtonSymbol::Help));
    pbExit = makeBarButton("pbExit", "Exit", int(ButtonSymbol::Exit));
    // Convert and Print wait for the settings to be loaded.
    pbRun->setEnabled(false);
    pbPrint->setEnabled(false);

    auto* bar = new QHBoxLayout(Panel2);
    bar->setContentsMargins(0, 4, kExitGap, 5);
    bar->setSpacing(6);
    // The order here is the left-to-right order on screen. The stretch added after them pushes
    // Exit away from the rest.
    for (TPicButton* b : {pbCheckAll, pbUnCheckAll, pbSwitchSelected, pbRun, pbPrint, pbAbout, pbHelp})
        bar->addWidget(b);
    bar->addStretch(1);
    // Exit keeps to the right end of the bar, 7 pixels from its edge, whatever the window's width.
    bar->addWidget(pbExit);
    return Panel2;
}

QWidget* TfrmMain::makeFtpBar() {
    pnlFTP = new QWidget(this);
    pnlFTP->setObjectName(QStringLiteral("pnlFTP"));
    // The bar's 28 pixels hold the 22-pixel buttons and the line edit without growing.
    pnlFTP->setFixedHeight(28);
    auto* label = new QLabel(QStringLiteral("Path :"), pnlFTP);
    edtFTPPath = new QLineEdit(pnlFTP);
    edtFTPPath->setObjectName(QStringLiteral("edtFTPPath"));
    imgFtpDirUp = new TPicButton(pnlFTP);
    imgFtpDirUp->setObjectName(QStringLiteral("imgFtpDirUp"));
    imgFtpDirUp->setFixedSize(22, 22);
    imgFtpDirUp->setToolTip(QStringLiteral("Up one folder"));
    // The caption reuses the tooltip text, so the wording is written only once.
    imgFtpDirUp->setCaption(imgFtpDirUp->toolTip());
    // If the icon theme has no "go-up" icon, QIcon::fromTheme gives a null icon and the button
    // shows no picture.
    imgFtpDirUp->setPic(QIcon::fromTheme(QStringLiteral("go-up")).pixmap(QSize(20, 20)));
    pbConnect = new TPicButton(pnlFTP);
    pbConnect->setObjectName(QStringLiteral("pbConnect"));
    pbConnect->setFixedSize(90, 22);
    dressButton(pbConnect, QStringLiteral("Connect"), ButtonSymbol::Connect);
    pbDisconnect = new TPicButton(pnlFTP);
    pbDisconnect->setObjectName(QStringLiteral("pbDisconnect"));
    pbDisconnect->setFixedSize(90, 22);
    dressButton(pbDisconnect, QStringLiteral("Disconnect"), ButtonSymbol::Disconnect);

    auto* bar = new QHBoxLayout(pnlFTP);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(label);
    bar->addWidget(edtFTPPath, 1);
    bar->addWidget(imgFtpDirUp);
    bar->addWidget(pbConnect);
    bar->addWidget(pbDisconnect);
    // Only Connect shows at first. The whole path bar stays hidden until cbSourceChange shows it
    // for the FTP source.
    pbDisconnect->hide();
    pnlFTP->hide();
    return pnlFTP;
}

// Shows only the model's first column, the name, sorted ascending. The model's other columns stay
// hidden.
void TfrmMain::makeFolderTree() {
    m_folderModel = makeFolderModel(this, true);
    stvDirectory = new QTreeView(this);
    stvDirectory->setObjectName(QStringLiteral("stvDirectory"));
    stvDirectory->setModel(m_folderModel);
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        stvDirectory->hideColumn(column);
    stvDirectory->setHeaderHidden(true);
    stvDirectory->setSortingEnabled(true);
    stvDirectory->sortByColumn(0, Qt::AscendingOrder);
    stvDirectory->setMinimumWidth(60);
}

void TfrmMain::makeItemView() {
    lvItems = new TItemView(this);
    lvItems->setObjectName(QStringLiteral("lvItems"));
    lvItems->setModel(m_items);
    lvItems->setMinimumWidth(120);
}

QWidget* TfrmMain::makeMiddle() {
    makeFolderTree();
    makeItemView();
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    // With collapsing off, the minimum widths of 60 for the tree and 120 for the list keep both
    // panes on screen whatever the user drags.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(stvDirectory);
    m_splitter->addWidget(lvItems);
    // Only the list (index 1) takes extra width when the window resizes, so the tree keeps the
    // width it was given.
    m_splitter->setStretchFactor(1, 1);
    // 400 is only a starting share; the splitter scales the sizes to its real width once laid out.
    m_splitter->setSizes({m_dirTreeWidth, 400});
    // Keeps m_dirTreeWidth in step with the tree's width after the user moves the handle.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_dirTreeWidth = stvDirectory->width(); });

    auto* middle = new QWidget(this);
    auto* row = new QHBoxLayout(middle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_splitter, 1);
    row->addWidget(makeOptionPanel());
    return middle;
}

QScrollArea* TfrmMain::makeOptionPanel() {
    sbSetup = new QScrollArea(this);
    sbSetup->setObjectName(QStringLiteral("sbSetup"));
    sbSetup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbSetup->setWidgetResizable(true);
    sbSetup->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(sbSetup);
    setSkyBlueBackground(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(8);
    column->addWidget(makeSwitcherPanel());
    column->addWidget(makeImagesPanel());
    column->addStretch(1);
    sbSetup->setWidget(content);
    // The design's width, or more where the desktop's font needs it.
    const int scrollBar = sbSetup->verticalScrollBar()->sizeHint().width();
    // For example, a content hint of 300 plus a 15-pixel scroll bar gives 315, so the width stays
    // 329; a hint of 340 gives 355.
    sbSetup->setFixedWidth(qMax(329, content->sizeHint().width() + scrollBar));
    return sbSetup;
}

// A message longer than the window is shortened in the middle; it never widens the window.
QWidget* TfrmMain::makeStatusLine() {
    // Uses StatusLabel, which shortens a long message in the middle so it never widens the window.
    pnlStatus = new StatusLabel(QStringLiteral("pnlStatus"), this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlStatus->setMinimumHeight(16);
    return pnlStatus;
}

void TfrmMain::setDirTreeWidth(int width) {
    m_dirTreeWidth = width;
    // Before the splitter has been laid out its width is 0, so the window's initial width of 955
    // stands in.
    const int total = m_splitter->width() > 0 ? m_splitter->width() : 955;
    // For example, width 200, a total of 955 and a handle of 5 give the list 750. qMax keeps the
    // list at 1 or more when the width asked for exceeds the total.
    m_splitter->setSizes({width, qMax(1, total - width - m_splitter->handleWidth())});
}
