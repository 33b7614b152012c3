// Compiled by CTest only (never linked): the bad case must be rejected by the compiler.
#include "mfc/c_string.h"

void Use() {
    CString name("Zizaz7");
    CString out;
#if defined(FORMAT_CASE_good)
    out.Format("FILE %s.mis-MISSING", name.c_str());
    out.Format("FILE %s.mis-MISSING", static_cast<const char*>(name));
#else
    out.Format("FILE %s.mis-MISSING", name);
#endif
}
