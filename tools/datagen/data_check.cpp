/*
 * Checks a data root by running five rule sets over one shared CheckContext in a fixed order; the
 * first CheckFault thrown ends the run and its text becomes the result.
 */
#include "data_check.h"

#include "check_context.h"
#include "check_rules.h"

#include <filesystem>

namespace datagen {

CheckResult CheckDataRoot(const std::string& root) {
    CheckResult r;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        r.ok = false;
        r.message = root + ": not a folder";
        return r;
    }
    try {
        CheckContext ctx(root);
        CheckGameFiles(ctx);
        CheckTileGroups(ctx);
        CheckTemplates(ctx);
        CheckLevels(ctx);
        CheckMissionTexts(ctx);
    } catch (const CheckFault& f) {
        r.ok = false;
        r.message = f.what();
    }
    return r;
}

} // namespace datagen
