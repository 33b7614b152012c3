/*
 * Answers path questions lexically, without touching the file system. Fold splits on either
 * separator and resolves "." and "..", and ZcInsideRoot compares the folded components of the path
 * and the root.
 */
#include "zonechart/zonechart_paths.h"

#include <string>
#include <vector>

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Folds the path into components; false when ".." climbs above the start.
bool Fold(const char* path, std::vector<std::string>& parts) {
    std::string part;
    // Empty parts from doubled or trailing separators are dropped, so "a//b/" folds to a, b.
    auto flush = [&]() -> bool {
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
        return true;
    };
    for (const char* p = path; *p; ++p) {
        if (IsSeparator(*p)) {
            if (!flush()) return false;
        } else {
            part += *p;
        }
    }
    return flush();
}

bool IsAbsolute(const char* path) {
    // A drive is recognised only by a colon as the second character, as in "C:x".
    return IsSeparator(path[0]) || (path[0] != '\0' && path[1] == ':');
}

} // namespace

bool ZcEndsWithSeparator(const KvString& path) {
    int n = path.GetLength();
    return n > 0 && IsSeparator(path[n - 1]);
}

bool ZcInsideRoot(const KvString& path, const KvString& root) {
    if (root.IsEmpty()) return true;
    std::vector<std::string> parts;
    if (!Fold(path, parts)) return false;
    // A relative path passes once Fold shows it never climbs above its start: "a/../b" passes
    // while "a/../.." fails.
    if (!IsAbsolute(path)) return true;
    std::vector<std::string> rootParts;
    // A root that is relative, or that climbs above its own start, imposes no limit.
    if (!Fold(root, rootParts) || !IsAbsolute(root)) return true;
    if (parts.size() < rootParts.size()) return false;
    for (size_t i = 0; i < rootParts.size(); ++i) {
        // Whole components are compared exactly, so root "/a/b" rejects "/a/bc", and "C:" differs
        // from "c:".
        if (parts[i] != rootParts[i]) return false;
    }
    return true;
}
