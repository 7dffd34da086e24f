/*
 * Passes the arguments to Run and returns its result as exit code.
 */
#include "Cli.hpp"

int main(int argc, char** argv) {
    return korvane::cli::Run(argc, argv);
}
