/*
 * Checks the two halves of an output path: the folder, where the root's prefix in the source
 * folder gives way to Converted below the root or to the chosen folder with no separator cleanup,
 * and the file name, which is the source name up to its first dot plus a page suffix and the
 * extension.
 */
#include "jobs/outputnaming.h"
#include "jobs/convparams.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

struct FolderCase {
    const char* root;
    bool saveToOther;
    const char* saveTo;
    const char* source;
    const char* expected;
};

// A root without a trailing separator still gives "Converted/" directly below it, and only the
// leading root is replaced, so "/a/b/a/" keeps its inner "a".
TEST(OutputNaming, FolderMirrorsTheSourceTreeBelowTheRoot) {
    const FolderCase cases[] = {
        {"/a", false, "", "/a/", "/a/Converted/"},
        {"/a", false, "", "/a/Sub/Deep/", "/a/Converted/Sub/Deep/"},
        {"/a", false, "", "/a", "/a/Converted/"},           // the single TIFF's folder
        {"/a", false, "", "/a/b/a/", "/a/Converted/b/a/"},  // a folder repeating the root's path
        {"/a", false, "", "/a/Converted/", "/a/Converted/Converted/"},
        {"/", false, "", "//", "/Converted/"},  // the root "/" joins with a doubled separator
        {"/", false, "", "//x/", "/Converted/x/"},
        {"/a", true, "/out", "/a/Sub/", "/out/Sub/"},
        {"/a", true, "/out/", "/a/", "/out//"},
        {"/a", true, "/", "/a/", "//"},  // one pass leaves two of three
        {"/a", true, "/out", "/a", "/out/"},
    };
    // Each case gets a fresh ConvParams, so no setting carries over from the previous row.
    for (const FolderCase& c : cases) {
        ConvParams p;
        p.RootPath = QLatin1String(c.root);
        p.SaveToOther = c.saveToOther;
        p.SaveToPath = QLatin1String(c.saveTo);
        EXPECT_EQ(outputFolderPath(QLatin1String(c.source), p), QLatin1String(c.expected))
            << c.root << " " << c.source;
    }
}

TEST(OutputNaming, FileNameIsTheNameUpToItsFirstDotWithPageSuffix) {
    EXPECT_EQ(outputFileName("holiday.2024.jpg", 0, "BMP"), "holiday.BMP");
    EXPECT_EQ(outputFileName("scan.tif", 1, "PNG"), "scan_1.PNG");
    EXPECT_EQ(outputFileName("scan.tif", 2, "PNG"), "scan_2.PNG");
    // Page 0 gets no suffix, so a source whose name already ends in "_1" gives the same name as
    // the second page of another file.
    EXPECT_EQ(outputFileName("x_1.tif", 0, "PNG"), outputFileName("x.tif", 1, "PNG"));
    // A name with no dot keeps nothing before the dot, leaving only the extension.
    EXPECT_EQ(outputFileName("noext", 0, "PNG"), ".PNG");
    EXPECT_EQ(outputFileName("a.jpg", 0, ""), "a.");
}

TEST(OutputNaming, FolderPartKeepsItsSeparator) {
    // The trailing separator stays, so the folder and a file name can be joined directly.
    EXPECT_EQ(folderPart("/a/b/c.jpg"), "/a/b/");
    EXPECT_EQ(folderPart("//c.jpg"), "//");
}

}  // namespace
