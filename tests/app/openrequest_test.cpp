/*
 * Checks openRequestFor against a temporary tree. The first existing path picks the folder, and
 * files directly in it are listed by name as marked, in first-seen order without duplicates. Other
 * existing paths, a subfolder included, go to notShown, and paths that do not exist go to missing.
 * When nothing exists the folder is empty and every path is missing.
 */
#include "app/openrequest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAreArray;

// Paths under a tree of a/one.png, a/two.jpg, a/inner/ and b/three.png; the first existing one picks the
// folder.
TEST(OpenRequest, TheFirstExistingPathPicksTheFolderAndTheFilesThereAreMarked) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("a/inner");
    QDir(root.path()).mkpath("b");
    for (const char* name : {"a/one.png", "a/two.jpg", "b/three.png"})
        QFile(root.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    // cleanPath drops a trailing slash, so "a/" reaches openRequestFor as the plain folder path.
    const auto at = [&root](std::initializer_list<const char*> relatives) {
        QStringList paths;
        for (const char* relative : relatives)
            paths << QDir::cleanPath(root.filePath(QLatin1String(relative)));
        return paths;
    };
    // folder is a list only so that a table row can hold either one path or the empty text; its
    // first entry is what is compared.
    struct Case {
        QStringList paths, folder, marked, notShown, missing;
    };
    const Case cases[] = {
        {at({"a/"}), at({"a"}), {}, {}, {}},
        {at({"a/two.jpg", "a/one.png", "a/two.jpg"}), at({"a"}), {"two.jpg", "one.png"}, {}, {}},
        {at({"a", "a/one.png"}), at({"a"}), {"one.png"}, {}, {}},
        {at({"b/three.png", "a/one.png", "a", "b"}), at({"b"}), {"three.png"}, at({"a/one.png", "a"}), {}},
        {at({"a/one.png", "a/inner"}), at({"a"}), {"one.png"}, at({"a/inner"}), {}},
        {at({"a/none.png", "b/three.png"}), at({"b"}), {"three.png"}, {}, at({"a/none.png"})},
        {at({"c", "c/four.png"}), {""}, {}, {}, at({"c", "c/four.png"})},
    };
    for (const Case& c : cases) {
        const OpenRequest request = openRequestFor(c.paths);
        const std::string what = c.paths.join(' ').toStdString();
        EXPECT_EQ(request.folder, c.folder.first()) << what;
        EXPECT_THAT(request.markedNames, ElementsAreArray(c.marked)) << what;
        EXPECT_THAT(request.notShown, ElementsAreArray(c.notShown)) << what;
        EXPECT_THAT(request.missing, ElementsAreArray(c.missing)) << what;
    }
}

}  // namespace
