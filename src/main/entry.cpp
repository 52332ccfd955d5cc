#include <string>
#include <vector>

#include "common/posix_file_system.h"
#include "common/terminal_console.h"
#include "main/startup.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto console = orfzelk::makeTerminalConsole();
    orfzelk::PosixFileSystem files;
    return orfzelk::runOrfzelk(arguments, *console, files);
}
