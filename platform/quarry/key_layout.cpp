#include "quarry/key_layout.h"

#include "quarry/key_code.h"
#include "tessel/kv_file.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <vector>

namespace quarry {
namespace {

// Key files are a few lines; anything bigger is not one.
constexpr size_t kMaxKeyFile = 64 * 1024;

bool ReadUserKeyFile(const char* section, KvInifile& out) {
    const KvString path = UserKeyFilePath();
    std::vector<unsigned char> bytes;
    if (!KvReadUserFile(path, bytes, kMaxKeyFile)) return false;
    KvInifile ini = KvInifile::FromText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
    if (!ini.GetSection(section).IsValid()) return false;
    out = ini;
    return true;
}

} // namespace

KvString UserKeyFilePath() {
    KvString path = KvUserDir();
    path += "keyboard.ini";
    return path;
}

KvString ApplyKeyLayout(const LIST<KEYDEF*>& defs, const KvInifile& dataIni, const char* section) {
    if (!section) return KvString();
    KvInifile ini = dataIni;
    ReadUserKeyFile(section, ini);
    KvInifile::SECTION keys = ini.GetSection(section);
    if (!keys.IsValid()) return KvString();
    const KvString file = ini.FileName();
    for (POSITION at = defs.GetHeadPosition(); at;) {
        KEYDEF* def = defs.GetNext(at);
        if (!def || !def->name) continue;
        const KvString value = keys.Get(def->name);
        if (value.IsEmpty()) continue;
        unsigned code = 0;
        char shown[16];
        if (ParseKeyCode(value, code)) {
            def->key = code;
        } else {
            KvLog(KV_WARN, "%s [%s] %s=%s is not a key; keeping %s", file.c_str(), section, def->name,
                  value.c_str(), KeyCodeName(def->key, shown));
        }
    }
    for (POSITION a = defs.GetHeadPosition(); a;) {
        const KEYDEF* first = defs.GetNext(a);
        for (POSITION b = a; b && first;) {
            const KEYDEF* second = defs.GetNext(b);
            char shown[16];
            if (second && second->key == first->key)
                KvLog(KV_INFO, "keys \"%s\" and \"%s\" are both %s", first->name, second->name,
                      KeyCodeName(first->key, shown));
        }
    }
    return file;
}

} // namespace quarry
