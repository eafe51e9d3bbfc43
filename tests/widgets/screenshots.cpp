// Writes pictures of the picture buttons and the small windows for the README:
//   widget_screenshots OUTPUT_FOLDER [SUFFIX]
// Runs offscreen; QT_SCALE_FACTOR=2 shows how they look on a high-DPI screen.
#include "widgets/artwork.h"
#include "widgets/buttonart.h"
#include "widgets/dialogparts.h"
#include "widgets/taboutbox.h"
#include "widgets/tfrmfoldercreator.h"
#include "widgets/tfrmpathchoose.h"
#include "widgets/tfrmsplash.h"
#include "widgets/tpicbutton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>

namespace {

struct Dressing {
    const char* caption;
    ButtonSymbol symbol;
    QSize size;
};

const Dressing toolBar[] = {
    {"Check all", ButtonSymbol::CheckAll, {61, 56}},
    {"Uncheck all", ButtonSymbol::UncheckAll, {61, 56}},
    {"Switch selected", ButtonSymbol::SwitchSelected, {61, 56}},
    {"Convert", ButtonSymbol::Convert, {61, 56}},
    {"Print", ButtonSymbol::Print, {61, 56}},
    {"About us", ButtonSymbol::About, {61, 56}},
    {"Help", ButtonSymbol::Help, {61, 56}},
    {"Exit", ButtonSymbol::Exit, {61, 56}},
};

const Dressing panel[] = {
    {"Open folder", ButtonSymbol::None, {100, 20}},     {"Download settings", ButtonSymbol::None, {115, 20}},
    {"Upload settings", ButtonSymbol::None, {115, 20}}, {"Connect", ButtonSymbol::Connect, {90, 22}},
    {"Disconnect", ButtonSymbol::Disconnect, {90, 22}}, {"Ok", ButtonSymbol::None, {80, 20}},
    {"Cancel", ButtonSymbol::None, {80, 20}},           {"Create folder", ButtonSymbol::None, {80, 20}},
};

// Puts a button into one of its four looks the way the user would.
void pose(TPicButton* button, int look) {
    // Look 0 leaves the button as it is. The press goes to the child named innerPicture, not to
    // the button, while hover is sent to the button itself.
    QWidget* picture = button->findChild<QWidget*>(QStringLiteral("innerPicture"));
    if (look == 1) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &enter);
    } else if (look == 2) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &press);
    } else if (look == 3) {
        button->setEnabled(false);
    }
}

// Lays out a label and count dressed buttons for each of the four looks. Each look takes (count +
// columns - 1) / columns rows, so 8 buttons in 4 columns fill rows 0-1 normal, 2-3 hover, 4-5
// pressed and 6-7 disabled. Buttons sit in columns 1 to 4, after the label column.
QWidget* buttonSheet(const Dressing* dressings, int count, int columns) {
    auto* sheet = new QWidget;
    setSkyBlueBackground(sheet);
    auto* grid = new QGridLayout(sheet);
    grid->setSpacing(6);
    const char* looks[] = {"normal", "hover", "pressed", "disabled"};
    for (int look = 0; look < 4; ++look) {
        grid->addWidget(new QLabel(QString::fromLatin1(looks[look]), sheet),
                        look * ((count + columns - 1) / columns), 0);
        for (int i = 0; i < count; ++i) {
            auto* button = new TPicButton(sheet);
            button->setFixedSize(dressings[i].size);
            dressButton(button, QString::fromLatin1(dressings[i].caption), dressings[i].symbol);
            grid->addWidget(button, look * ((count + columns - 1) / columns) + i / columns, 1 + i % columns);
        }
    }
    sheet->show();
    // Posing relies on findChildren listing the buttons in the order they were made, so button i
    // belongs to look i / count; with count 8, buttons 8 to 15 get hover.
    const QList<TPicButton*> buttons = sheet->findChildren<TPicButton*>();
    for (int i = 0; i < buttons.size(); ++i)
        pose(buttons[i], i / count);
    return sheet;
}

void save(QWidget* widget, const QString& folder, const QString& name) {
    widget->show();
    // The folder tree reads the disk on a thread of its own; give it a moment to fill in.
    QElapsedTimer settling;
    settling.start();
    // Events are processed in slices of at most 50 ms for 700 ms in all before the grab.
    while (settling.elapsed() < 700)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // grab paints the widget into a pixmap, saved in folder under name.
    widget->grab().save(QDir(folder).filePath(name));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    // Without arguments the pictures go to the current folder with no suffix; a suffix keeps two
    // runs, such as a scaled one, apart in one folder.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(folder);

    // The sheets have no parent, so these pointers own and delete them; the windows below live on
    // the stack and are grabbed in turn.
    std::unique_ptr<QWidget> toolBarSheet(buttonSheet(toolBar, std::size(toolBar), 8));
    save(toolBarSheet.get(), folder, QStringLiteral("toolbar-buttons%1.png").arg(suffix));
    std::unique_ptr<QWidget> panelSheet(buttonSheet(panel, std::size(panel), 4));
    save(panelSheet.get(), folder, QStringLiteral("dialog-buttons%1.png").arg(suffix));

    TAboutBox about;
    save(&about, folder, QStringLiteral("about%1.png").arg(suffix));
    TfrmSplash splash;
    save(&splash, folder, QStringLiteral("splash%1.png").arg(suffix));
    TfrmPathChoose chooser;
    // The chooser starts in /usr/share. The creator, parented to it, shows the Converted path
    // preset under that folder, and its callback claims every tree move succeeds.
    chooser.setFolder(QStringLiteral("/usr/share"));
    save(&chooser, folder, QStringLiteral("path-selector%1.png").arg(suffix));
    TfrmFolderCreator creator(&chooser, [](const QString&) { return true; });
    creator.setPath(TfrmFolderCreator::presetPath(QStringLiteral("/usr/share")));
    save(&creator, folder, QStringLiteral("new-folder%1.png").arg(suffix));
    return 0;
}
