// Hands a target to libFuzzer.

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "target.h"

/// Puts the seeds into the corpus, which is the first folder on the command line.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i) {
        const std::filesystem::path corpus = (*argv)[i];
        if (!std::filesystem::is_directory(corpus)) continue;
        int number = 0;
        for (const std::string& seed : fuzz::Seeds()) {
            std::ofstream(corpus / ("seed-" + std::to_string(++number)), std::ios::binary) << seed;
        }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Run({reinterpret_cast<const char*>(data), size});
    return 0;
}
