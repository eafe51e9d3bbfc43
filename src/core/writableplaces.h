#pragma once

#include <QString>

// Where the program writes. While its own folder can be written (the build tree, a copy the user
// owns) everything goes there, beside the executable; an installed, read-only program folder sends
// the work logs to the user's state folder and the first-run folders for converted and downloaded
// files to the user's pictures folder.
struct WritablePlaces {
    QString logFolder;       // the work logs; ends with a separator
    QString defaultsFolder;  // holds the first-run "Converted" and "Downloaded"; ends with a separator
};

// What the choice rests on, as the process finds it.
struct PlaceFacts {
    QString programFolder;  // ends with a separator
    bool programFolderWritable = false;
    QString stateHome;  // $XDG_STATE_HOME, empty when unset
    QString home;
    QString pictures;  // the desktop's pictures folder, empty when it has none
};

WritablePlaces choosePlaces(const PlaceFacts& facts);

// The places of this process, from its program folder, environment and desktop folders.
WritablePlaces writablePlaces();

// The path of the work log called name. A per-user log folder is created when missing, so that the
// log can be opened; when that fails the path is still given and opening it fails.
QString workLogPath(const QString& name);

// Where "Converted" and "Downloaded" are at a first run (and after a reset).
QString defaultConvertedFolder();
QString defaultDownloadedFolder();
