/*
 * Exercises the folder chooser opened from a line edit, and the folder creator it opens, on a
 * fresh temporary tree. Each dialog goes to a handler set with ModalRunner::setNextHandler, which
 * plays the user while the dialog is up. TearDown fails the test when a queued handler was never
 * used. MessageBox::takeShownTexts returns the texts shown since its last call, so SetUp drains it
 * and each test compares only what it caused. FolderCreatorTest runs the creator alone, with a
 * callback that records where the tree was asked to move and answers treeCanShow.
 */
#include "widgets/messagebox.h"
#include "widgets/modalrunner.h"
#include "widgets/openpathchooser.h"
#include "widgets/tfrmfoldercreator.h"
#include "widgets/tfrmpathchoose.h"

#include "windowtesthelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace WindowTest;

namespace {

// The one text every creator failure below reports, whether the folder could not be made or the
// tree could not show it.
const QString creatingFailed = QStringLiteral("Error while creating folder.");

// The window that opens the chooser: a path box in a window, and a temporary folder tree
// (a/b below the temporary folder) to choose from.
class FolderDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(QDir(root()).mkpath(QStringLiteral("a/b")));
        edit = new QLineEdit(&opener);
        new QVBoxLayout(&opener);
        opener.layout()->addWidget(edit);
        MessageBox::takeShownTexts();
    }

    void TearDown() override { EXPECT_EQ(ModalRunner::discardHandlers(), 0) << "a dialog did not open"; }

    // Expected paths are built on the canonical form of the temporary folder, with any symbolic
    // links in it resolved.
    QString root() const { return QDir(temp.path()).canonicalPath(); }
    QString path(const QString& relative) const { return root() + QLatin1Char('/') + relative; }

    // Opens the chooser on text and lets act work on it in place of the user.
    bool openChooser(const QString& text, std::function<void(TfrmPathChoose&)> act) {
        edit->setText(text);
        // The handler is queued before openPathChooser runs, because the chooser reaches it during
        // that call. The cast assumes the next dialog is a TfrmPathChoose.
        ModalRunner::setNextHandler([act](QDialog& dialog) { act(static_cast<TfrmPathChoose&>(dialog)); });
        return openPathChooser(edit);
    }

    QTemporaryDir temp;
    QWidget opener;
    QLineEdit* edit = nullptr;
};

TEST_F(FolderDialogsTest, OkWritesTheFolderTheTreeWasSetTo) {
    int result = -1;
    EXPECT_TRUE(openChooser(path(QStringLiteral("a/")), [&](TfrmPathChoose& chooser) {
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Path selector"));
        EXPECT_EQ(child<QWidget>(&chooser, "Panel2")->property("text").toString(),
                  QStringLiteral("   Selected folder :"));
        clickPicButton(&chooser, "pbtnChoose");
        result = chooser.result();
    }));
    EXPECT_EQ(edit->text(), path(QStringLiteral("a")));
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(FolderDialogsTest, EnterChoosesEvenWhileTheTreeHasTheFocus) {
    openChooser(path(QStringLiteral("a")), [&](TfrmPathChoose& chooser) {
        auto* tree = child<QTreeView>(&chooser, "stvDirectory");
        // Moving the selection to the parent before Return shows that the written folder follows
        // the tree, not the text that opened the chooser.
        tree->setCurrentIndex(tree->currentIndex().parent());
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_FALSE(chooser.isVisible());
    });
    EXPECT_EQ(edit->text(), root());
}

TEST_F(FolderDialogsTest, CancelAndEscapeLeaveTheTargetAlone) {
    const QString start = path(QStringLiteral("a/b"));
    openChooser(start, [&](TfrmPathChoose& chooser) {
        clickPicButton(&chooser, "pbtnCancel");
        EXPECT_EQ(chooser.result(), QDialog::Rejected);
    });
    openChooser(start, [&](TfrmPathChoose& chooser) {
        auto* tree = child<QTreeView>(&chooser, "stvDirectory");
        // Escape after moving the selection must not write the moved-to folder, so the text stays
        // a/b through both rejections.
        tree->setCurrentIndex(tree->currentIndex().parent());
        QTest::keyClick(tree, Qt::Key_Escape);
        EXPECT_FALSE(chooser.isVisible());
    });
    EXPECT_EQ(edit->text(), start);
}

TEST_F(FolderDialogsTest, AnOpenerTextThatIsNoFolderIsReportedAndNothingOpens) {
    const int runs = ModalRunner::runCount();
    // An empty text and the relative a are both refused. The handler queued by openChooser is left
    // unused, so discardHandlers reports exactly 1, and runCount shows no dialog ran.
    for (const QString& bad : {QString(), QStringLiteral("a")}) {
        EXPECT_FALSE(openChooser(bad, [](TfrmPathChoose&) {}));
        EXPECT_EQ(ModalRunner::discardHandlers(), 1);
        EXPECT_EQ(MessageBox::takeShownTexts(),
                  QStringList{QStringLiteral("Error setting path: \"%1\"").arg(bad)});
        EXPECT_EQ(edit->text(), bad);
    }
    EXPECT_EQ(ModalRunner::runCount(), runs);
}

// A folder deleted since it was chosen (with the folders above it), or a file in its place: the
// user is told, and the tree starts at the nearest folder above that still exists.
TEST_F(FolderDialogsTest, AGoneFolderIsReportedAndTheTreeStartsAtTheNearestFolderAbove) {
    QFile file(path(QStringLiteral("a/file.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each case pairs a path that cannot be opened with the folder the tree should start at: the
    // nearest existing parent, the root when two levels are gone, or the file's own folder.
    const std::pair<QString, QString> cases[] = {
        {path(QStringLiteral("a/b/gone")), path(QStringLiteral("a/b"))},
        {path(QStringLiteral("gone/deeper/still")), root()},
        {file.fileName(), path(QStringLiteral("a"))},
    };
    for (const auto& [gone, nearest] : cases) {
        QString startedAt;
        EXPECT_TRUE(openChooser(gone, [&](TfrmPathChoose& chooser) { startedAt = chooser.folder(); }));
        EXPECT_EQ(MessageBox::takeShownTexts(),
                  QStringList{QStringLiteral("Error setting path: \"%1\"").arg(gone)});
        EXPECT_EQ(startedAt, nearest);
    }
}

TEST_F(FolderDialogsTest, APressExpandsTheSelectedFolderOnlyOnceTheTreeHasSettled) {
    openChooser(path(QStringLiteral("a")), [&](TfrmPathChoose& chooser) {
        auto* tree = child<QTreeView>(&chooser, "stvDirectory");
        auto* timer = child<QTimer>(&chooser, "tmrExpand");
        const QModelIndex a = tree->currentIndex();
        const QModelIndex parent = a.parent();
        auto press = [&](const QModelIndex& index) {
            const QPoint at = tree->visualRect(index).center();
            QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        };

        // Moving to the start folder expanded its parents, so the timer is running.
        EXPECT_TRUE(timer->isActive());
        // The settle period is 250 ms; a press on the already selected a while it runs must not
        // expand it.
        EXPECT_EQ(timer->interval(), 250);
        press(a);
        EXPECT_FALSE(tree->isExpanded(a));

        // Invoking timeout by hand ends the settle period without waiting. After it, a press on
        // the selected folder expands it and starts the timer again.
        QMetaObject::invokeMethod(timer, "timeout");
        EXPECT_FALSE(timer->isActive());
        press(a);
        EXPECT_TRUE(tree->isExpanded(a));
        EXPECT_TRUE(timer->isActive());

        // A press right after that expansion falls inside the new settle period, so the collapsed
        // a stays collapsed.
        tree->collapse(a);
        press(a);
        EXPECT_FALSE(tree->isExpanded(a));

        // The second timeout, after the parent is expanded again, ends any settle period that
        // expansion started. The press below is then judged only by whether a was selected.
        QMetaObject::invokeMethod(timer, "timeout");
        tree->collapse(parent);
        tree->expand(parent);
        QMetaObject::invokeMethod(timer, "timeout");
        tree->setCurrentIndex(parent);
        press(a);
        EXPECT_FALSE(tree->isExpanded(a)) << "a press on a folder that is not selected only selects it";
        EXPECT_EQ(tree->currentIndex(), a);

        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, tree->visualRect(parent).center());
        EXPECT_EQ(tree->currentIndex(), parent) << "a right press selects";
    });
}

TEST_F(FolderDialogsTest, CreatesNestedFoldersAndMovesTheTreeThere) {
    const QString nested = path(QStringLiteral("a/new/deeper/deepest"));
    QString preset;
    openChooser(path(QStringLiteral("a")), [&](TfrmPathChoose& chooser) {
        // The tree has read a's folders before the new one is made.
        auto* tree = child<QTreeView>(&chooser, "stvDirectory");
        const QPersistentModelIndex a = tree->currentIndex();
        tree->expand(a);
        // Waits up to 10 s until the tree lists b as a's only child, so the count of 2 below
        // proves the tree picked up the new folder.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(a) == 1; }, 10000));
        ModalRunner::setNextHandler([&](QDialog& creator) {
            EXPECT_EQ(creator.windowTitle(), QStringLiteral("New folder"));
            auto* box = child<QLineEdit>(&creator, "edtPath");
            preset = box->text();
            box->setText(nested);
            clickPicButton(&creator, "pbtnChoose");
            EXPECT_EQ(creator.result(), QDialog::Accepted);
        });
        clickPicButton(&chooser, "pbtnNewFolder");
        // The chooser moves to the deepest new folder, a gains the one row new, and the expanded
        // parent shows the path to it was unfolded.
        EXPECT_EQ(chooser.folder(), nested);
        EXPECT_EQ(tree->model()->rowCount(a), 2);
        EXPECT_TRUE(tree->isExpanded(tree->currentIndex().parent()));
        clickPicButton(&chooser, "pbtnChoose");
    });
    // The creator's box was preset to Converted under the chooser's current folder.
    EXPECT_EQ(preset, path(QStringLiteral("a/Converted")));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_EQ(edit->text(), nested);
    EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty());
}

TEST_F(FolderDialogsTest, PresetJoinsWithoutTouchingSeparators) {
    // presetPath appends /Converted without dropping a trailing separator, so the root gives a
    // doubled slash.
    EXPECT_EQ(TfrmFolderCreator::presetPath(QStringLiteral("/")), QStringLiteral("//Converted"));
    EXPECT_EQ(TfrmFolderCreator::presetPath(QStringLiteral("/home/ann")),
              QStringLiteral("/home/ann/Converted"));
    openChooser(QStringLiteral("/"), [&](TfrmPathChoose& chooser) {
        ModalRunner::setNextHandler([&](QDialog& creator) {
            EXPECT_EQ(child<QLineEdit>(&creator, "edtPath")->text(), QStringLiteral("//Converted"));
            clickPicButton(&creator, "pbtnCancel");
        });
        clickPicButton(&chooser, "pbtnNewFolder");
    });
}

// The creator on its own, with a stand-in for the chooser's tree.
class FolderCreatorTest : public FolderDialogsTest {
protected:
    void SetUp() override {
        FolderDialogsTest::SetUp();
        // The callback stands in for moving the chooser's tree: it records each folder and answers
        // whether the tree could show it.
        creator = std::make_unique<TfrmFolderCreator>(&opener, [this](const QString& folder) {
            movedTo << folder;
            return treeCanShow;
        });
        creator->show();
        box = child<QLineEdit>(creator.get(), "edtPath");
    }

    std::unique_ptr<TfrmFolderCreator> creator;
    QLineEdit* box = nullptr;
    QStringList movedTo;
    bool treeCanShow = true;
};

TEST_F(FolderCreatorTest, EnterInThePathBoxCreatesTheFolder) {
    const QString folder = path(QStringLiteral("typed/here"));
    box->setText(folder);
    box->setFocus();
    // Enter in the box accepts like the create button. The folders are made, the callback gets the
    // folder once, and the dialog closes.
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(movedTo, QStringList{folder});
    EXPECT_EQ(creator->result(), QDialog::Accepted);
    EXPECT_FALSE(creator->isVisible());
}

TEST_F(FolderCreatorTest, CancelAndEscapeCreateNothing) {
    const QString folder = path(QStringLiteral("not/made"));
    box->setText(folder);
    clickPicButton(creator.get(), "pbtnCancel");
    EXPECT_EQ(creator->result(), QDialog::Rejected);
    creator->show();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(creator->isVisible());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("not"))));
    EXPECT_TRUE(movedTo.isEmpty());
}

TEST_F(FolderCreatorTest, AnExistingFolderIsNoErrorAndLeavesTheTreeWhereItWas) {
    box->setText(path(QStringLiteral("a/b")));
    // An existing folder is accepted without a message and without calling the tree callback.
    clickPicButton(creator.get(), "pbtnChoose");
    EXPECT_TRUE(MessageBox::takeShownTexts().isEmpty());
    EXPECT_TRUE(movedTo.isEmpty());
    EXPECT_EQ(creator->result(), QDialog::Accepted);
}

TEST_F(FolderCreatorTest, ReportsEveryFolderItCouldNotMakeOrShow) {
    QFile file(path(QStringLiteral("file.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString underAFile = file.fileName() + QStringLiteral("/sub");
    // An empty text, a path under a file and a relative path each give the single failure text
    // once, yet the dialog still ends as accepted.
    for (const QString& bad : {QString(), underAFile, QStringLiteral("relative/folder")}) {
        creator->show();
        box->setText(bad);
        clickPicButton(creator.get(), "pbtnChoose");
        EXPECT_EQ(MessageBox::takeShownTexts(), QStringList{creatingFailed}) << bad.toStdString();
        EXPECT_EQ(creator->result(), QDialog::Accepted);
    }
    EXPECT_FALSE(QFileInfo::exists(underAFile));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative")));

    // With treeCanShow false the folder is still made, but the tree's failed move is reported with
    // the same text.
    treeCanShow = false;
    const QString unseen = path(QStringLiteral("made/but/unseen"));
    box->setText(unseen);
    clickPicButton(creator.get(), "pbtnChoose");
    EXPECT_TRUE(QFileInfo(unseen).isDir());
    EXPECT_EQ(MessageBox::takeShownTexts(), QStringList{creatingFailed});
}

}  // namespace
