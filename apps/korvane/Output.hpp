#pragma once

// Standard output that cannot be written (a full disk, /dev/full, a closed pipe) fails the command
// instead of passing for success.

namespace korvane::cli {

// Sends std::cout to standard output through a buffer that keeps the reason of a failed write, which
// the C library forgets. Called once, before anything is printed.
void UseCheckedOutput();

// Flushes standard output; a FileError naming the system's reason when what was printed so far did
// not all get written. Long runs call it as they go, so that they stop early.
void CheckOutput();

// Flushes and closes standard output once the command has finished, failing as CheckOutput does.
void CloseOutput();

// What the process exits with once `Run` has given `code`: standard output is closed unless it has been
// (after help and version texts, or a failed command), and when that fails a run that succeeded says so
// on standard error and gives 1.
int FinishOutput(int code) noexcept;

}  // namespace korvane::cli
