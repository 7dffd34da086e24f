#pragma once

// An open catalogue as a value a program holds and passes on: its file, that it is only read, and the
// connection its reads share. The process-wide SqlQuery::dataBaseName stays the default catalogue of the
// table classes; a handle stands in for it wherever Read runs, so that several catalogues can be open at
// once and every thread of a server can read its own without touching the process-wide name.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "korvane/Export.hpp"

namespace korvane {

class KORVANE_EXPORT Catalogue {
public:
    // Opens the file for reading only; a DatabaseError names a missing file, a folder or an engine failure.
    explicit Catalogue(const std::string& path);
    ~Catalogue();
    Catalogue(Catalogue&&) noexcept;
    Catalogue& operator=(Catalogue&&) noexcept;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Makes path the default catalogue, the one the table classes read and write outside any handle's Read
    // (SqlQuery::dataBaseName): how the settings hand over the remembered file.
    static void SetDefault(const std::string& path);
    // The default catalogue's file; empty when none is chosen.
    static const std::string& DefaultPath();

    const std::string& Path() const;  // the catalogue file as given
    bool ReadOnly() const;            // always true: a handle only reads

    // Runs work() with this catalogue in place of the process-wide one for every catalogue operation on the
    // calling thread, all of them on one consistent view of the file; nested Reads of the same handle share
    // that view. One thread at a time may read through a handle; each thread of a server takes its own.
    template <typename Work>
    decltype(auto) Read(Work&& work) const {
        const Binding binding(*this);
        return std::forward<Work>(work)();
    }

private:
    // This handle as the calling thread's catalogue for as long as it lives.
    class KORVANE_EXPORT Binding {
    public:
        explicit Binding(const Catalogue& catalogue);
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

    private:
        const Catalogue* catalogue_;
        bool outermost_ = false;
    };

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvane
