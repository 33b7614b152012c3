/*
 * Keeps every piece template in one global list that is never freed. Templates are searched by
 * name, ignoring case. Load reads the drawing keys of [PARAMETERS] into fields; the constructor
 * reads only Type.
 */
#include "level_objects/piece_template.h"

#include "tessel/kv_string.h"

LIST<PIECE_TEMPLATE*>& PIECE_TEMPLATE::All() {
    // Never destroyed: templates outlive every file-scope object that may look them up.
    static LIST<PIECE_TEMPLATE*>* all = new LIST<PIECE_TEMPLATE*>;
    return *all;
}

PIECE_TEMPLATE::PIECE_TEMPLATE(const KvInifile& file_, CString name_) : name(name_), file(file_) {
    type = file.GetSection("PARAMETERS").Get("Type");
    All().AddTail(this);
}

PIECE_TEMPLATE::~PIECE_TEMPLATE() {
    // A template deleted on its own must not stay findable.
    LIST<PIECE_TEMPLATE*>& all = All();
    if (POSITION pos = all.Find(this)) all.RemoveAt(pos);
}

void PIECE_TEMPLATE::Load() {
    const KvInifile::SECTION parameters = file.GetSection("PARAMETERS");
    tileGroup = parameters.Get("TileGroup");
    animate = parameters.Get("Animate").equi("true");
    // Loop defaults to on: Animate=true with no Loop key gives loop = true, and only Loop=false
    // turns it off.
    if (animate) loop = !parameters.Get("Loop").equi("false");
    const KvString alphaText = parameters.Get("Alpha");
    // An empty Alpha keeps alpha at 0, which Init treats as leaving the sprite's alpha untouched.
    if (!alphaText.IsEmpty()) alpha = alphaText.atol();
    loaded = true;
}

PIECE_TEMPLATE* PIECE_TEMPLATE::Find(CString wanted) {
    const LIST<PIECE_TEMPLATE*>& all = All();
    // A linear scan, so with two templates of the same name the earlier one wins.
    for (POSITION pos = all.GetHeadPosition(); pos;) {
        PIECE_TEMPLATE* t = all.GetNext(pos);
        if (KvString(t->name).equi(wanted)) return t;
    }
    return nullptr;
}

void PIECE_TEMPLATE::DeleteAll() {
    LIST<PIECE_TEMPLATE*>& all = All();
    while (!all.IsEmpty()) delete all.RemoveHead();
}
