// tallyra-bench: runs the program's jobs and printed forms without a window.
// The first argument names the subcommand; each lives in its own file.
#include <cstdio>
#include <cstring>
#include <string>

#include "subcommands.h"

namespace {

// One entry per subcommand: the name matched against argv[1], the usage text that usage() prints,
// and the function that gets the remaining arguments and returns the exit code.
struct Subcommand {
    const char* name;
    const char* usage;
    int (*run)(const bench::Args&);
};

const Subcommand subcommands[] = {
    {"render",
     "render DIR --form NAME (--pdf OUT.pdf | --xlsx OUT.xlsx) [--csv OUT.csv]\n"
     "         [--year YYYY --month MM | --bonus N --year YYYY | --weekly YYYY/MM/DD YYYY/MM/DD]\n"
     "         [--by-category] [--from YYYY/MM --to YYYY/MM] [--employee CODE]",
     bench::render},
    {"generate",
     "generate DIR [--employees N] [--year YYYY] [--month M] [--months N] [--seed S]\n"
     "         [--missing-clock-outs N] [--weekly-staff N] [--envelopes N]",
     bench::generate},
    {"payrun",
     "payrun DIR (--year YYYY --month M | --weekly YYYY/MM/DD YYYY/MM/DD) [--csv FILE --layout 1|2]\n"
     "  payrun DIR --bonus N --year YYYY --month M",
     bench::payrun},
    {"run", "run [--employees N]", bench::run},
};

// Multi-line usage strings carry their own indentation for the lines after the first.
void usage(std::FILE* out) {
    std::fprintf(out, "usage: tallyra-bench SUBCOMMAND ...\n");
    for (const Subcommand& s : subcommands) std::fprintf(out, "  %s\n", s.usage);
}

}  // namespace

int main(int argc, char** argv) {
    // No subcommand at all exits with 2, the same code as an unknown name.
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "-h" || name == "--help" || name == "help") {
        usage(stdout);
        return 0;
    }
    // The first entry whose name matches exactly runs with argv[2] onward, and its return value
    // becomes the process exit code.
    for (const Subcommand& s : subcommands)
        if (name == s.name) return s.run(bench::Args(argv + 2, argv + argc));
    std::fprintf(stderr, "tallyra-bench: unknown subcommand '%s'\n", name.c_str());
    usage(stderr);
    return 2;
}
