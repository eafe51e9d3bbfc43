#pragma once

#include "jobs/convparams.h"
#include "jobs/fihandles.h"
#include "jobs/fileoutcome.h"
#include "jobs/imageprep.h"
#include "jobs/replacingsave.h"

#include <QString>
#include <QStringList>

class WorkLog;
struct OutputFormatRow;

// The per-file work of the conversion job: opens a file (every page of a TIFF), resizes each image
// into the box or keeps it, prepares it for the output format and saves it under the naming rules,
// or appends it to the single "converted.tiff". Every step is logged; a log write that fails throws
// WorkLogFailure. Every image taken from the library is given back before convertFile returns.
class ConversionStep {
public:
    // api may be null: the library is not bound, and files are passed over without a word.
    ConversionStep(const FreeImageApi* api, const ConvParams& params, const ImageRecipe& recipe,
                   WorkLog& log);
    ~ConversionStep();
    ConversionStep(const ConversionStep&) = delete;
    ConversionStep& operator=(const ConversionStep&) = delete;

    // The single TIFF target, opened before the walk and closed after it.
    void openTarget();
    void closeTarget();

    // Converts a file here. True when the file was opened and every image of it was written.
    bool convertFile(const ConvItemData& record);
    // Writes what a file converted elsewhere gave, with the log lines convertFile would have written.
    bool commitOutcome(const ConvItemData& record, const FileOutcome& outcome);
    // The output files written so far, the single TIFF once it was closed whole.
    const QStringList& written() const { return m_written; }
    // The images logged as not saved so far, and the first of them with its cause ("path: cause").
    int imagesNotSaved() const { return m_notSaved; }
    const QString& firstNotSaved() const { return m_firstNotSaved; }

private:
    bool convertPages(const ConvItemData& record, FIMULTIBITMAP* multi);
    bool convertImage(const ConvItemData& record, FIBITMAP* image, QSize originalSize, int pageIndex);
    bool appendToTarget(FIBITMAP* image);
    bool appendEncoded(const QByteArray& data);
    bool saveImage(const ConvItemData& record, FIBITMAP* image, int pageIndex);
    // The image saved at path by the library's writer of the output format.
    SaveResult saveWithWriter(const QString& path, FIBITMAP* image, const OutputFormatRow* row);
    bool commitPage(const ConvItemData& record, const PageOutcome& page, int pageIndex);
    // Saves data at path; empty data is a failed save for emptyCause.
    bool saveEncoded(const QString& path, const QByteArray& data, const QString& emptyCause);
    SaveResult writeOutput(const QString& path, const QByteArray& data);
    // Logs a save's end and remembers the file written.
    void logSaved(const SaveResult& result, const QString& path);
    // "Saving image fail : path (cause)", counted.
    void logNotSaved(const QString& path, const QString& cause);
    void logOpenedAs(const ConvItemData& record, bool multiPage);
    void log(const QString& line);

    const FreeImageApi* m_api;
    const ConvParams& m_params;
    ImageRecipe m_recipe;
    WorkLog& m_log;
    FiMultiBitmap m_target;
    QString m_targetPath;
    QStringList m_written;
    int m_notSaved = 0;
    QString m_firstNotSaved;
};
