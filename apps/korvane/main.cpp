/*
 * Runs the command-line tool, with output set up before Run and Run's result passed through
 * FinishOutput for the exit code.
 */
#include "Cli.hpp"
#include "Output.hpp"

int main(int argc, char** argv) {
    korvane::cli::UseCheckedOutput();
    return korvane::cli::FinishOutput(korvane::cli::Run(argc, argv));
}
