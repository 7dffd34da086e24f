#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The customer a project is offered to.
struct KORVANE_EXPORT sCustomerInformation {
    std::string Name;           // company name
    std::string Address;        // postal address
    std::string Tel;            // telephone number
    std::string Fax;            // fax number
    std::string ContactPerson;  // person to address
    std::string LogoFileName;   // path of the customer's logo picture

    friend bool operator==(const sCustomerInformation&, const sCustomerInformation&) = default;
};

}  // namespace korvane
