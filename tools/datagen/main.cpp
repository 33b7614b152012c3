// datagen: writes the game's data root (hand-written text files plus every
// generated picture, font, sound and song) and checks a data root.
//
//   datagen --out DIR [--src DIR --files LIST] [--only TEXT]
//   datagen --check DIR
#include "asset_list.h"
#include "data_check.h"
#include "generator.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    datagen::GeneratorOptions opt;
    std::string check;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue) {
            opt.out = argv[++i];
        } else if (a == "--src" && hasValue) {
            opt.src = argv[++i];
        } else if (a == "--files" && hasValue) {
            opt.fileList = argv[++i];
        } else if (a == "--only" && hasValue) {
            opt.only = argv[++i];
        } else if (a == "--check" && hasValue) {
            check = argv[++i];
        } else {
            std::fprintf(stderr, "usage: datagen --out DIR [--src DIR --files LIST] [--only TEXT]\n"
                                 "       datagen --check DIR\n");
            return 2;
        }
    }
    try {
        if (!opt.out.empty()) {
            const int rc = datagen::Generate(opt);
            if (rc != 0) return rc;
        }
        if (!check.empty()) {
            const datagen::CheckResult r = datagen::CheckDataRoot(check);
            if (!r.ok) {
                std::fprintf(stderr, "datagen: check: %s\n", r.message.c_str());
                return 1;
            }
        }
        if (opt.out.empty() && check.empty()) {
            std::fprintf(stderr, "datagen: nothing to do (give --out or --check)\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
