#pragma once

#include "korvane/Error.hpp"

#include <string>

namespace korvane {

// A value of a request that cannot be used (a negative flow, an unknown unit). It names the parameter by the
// name both front ends use for it ("flow", "flow-unit"); what() is the reason alone, which each front end puts
// after the parameter in its own way.
class RequestError : public Error {
public:
    RequestError(std::string parameter, const std::string& reason);
    const std::string& Parameter() const { return parameter_; }

private:
    std::string parameter_;
};

// A pump the catalogue does not hold, named by the request: the one not-found answer a web client gets as 404.
class UnknownPumpError : public NotFoundError {
public:
    explicit UnknownPumpError(const std::string& name);
};

}  // namespace korvane
