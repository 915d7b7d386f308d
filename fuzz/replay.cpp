// Runs a target without libFuzzer: on the files that are named, or else on the empty input and the seeds.

#include <fstream>
#include <sstream>

#include "target.h"

int main(int argc, char** argv)
{
    if (argc == 1) {
        fuzz::Run({});
        for (const std::string& seed : fuzz::Seeds()) fuzz::Run(seed);
    }
    for (int i = 1; i < argc; ++i) {
        const std::ifstream file(argv[i], std::ios::binary);
        fuzz::Require(file.is_open(), "the input can be read");
        std::ostringstream input;
        input << file.rdbuf();
        fuzz::Run(input.str());
    }
}
