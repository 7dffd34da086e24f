#include "service/RequestError.hpp"

namespace korvane {

RequestError::RequestError(std::string parameter, const std::string& reason)
    : Error(reason), parameter_(std::move(parameter)) {}

}  // namespace korvane
