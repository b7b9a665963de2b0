// eevault-cli: the program's files from the command line. The work is done by the
// eevault_cli library; this file only hands it the arguments and checks the output.

#include "cli/commands.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    int rc = ee::cli::run(args, std::cout, std::cerr);
    // A full disk or a closed pipe must not pass for success.
    if (!std::cout.flush() && rc == ee::cli::kExitOk) {
        std::cerr << "eevault-cli: cannot write the output\n";
        return ee::cli::kExitRefused;
    }
    return rc;
}
