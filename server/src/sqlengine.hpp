#pragma once
// What the storage needs of a database engine: sessions that run prepared statements with bound
// values. The storage's SQL is written once, with ?1, ?2 ... for the values; an engine that numbers
// its parameters otherwise translates them when it prepares a statement.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace gmserver {
class Storage;
}

namespace gmserver::sql {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// One prepared statement: `with` binds the values (and may already run it), `step` moves to the
// next row and is true while there is one.
class Statement {
  public:
    virtual ~Statement() = default;
    virtual Statement& with(const std::vector<Value>& values) = 0;
    virtual bool step() = 0;
    void run() {
        while (step()) {
        }
    }
    virtual bool isNull(int col) const = 0;
    virtual std::string text(int col) const = 0;
    virtual double number(int col) const = 0;
    virtual std::int64_t integer(int col) const = 0;
    std::optional<double> optNumber(int col) const {
        return isNull(col) ? std::nullopt : std::optional<double>(number(col));
    }
    std::optional<std::string> optText(int col) const {
        return isNull(col) ? std::nullopt : std::optional<std::string>(text(col));
    }
};

// One storage call's hold on a connection. Statements it hands out stay valid until it ends.
class Session {
  public:
    virtual ~Session() = default;
    // The statement of a constant SQL text, prepared once per connection.
    virtual Statement& st(const std::string& sql) = 0;
    // Constant statements without values (the schema, transaction control).
    virtual void exec(const std::string& sql) = 0;
    virtual void begin() = 0;
    virtual void commit() { exec("COMMIT"); }
    virtual void rollback() noexcept = 0;
};

// How an engine's SQL differs in the schema and in what a text may hold.
struct Dialect {
    const char* serial;    // the automatically numbered primary key
    const char* bytewise;  // the column clause that orders texts by their bytes
    bool textIsUtf8;       // texts (and the bounds compared with them) must be valid UTF-8
    // Held around the migrations when several programs may open one database at once.
    const char* lockMigrations = "";
    const char* unlockMigrations = "";
};

class Engine {
  public:
    virtual ~Engine() = default;
    virtual std::unique_ptr<Session> session() = 0;
    // A session for calls that only read: an engine may run several of them at once, beside a
    // writing one.
    virtual std::unique_ptr<Session> readSession() { return session(); }
    // Runs one storage call that writes. An engine may gather the calls of several threads into
    // one transaction: `write` returns once the call's writes are committed and throws when they
    // are not (the call's own failure is thrown as it came).
    virtual void write(const std::function<void(Session&)>& work) {
        auto s = session();
        work(*s);
    }
    virtual const Dialect& dialect() const = 0;
};

// The engines. Each throws Error, saying why, when it cannot open its database.
std::unique_ptr<Engine> openSqlite(const std::string& file);
std::unique_ptr<Engine> openPostgresql(const std::string& url);

// The storage on an engine: migrates its schema first.
std::unique_ptr<Storage> makeStorage(std::unique_ptr<Engine> engine);

}  // namespace gmserver::sql
