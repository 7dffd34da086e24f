#include "service/RequestError.hpp"

namespace korvane {

RequestError::RequestError(std::string parameter, const std::string& reason)
    : Error(reason), parameter_(std::move(parameter)) {}

// The name is quoted as every outside value is: a name of any length gives a short message.
UnknownPumpError::UnknownPumpError(const std::string& name)
    : NotFoundError("unknown pump " + QuoteText(name) + " (see 'korvane pumps list')") {}

}  // namespace korvane
