// Writes the full bank, the full player file and the bank's question text
// into a directory (made when it is missing), for trying the editor on the
// largest files it serves.
//   make_full_bank DIR
#include <cstdio>
#include <exception>
#include <filesystem>

#include "full_bank.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_full_bank DIR\n");
        return 2;
    }
    try {
        const std::string directory = argv[1];
        std::filesystem::create_directories(directory);
        bench::WriteFullDataFiles(directory);
        bench::WriteFullQuestionText(directory + "/Question.Txt");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_full_bank: %s\n", error.what());
        return 1;
    }
    return 0;
}
