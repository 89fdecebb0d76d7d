// The PostgreSQL engine of the storage (libpq): a small pool of connections shared by the request
// threads, one connection per storage call. Each connection prepares a statement the first time it
// runs it; values always travel as bound parameters. A connection the server dropped is noticed
// when it is taken from the pool (or when a statement fails on it) and replaced by a new one, so
// one failed call answers an error and the next works.
#include <libpq-fe.h>
#include <poll.h>

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>

#include "sqlengine.hpp"

namespace gmserver::sql {
namespace {

// As many as the server has request threads (48 by default), so that none waits for a connection
// and commits go side by side; two servers on one database hold 96 of its connections at most.
constexpr int kMaxConnections = 48;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The passwords an address carries: in its user part ("user:password@") and as a parameter, as
// written and decoded.
std::vector<std::string> secretsOf(const std::string& url) {
    std::vector<std::string> secrets;
    const std::size_t scheme = url.find("://");
    if (scheme != std::string::npos) {
        const std::size_t from = scheme + 3;
        const std::size_t end = url.find_first_of("/?", from);
        const std::string authority =
            url.substr(from, end == std::string::npos ? std::string::npos : end - from);
        const std::size_t at = authority.rfind('@');
        if (at != std::string::npos) {
            const std::size_t colon = authority.find(':');
            if (colon < at) secrets.push_back(authority.substr(colon + 1, at - colon - 1));
        }
    }
    for (std::size_t at = url.find("password="); at != std::string::npos;
         at = url.find("password=", at + 1)) {
        const std::size_t from = at + 9;
        secrets.push_back(url.substr(from, url.find_first_of("& ", from) - from));
    }
    char* err = nullptr;
    if (PQconninfoOption* options = PQconninfoParse(url.c_str(), &err)) {
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (std::string(o->keyword) == "password" && o->val) secrets.emplace_back(o->val);
        PQconninfoFree(options);
    }
    PQfreemem(err);
    const std::size_t written = secrets.size();
    for (std::size_t i = 0; i < written; ++i) secrets.push_back(percentDecoded(secrets[i]));
    return secrets;
}

// An error text of libpq with every password of the address blanked out, on one line.
std::string redacted(std::string text, const std::string& url) {
    for (const std::string& secret : secretsOf(url)) {
        if (secret.empty()) continue;
        for (std::size_t at = 0; (at = text.find(secret, at)) != std::string::npos; at += 3)
            text.replace(at, secret.size(), "***");
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// "?1" in the storage's SQL is "$1" here (outside quoted texts).
std::string numberedParameters(const std::string& sql) {
    std::string out = sql;
    bool quoted = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\'') quoted = !quoted;
        if (!quoted && out[i] == '?' && i + 1 < out.size() && out[i + 1] >= '0' && out[i + 1] <= '9')
            out[i] = '$';
    }
    return out;
}

std::string numberText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

class PgConnection;

class PgStatement final : public Statement {
  public:
    PgStatement(PgConnection& c, std::string name, int parameters)
        : c_(c), name_(std::move(name)), parameters_(parameters) {}
    ~PgStatement() override { clear(); }
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    // Runs the statement with the values; its rows are read with step.
    Statement& with(const std::vector<Value>& values) override;
    bool step() override { return ++row_ < rows_; }
    bool isNull(int col) const override { return PQgetisnull(result_, row_, col) != 0; }
    std::string text(int col) const override {
        return std::string(PQgetvalue(result_, row_, col),
                           static_cast<std::size_t>(PQgetlength(result_, row_, col)));
    }
    double number(int col) const override {
        const char* p = PQgetvalue(result_, row_, col);
        double d = 0;
        std::from_chars(p, p + PQgetlength(result_, row_, col), d);
        return d;
    }
    std::int64_t integer(int col) const override {
        const char* p = PQgetvalue(result_, row_, col);
        const char* end = p + PQgetlength(result_, row_, col);
        std::int64_t n = 0;
        if (std::from_chars(p, end, n).ptr == end) return n;
        return static_cast<std::int64_t>(number(col));
    }
    void clear() {
        if (result_) PQclear(result_);
        result_ = nullptr;
        rows_ = 0;
        row_ = -1;
    }

  private:
    PgConnection& c_;
    std::string name_;
    int parameters_;
    PGresult* result_ = nullptr;
    int rows_ = 0, row_ = -1;
};

class PgConnection {
  public:
    PgConnection(const std::string& url) : url_(url) {
        const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
        const char* values[] = {"10", "gridmere-server", url.c_str(), nullptr};
        conn_ = PQconnectdbParams(keys, values, 1);
        if (!conn_) throw Error("cannot connect to the PostgreSQL server: out of memory");
        if (PQstatus(conn_) != CONNECTION_OK) {
            const std::string why = redacted(PQerrorMessage(conn_), url);
            PQfinish(conn_);
            throw Error("cannot connect to the PostgreSQL server: " + why);
        }
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    ~PgConnection() {
        statements_.clear();
        PQfinish(conn_);
    }
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PgStatement& statement(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            const std::string name = "gm" + std::to_string(statements_.size() + 1);
            const std::string text = numberedParameters(sql);
            check(PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr), "prepare");
            PGresult* described = PQdescribePrepared(conn_, name.c_str());
            const int parameters = described ? PQnparams(described) : 0;
            check(described, "describe");
            it = statements_.emplace(sql, std::make_unique<PgStatement>(*this, name, parameters)).first;
        }
        used_.push_back(it->second.get());
        return *it->second;
    }
    void exec(const std::string& sql) { check(PQexec(conn_, sql.c_str()), "exec"); }
    // Frees the rows the last call read.
    void endCall() {
        for (PgStatement* s : used_) s->clear();
        used_.clear();
    }
    // Still connected and outside any transaction: fit to serve another call. Between calls the
    // server has nothing to say; when it has (the notice that it ends the connection, or the end
    // itself), the connection is not used again.
    bool reusable() {
        if (PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) != PQTRANS_IDLE) return false;
        pollfd p{PQsocket(conn_), POLLIN, 0};
        return p.fd >= 0 && ::poll(&p, 1, 0) == 0;
    }
    void rollback() noexcept {
        if (PGresult* r = PQexec(conn_, "ROLLBACK")) PQclear(r);
    }

    // Keeps a result that succeeded (returned when `keep`), throws the server's words otherwise.
    PGresult* check(PGresult* r, const char* what, bool keep = false) {
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            if (keep) return r;
            PQclear(r);
            return nullptr;
        }
        const std::string why = redacted(r ? PQresultErrorMessage(r) : PQerrorMessage(conn_), url_);
        if (r) PQclear(r);
        throw Error(std::string(what) + ": " + (why.empty() ? "the connection failed" : why));
    }
    PGconn* raw() { return conn_; }

  private:
    std::string url_;
    PGconn* conn_ = nullptr;
    std::map<std::string, std::unique_ptr<PgStatement>> statements_;
    std::vector<PgStatement*> used_;
};

Statement& PgStatement::with(const std::vector<Value>& values) {
    clear();
    if (static_cast<int>(values.size()) != parameters_)
        throw Error("statement " + name_ + " takes " + std::to_string(parameters_) + " values, not " +
                    std::to_string(values.size()));
    // Numbers go as text, which the server reads as whatever type the statement gives them; texts
    // go as their bytes with their length (a zero byte is refused by the server, not cut short).
    std::vector<std::string> numbers(values.size());
    std::vector<const char*> pointers(values.size(), nullptr);
    std::vector<int> lengths(values.size(), 0), formats(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        if (auto* n = std::get_if<std::int64_t>(&v)) {
            numbers[i] = std::to_string(*n);
            pointers[i] = numbers[i].c_str();
        } else if (auto* d = std::get_if<double>(&v)) {
            numbers[i] = numberText(*d);
            pointers[i] = numbers[i].c_str();
        } else if (auto* s = std::get_if<std::string>(&v)) {
            pointers[i] = s->data();
            lengths[i] = static_cast<int>(s->size());
            formats[i] = 1;
        }
    }
    result_ = c_.check(PQexecPrepared(c_.raw(), name_.c_str(), static_cast<int>(values.size()),
                                      pointers.data(), lengths.data(), formats.data(), 0),
                       name_.c_str(), true);
    rows_ = PQntuples(result_);
    return *this;
}

class PgEngine final : public Engine {
  public:
    explicit PgEngine(const std::string& url) : url_(url) {
        char* err = nullptr;
        PQconninfoOption* options = PQconninfoParse(url.c_str(), &err);
        if (!options) {
            const std::string why = err ? redacted(err, url) : "out of memory";
            PQfreemem(err);
            throw Error("bad PostgreSQL address: " + why);
        }
        PQconninfoFree(options);
        // The first connection now, so that a wrong address or a server that is not there shows at
        // start.
        idle_.push_back(std::make_unique<PgConnection>(url_));
        open_ = 1;
    }

    std::unique_ptr<Session> session() override { return std::make_unique<PgSession>(*this, take()); }
    const Dialect& dialect() const override {
        static const Dialect d{"BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", " COLLATE \"C\"", true,
                               "SELECT pg_advisory_lock(7311)", "SELECT pg_advisory_unlock(7311)"};
        return d;
    }

  private:
    class PgSession final : public Session {
      public:
        PgSession(PgEngine& e, std::unique_ptr<PgConnection> c) : e_(e), c_(std::move(c)) {}
        ~PgSession() override {
            c_->endCall();
            e_.give(std::move(c_));
        }
        Statement& st(const std::string& sql) override { return c_->statement(sql); }
        void exec(const std::string& sql) override { c_->exec(sql); }
        void begin() override { c_->exec("BEGIN"); }
        void rollback() noexcept override { c_->rollback(); }

      private:
        PgEngine& e_;
        std::unique_ptr<PgConnection> c_;
    };

    std::unique_ptr<PgConnection> take() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            while (!idle_.empty()) {
                std::unique_ptr<PgConnection> c = std::move(idle_.back());
                idle_.pop_back();
                if (c->reusable()) return c;
                --open_;  // dropped by the server: replaced below
            }
            if (open_ < kMaxConnections) break;
            freed_.wait(lock);
        }
        ++open_;
        lock.unlock();
        try {
            return std::make_unique<PgConnection>(url_);
        } catch (...) {
            std::lock_guard<std::mutex> again(mutex_);
            --open_;
            freed_.notify_one();
            throw;
        }
    }
    void give(std::unique_ptr<PgConnection> c) {
        const bool keep = c->reusable();
        if (!keep) c.reset();
        std::lock_guard<std::mutex> lock(mutex_);
        if (keep)
            idle_.push_back(std::move(c));
        else
            --open_;
        freed_.notify_one();
    }

    std::string url_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int open_ = 0;
};

}  // namespace

std::unique_ptr<Engine> openPostgresql(const std::string& url) {
    return std::make_unique<PgEngine>(url);
}

}  // namespace gmserver::sql
