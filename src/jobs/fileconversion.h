#pragma once

#include "jobs/fileoutcome.h"
#include "jobs/workprotocol.h"

// Converts one file ahead of its commit, as a helper process does: every page resized and either
// encoded in the output format (in memory, or through scratchFile, a private file the helper owns, for
// writers that need a file) or, for the single TIFF, kept as a TIFF to be appended by the job.
// Nothing is written where the job's outputs go.
FileOutcome convertAhead(const FreeImageApi& api, const WorkRequest& request, const QString& scratchFile);
