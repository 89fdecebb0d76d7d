// The SQLite engine of the storage: one database file in WAL mode, one connection shared by the
// request threads under a lock, every statement prepared once from a constant SQL text and bound.
#include <sqlite3.h>

#include <map>
#include <mutex>

#include "sqlengine.hpp"

namespace gmserver::sql {
namespace {

class SqliteStatement final : public Statement {
  public:
    SqliteStatement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
            throw Error(std::string("prepare: ") + sqlite3_errmsg(db));
    }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds the values to ?1, ?2 ... after a reset.
    Statement& with(const std::vector<Value>& values) override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            const Value& v = values[i];
            if (auto* n = std::get_if<std::int64_t>(&v))
                sqlite3_bind_int64(stmt_, at, *n);
            else if (auto* d = std::get_if<double>(&v))
                sqlite3_bind_double(stmt_, at, *d);
            else if (auto* s = std::get_if<std::string>(&v))
                sqlite3_bind_text(stmt_, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(stmt_, at);
        }
        return *this;
    }
    bool step() override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw Error(std::string("step: ") + sqlite3_errmsg(db_));
    }
    // Ends a read that stopped before its last row, so that it holds no snapshot of the database.
    void reset() { sqlite3_reset(stmt_); }
    bool isNull(int col) const override { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    std::string text(int col) const override {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    double number(int col) const override { return sqlite3_column_double(stmt_, col); }
    std::int64_t integer(int col) const override { return sqlite3_column_int64(stmt_, col); }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteEngine final : public Engine {
  public:
    explicit SqliteEngine(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw Error("cannot open " + file + ": " + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
    }
    ~SqliteEngine() override {
        statements_.clear();
        sqlite3_close(db_);
    }

    std::unique_ptr<Session> session() override { return std::make_unique<SqliteSession>(*this); }
    const Dialect& dialect() const override {
        static const Dialect d{"INTEGER PRIMARY KEY", "", false};
        return d;
    }

  private:
    // One call of the storage: the lock, and at its end every statement it used is reset.
    class SqliteSession final : public Session {
      public:
        explicit SqliteSession(SqliteEngine& engine) : e_(engine), lock_(engine.mutex_) {}
        ~SqliteSession() override {
            for (SqliteStatement* used : e_.active_) used->reset();
            e_.active_.clear();
        }
        Statement& st(const std::string& sql) override {
            auto it = e_.statements_.find(sql);
            if (it == e_.statements_.end())
                it = e_.statements_.emplace(sql, std::make_unique<SqliteStatement>(e_.db_, sql)).first;
            e_.active_.push_back(it->second.get());
            return *it->second;
        }
        void exec(const std::string& sql) override { e_.exec(sql); }
        void begin() override { e_.exec("BEGIN IMMEDIATE"); }
        void rollback() noexcept override { sqlite3_exec(e_.db_, "ROLLBACK", nullptr, nullptr, nullptr); }

      private:
        SqliteEngine& e_;
        std::lock_guard<std::mutex> lock_;
    };

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string why = err ? err : "unknown error";
            sqlite3_free(err);
            throw Error(why);
        }
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<SqliteStatement>> statements_;
    std::vector<SqliteStatement*> active_;
};

}  // namespace

std::unique_ptr<Engine> openSqlite(const std::string& file) {
    return std::make_unique<SqliteEngine>(file);
}

}  // namespace gmserver::sql
