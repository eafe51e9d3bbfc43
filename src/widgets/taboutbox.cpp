/*
 * Builds the about dialog from a raised panel and a centred Close button. The panel holds the
 * program picture beside bold name and version lines and a licence line, two sunken rules, and the
 * image library's logo with a link label. Pressing the link opens the library's home page through
 * the desktop's URL handler. Close accepts the dialog. Helpers in the anonymous namespace create
 * the labels and rules with object names already set.
 */
#include "widgets/taboutbox.h"

#include "widgets/artwork.h"
#include "widgets/dialogparts.h"
#include "widgets/linklabel.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The pixmap is stretched to the label's fixed size. Callers request each picture at that same
// logical size, at the finest screen ratio, so it stays sharp on high-density screens.
QLabel* pictureLabel(const QString& name, const QPixmap& picture, QSize size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(size);
    label->setScaledContents(true);
    label->setPixmap(picture);
    return label;
}

QLabel* boldLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A sunken horizontal line that separates parts of the panel.
QFrame* bevel(const QString& name, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    // The flags give a title bar with a close button and no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSkyBlueBackground(this);

    auto* close =
        new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setFlat(true);
    close->setMinimumSize(76, 22);
    // Close accepts the dialog rather than rejecting it, so a caller sees Accepted whichever way
    // the box is closed with it.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 7);
    layout->addWidget(makePanel());
    layout->addLayout(buttons);
    setMinimumSize(304, 272);
}

// Static, so code outside the dialog can reach the same page without opening it.
QUrl TAboutBox::libraryHomePage() {
    return QUrl(QStringLiteral("https://freeimage.sourceforge.io/"));
}

QWidget* TAboutBox::makePanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setMinimumSize(289, 225);
    // One ratio is read once and passed to both pictures, so they are drawn for the same screen
    // density.
    const qreal ratio = Artwork::finestRatio();

    auto* names = new QVBoxLayout;
    names->setContentsMargins(0, 15, 0, 0);
    names->setSpacing(8);
    names->addWidget(boldLabel(QStringLiteral("ProductName"), QStringLiteral("Vantorix"), panel));
    names->addWidget(boldLabel(QStringLiteral("Version"), QStringLiteral("Version : 1.0"), panel));
    auto* licence = new QLabel(QStringLiteral("GPL-3.0-or-later"), panel);
    licence->setObjectName(QStringLiteral("Licence"));
    names->addWidget(licence);
    names->addStretch();
    auto* top = new QHBoxLayout;
    top->setSpacing(13);
    top->addWidget(pictureLabel(QStringLiteral("ProgramIcon"), Artwork::programPicture(QSize(115, 68), ratio),
                                QSize(115, 68), panel));
    // Stretch factor 1 gives the name column all the width the icon does not take.
    top->addLayout(names, 1);

    auto* link = new LinkLabel(QStringLiteral("The FREEIMAGE Project"), panel);
    link->setObjectName(QStringLiteral("Label1"));
    // The link label reports clicks through its own clicked signal, which is tied to opening the
    // home page.
    connect(link, &LinkLabel::clicked, this, &TAboutBox::Label1Click);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(26, 0, 0, 0);
    bottom->setSpacing(8);
    bottom->addWidget(pictureLabel(QStringLiteral("Image1"), Artwork::libraryLogo(QSize(80, 20), ratio),
                                   QSize(80, 20), panel));
    bottom->addWidget(link);
    bottom->addStretch();

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 5, 6, 8);
    layout->addLayout(top);
    // The stretches 3 and 2 share spare height between the gap above the first rule and the gap
    // between the two rules. For example, 50 spare pixels become 30 above and 20 between.
    layout->addStretch(3);
    layout->addWidget(bevel(QStringLiteral("Bevel1"), panel));
    layout->addStretch(2);
    layout->addWidget(bevel(QStringLiteral("Bevel2"), panel));
    layout->addLayout(bottom);
    return panel;
}

void TAboutBox::Label1Click() {
    // The outcome of openUrl is not checked, so a failure leaves the dialog as it was without any
    // message.
    QDesktopServices::openUrl(libraryHomePage());
}
