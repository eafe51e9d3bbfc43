#pragma once

#include "core/itemdata.h"
#include "core/runfiles.h"

#include <QList>
#include <QSet>

class UploadWalk;

// The upload after a conversion, told apart into the files the conversion wrote (runFiles, as
// runFileKey gives them) and those the folder of converted files held before.

// The rows with only those marked that hold this run's files: a file row the run wrote, a folder row
// with a file of the run below it. Rows that were not marked stay so.
QList<ItemData> markRunFileRows(const QList<ItemData>& rows, const UploadWalk& walk,
                                const QSet<QString>& runFiles);
// The files an upload of sent takes, counted as this run's or from before; leftOut counts the files
// that an upload of all would have taken besides.
// With onlyThisRun the upload leaves out the files from before below the folders it sends, too.
RunFileCounts countUploadRunFiles(const QList<ItemData>& all, const QList<ItemData>& sent,
                                  const UploadWalk& walk, const QSet<QString>& runFiles, bool onlyThisRun);
