// assetgen: writes the sample asset set into the run folder, or a contact sheet for review.
//   assetgen --source <tools/assetgen> --out <run folder>
//   assetgen --source <tools/assetgen> --contact-sheet <file.png> [--only <sheet>] [--scale n]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "contact_sheet.h"
#include "generate.h"
#include "png_writer.h"

namespace {

// Status 2 means a wrong command line, 1 a run that failed and 0 success.
int Usage() {
    std::fprintf(stderr,
                 "usage: assetgen --source <dir> --out <run folder>\n"
                 "       assetgen --source <dir> --contact-sheet <file.png> [--only <sheet>] "
                 "[--scale n]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The built-in folder serves as the default, so --source may be left out.
    std::string source = ASSETGEN_SOURCE_DIR, out, contact, only;
    int scale = 2;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every option takes a value, so an argument standing last without one is rejected before
        // its name is even looked at.
        if (i + 1 >= argc) return Usage();
        std::string value = argv[++i];
        // A repeated option overwrites the earlier value. For --scale, atoi gives 0 when the text
        // is not a number, and max lifts zero and negatives to 1, so a panel cannot shrink to
        // nothing.
        if (arg == "--source")
            source = value;
        else if (arg == "--out")
            out = value;
        else if (arg == "--contact-sheet")
            contact = value;
        else if (arg == "--only")
            only = value;
        else if (arg == "--scale")
            scale = std::max(1, std::atoi(value.c_str()));
        else
            return Usage();
    }
    // Exactly one of the two outputs must be named; the comparison is true both when neither is
    // given and when both are.
    if (out.empty() == contact.empty()) return Usage();

    std::string error;
    // This branch loads the art itself and returns before GenerateAll, so a contact sheet run
    // creates no asset folders.
    if (!contact.empty()) {
        assetgen::ArtSet art;
        if (!art.Load(source + "/art", &error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        if (!assetgen::WritePng(contact, assetgen::MakeContactSheet(art, only, scale))) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", contact.c_str());
            return 1;
        }
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    assetgen::GenerateOptions options;
    options.sourceDir = source;
    options.outDir = out;
    if (!assetgen::GenerateAll(options, &error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: wrote the asset set to %s in %.1f s\n", out.c_str(), seconds);
    return 0;
}
