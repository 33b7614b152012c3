#pragma once
// PIECE_TEMPLATE: one kind of piece, read from a "*.PCE" file. Every template joins one global
// list for the whole run and is found by name without regard to case.

#include "engine_headers/list.h"
#include "mfc/c_string.h"
#include "tessel/kv_inifile.h"

class PIECE_TEMPLATE {
public:
    // Copies the file, takes the name, reads Type from [PARAMETERS] and joins the global list.
    PIECE_TEMPLATE(const KvInifile& file, CString name);
    ~PIECE_TEMPLATE();
    PIECE_TEMPLATE(const PIECE_TEMPLATE&) = delete;
    PIECE_TEMPLATE& operator=(const PIECE_TEMPLATE&) = delete;

    // TileGroup, Animate, Loop (only when animated) and Alpha (only when not empty).
    void Load();

    // The first template of the list with this name (case ignored); null when none.
    static PIECE_TEMPLATE* Find(CString name);
    // Deletes every template and empties the list (end of the run).
    static void DeleteAll();

    CString GetType() const { return type; }
    CString GetName() const { return name; }
    // The templates, in the order their files were handed over.
    static const LIST<PIECE_TEMPLATE*>& List() { return All(); }

    bool loaded = false;
    CString tileGroup;
    CString name;
    CString type;
    int alpha = 0;
    bool animate = false;
    bool loop = false;
    KvInifile file;

private:
    static LIST<PIECE_TEMPLATE*>& All();
};
