/*
 * Takes a project file's lock for a command, rethrowing the library's Error as a UserError.
 */
#include "ProjectLock.hpp"

#include "Support.hpp"

#include "korvane/Error.hpp"

namespace korvane::cli {

ProjectLock::ProjectLock(const std::string& file) {
    try {
        lock_.emplace(file);
    } catch (const Error& e) {
        throw UserError(e.what());
    }
}

}  // namespace korvane::cli
