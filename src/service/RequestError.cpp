/*
 * Builds the two request errors, keeping the parameter's name apart from the reason given to the
 * base class.
 */
#include "service/RequestError.hpp"

namespace korvane {

RequestError::RequestError(std::string parameter, const std::string& reason)
    : Error(reason), parameter_(std::move(parameter)) {}

UnknownPumpError::UnknownPumpError(const std::string& name)
    : NotFoundError("unknown pump '" + name + "' (see 'korvane pumps list')") {}

}  // namespace korvane
