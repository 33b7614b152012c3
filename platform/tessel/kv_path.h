// Path helpers (both separators everywhere) and the one resolver of data files.
#pragma once

#include "tessel/kv_string.h"

// False for a leading '/' or '\', or a drive letter and ':'.
bool IsRelativePath(const char* path);
// Name without folder and extension: "a\Pieces\MAN.PCE" -> "MAN".
KvString ExtractFileName(const char* path);
// Extension with its dot (".PCE"), "" when none.
KvString ExtractFileExt(const char* path);
// Folder with its trailing separator ("a\b\c.map" -> "a\b\"), "" when none.
KvString ExtractDirectory(const char* path);

// The data root: absolute, '/' separators, ends with '/'. Until set it is HOVERFARE_DATA,
// else "<folder of the executable>/data/". Setting it forgets cached folder listings.
void KvSetDataRoot(const char* folder);
KvString KvDataRoot();

// Where a data name lives.
struct KvResolvedPath {
    enum Source { NONE, DISK, ARCHIVE };
    Source source = NONE;
    bool isFolder = false; // a folder on disk (or a folder entry of the archive)
    bool refused = false;  // outside the data root (a warning was given)
    KvString diskPath;     // DISK: the real path, in its real case
    KvString relative;     // root-relative name ('/' separators), as matched on disk or written
};

// '\' -> '/', "." and ".." folded, components matched ignoring ASCII case (bytewise-first
// wins), disk first, then the archive. An absolute path is accepted only inside the data
// root; anything else is refused with one warning naming it. Answers false when not found.
bool KvResolveDataPath(const char* name, KvResolvedPath* out);

// The per-user folder (settings, high scores, key file): HOVERFARE_CONFIG_DIR, else
// $XDG_CONFIG_HOME/hoverfare/, else $HOME/.config/hoverfare/; ends with '/'.
KvString KvUserDir();
// Creates the per-user folder (mode 0700) when missing.
bool KvMakeUserDir();
