#pragma once

#include "batch/usageerror.h"
#include "core/imageextensions.h"
#include "core/itemdata.h"

#include <QList>
#include <QStringList>

#include <variant>

// The root rows of a folder as the main list shows them: listed, sorted by name, image files marked
// (and folders with includeSubfolders). names, when given, marks exactly those entries instead.
std::variant<QList<ItemData>, UsageError> rootRows(const QString& folder, const ImageExtensions& extensions,
                                                   bool includeSubfolders, bool allFiles,
                                                   const QStringList& names);
