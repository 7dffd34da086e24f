// A program outside the project that uses the installed library.
#include <korvane/korvane.hpp>

#include <iostream>

int main() {
    try {
        throw korvane::NotFoundError("no motor");
    } catch (const korvane::Error& e) {
        std::cout << "korvane says: " << e.what() << '\n';
        return 0;
    }
}
