// Compiled by CTest only (never linked), with the flags our targets get. The good case must
// compile; each bad case differs from it in one call and must be rejected by the compiler.
#include "mfc/c_string.h"
#include "tessel/kv_string.h"

void Use(const char* fromData) {
    CString name("Zizaz7");
    KvString planet("Zizaz7");
    CString out;
    out.Format("FILE %s.mis-MISSING", static_cast<const char*>(name));
#if defined(FORMAT_CASE_bad)
    out.Format("FILE %s.mis-MISSING", name); // a string object through "..."
#else
    out.Format("FILE %s.mis-MISSING", name.c_str());
#endif
#if defined(FORMAT_CASE_bad_kvstring)
    KvString text = FormatString("%s-%d", planet, 7);
#else
    KvString text = FormatString("%s-%d", planet.c_str(), 7);
#endif
#if defined(FORMAT_CASE_bad_nonliteral)
    out.Format(fromData, 3); // a format made from data
#else
    out.Format("%s%d", fromData, 3);
#endif
#if defined(FORMAT_CASE_bad_mismatch)
    text = FormatString("%d", fromData);
#else
    text = FormatString("%s", fromData);
#endif
    (void)text;
}
