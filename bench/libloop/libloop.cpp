// The image library doing a conversion job on its own, one file after the other on one thread: each
// file (each page of a multi-page TIFF) loaded at full size, scaled into a box with the bicubic filter
// when asked (proportions kept, as the program boxes them), and saved with the writer's defaults.
//
//   vantorix-libloop --to png|jpg [--box WxH] --out FOLDER FILE...
//
// Outputs are FOLDER/NAME.EXT, or FOLDER/NAME_N.EXT for the pages of a multi-page TIFF.
#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Unload {
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using Bitmap = std::unique_ptr<FIBITMAP, Unload>;

struct Job {
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    std::string extension;
    int boxWidth = 0;
    int boxHeight = 0;
    std::string folder;
};

// The largest size of the picture's proportions that fits the box.
void boxed(int width, int height, const Job& job, int* w, int* h) {
    const double scale = std::min(double(job.boxWidth) / width, double(job.boxHeight) / height);
    *w = std::max(1, int(std::lround(width * scale)));
    *h = std::max(1, int(std::lround(height * scale)));
}

bool convert(FIBITMAP* page, const Job& job, const std::string& output) {
    Bitmap scaled;
    if (job.boxWidth > 0) {
        Bitmap rgb(FreeImage_ConvertTo24Bits(page));
        int w = 0, h = 0;
        boxed(int(FreeImage_GetWidth(page)), int(FreeImage_GetHeight(page)), job, &w, &h);
        scaled.reset(rgb ? FreeImage_Rescale(rgb.get(), w, h, FILTER_BICUBIC) : nullptr);
        if (!scaled)
            return false;
        page = scaled.get();
    }
    Bitmap rgb;
    if (job.format == FIF_JPEG && FreeImage_GetBPP(page) != 24) {
        rgb.reset(FreeImage_ConvertTo24Bits(page));
        page = rgb.get();
    }
    return page && FreeImage_Save(job.format, page, output.c_str(), 0);
}

std::string stem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find_last_of('.'));
}

bool convertFile(const std::string& path, const Job& job) {
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    const std::string base = job.folder + "/" + stem(path);
    if (format == FIF_TIFF) {
        FIMULTIBITMAP* pages = FreeImage_OpenMultiBitmap(FIF_TIFF, path.c_str(), FALSE, TRUE, FALSE, 0);
        if (!pages)
            return false;
        const int count = FreeImage_GetPageCount(pages);
        bool ok = count > 0;
        for (int i = 0; i < count && ok; ++i) {
            FIBITMAP* page = FreeImage_LockPage(pages, i);
            const std::string name = count > 1 ? base + "_" + std::to_string(i) : base;
            ok = page && convert(page, job, name + "." + job.extension);
            if (page)
                FreeImage_UnlockPage(pages, page, FALSE);
        }
        FreeImage_CloseMultiBitmap(pages, 0);
        return ok;
    }
    Bitmap image(FreeImage_Load(format, path.c_str(), 0));
    return image && convert(image.get(), job, base + "." + job.extension);
}

int usage() {
    std::fprintf(stderr, "usage: vantorix-libloop --to png|jpg [--box WxH] --out FOLDER FILE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Job job;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--to" && i + 1 < argc) {
            job.extension = argv[++i];
            job.format = job.extension == "png" ? FIF_PNG : job.extension == "jpg" ? FIF_JPEG : FIF_UNKNOWN;
        } else if (arg == "--box" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &job.boxWidth, &job.boxHeight) != 2)
                return usage();
        } else if (arg == "--out" && i + 1 < argc) {
            job.folder = argv[++i];
        } else {
            files.push_back(arg);
        }
    }
    if (job.format == FIF_UNKNOWN || job.folder.empty() || files.empty())
        return usage();
    int failed = 0;
    for (const std::string& file : files)
        if (!convertFile(file, job)) {
            std::fprintf(stderr, "vantorix-libloop: %s not converted\n", file.c_str());
            ++failed;
        }
    return failed ? 1 : 0;
}
