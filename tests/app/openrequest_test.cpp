#include "app/openrequest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAreArray;

// Two folders of pictures: a/one.png, a/two.jpg, a/inner/, b/three.png.
class OpenRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(root.path()).mkpath("a/inner");
        QDir(root.path()).mkpath("b");
        for (const char* name : {"a/one.png", "a/two.jpg", "b/three.png"}) {
            QFile file(root.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString at(const char* relative) const { return root.filePath(QLatin1String(relative)); }
    QStringList at(std::initializer_list<const char*> relatives) const {
        QStringList paths;
        for (const char* relative : relatives)
            paths << at(relative);
        return paths;
    }

    QTemporaryDir root;
};

TEST_F(OpenRequestTest, TheFirstExistingPathPicksTheFolderAndTheFilesThereAreMarked) {
    struct Case {
        const char* what;
        QStringList paths;
        QString folder;
        QStringList marked;
        QStringList notShown;
        QStringList missing;
    };
    const Case cases[] = {
        {"a folder", at({"a"}), at("a"), {}, {}, {}},
        {"a folder given with a trailing slash", {at("a") + "/"}, at("a"), {}, {}, {}},
        {"files of one folder",
         at({"a/two.jpg", "a/one.png", "a/two.jpg"}),
         at("a"),
         {"two.jpg", "one.png"},
         {},
         {}},
        {"a folder and files in it", at({"a", "a/one.png"}), at("a"), {"one.png"}, {}, {}},
        {"files of several folders",
         at({"b/three.png", "a/one.png", "a", "b"}),
         at("b"),
         {"three.png"},
         at({"a/one.png", "a"}),
         {}},
        {"a sub-folder of the folder",
         at({"a/one.png", "a/inner"}),
         at("a"),
         {"one.png"},
         at({"a/inner"}),
         {}},
        {"a missing path first",
         at({"a/none.png", "b/three.png"}),
         at("b"),
         {"three.png"},
         {},
         at({"a/none.png"})},
        {"only missing paths", at({"c", "c/four.png"}), {}, {}, {}, at({"c", "c/four.png"})},
    };
    for (const Case& c : cases) {
        const OpenRequest request = openRequestFor(c.paths);
        EXPECT_EQ(request.folder, c.folder) << c.what;
        EXPECT_THAT(request.markedNames, ElementsAreArray(c.marked)) << c.what;
        EXPECT_THAT(request.notShown, ElementsAreArray(c.notShown)) << c.what;
        EXPECT_THAT(request.missing, ElementsAreArray(c.missing)) << c.what;
    }
}

TEST_F(OpenRequestTest, RelativePathsCountFromTheWorkingFolder) {
    const QString earlier = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(at("a")));
    const OpenRequest request = openRequestFor({"one.png", "../b/three.png"});
    QDir::setCurrent(earlier);
    EXPECT_EQ(request.folder, at("a"));
    EXPECT_THAT(request.markedNames, ElementsAreArray({"one.png"}));
    EXPECT_THAT(request.notShown, ElementsAreArray({"../b/three.png"}));  // as given, for the status line
}

}  // namespace
