#include "korvane/catalogue/Catalogue.hpp"

#include <sqlite3.h>

#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/detail/SqlConnection.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

struct Catalogue::Impl {
    std::string path;
    sqlite::Connection connection;
    sqlite::Connection::Session outer;  // the thread's session while a Read of this handle runs
    Impl(std::string p, sqlite::Connection c) : path(std::move(p)), connection(std::move(c)) {}
};

Catalogue::Catalogue(const std::string& path)
    : impl_(std::make_unique<Impl>(path, sqlite::Connection::OpenForReading(path))) {}

Catalogue::~Catalogue() = default;
Catalogue::Catalogue(Catalogue&&) noexcept = default;
Catalogue& Catalogue::operator=(Catalogue&&) noexcept = default;

void Catalogue::SetDefault(const std::string& path) {
    SqlQuery::dataBaseName = path;
}

const std::string& Catalogue::DefaultPath() {
    return SqlQuery::dataBaseName;
}

const std::string& Catalogue::Path() const {
    return impl_->path;
}

bool Catalogue::ReadOnly() const {
    return true;
}

Catalogue::Binding::Binding(const Catalogue& catalogue) : catalogue_(&catalogue) {
    Impl& impl = *catalogue.impl_;
    auto& active = sqlite::Connection::active;
    if (active.db == impl.connection.Db()) return;  // a Read inside a Read of the same handle
    // Whatever the thread had open (a read scope or transaction on another file) is set aside untouched.
    impl.outer = std::exchange(active, sqlite::Connection::Session{});
    impl.connection.Execute("BEGIN");
    active.Begin(impl.connection.Db(), impl.path);
    active.bDefault = true;
    outermost_ = true;
}

Catalogue::Binding::~Binding() {
    if (!outermost_) return;
    Impl& impl = *catalogue_->impl_;
    sqlite::Connection::active.End();
    // Nothing was written; ending the view only releases the file.
    if (sqlite3_exec(impl.connection.Db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(impl.connection.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite::Connection::active = std::move(impl.outer);
}

}  // namespace korvane
