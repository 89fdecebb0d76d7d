// The SQLite engine of the storage: one database file in WAL mode, one writing connection taken
// in turn by the request threads and a small pool of reading ones; every statement prepared once
// per connection from a constant SQL text and bound.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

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

// One connection with its prepared statements.
class SqliteConnection {
  public:
    SqliteConnection(const std::string& file, bool reader) {
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw Error("cannot open " + file + ": " + why);
        }
        sqlite3_busy_handler(db_, &SqliteConnection::waitBriefly, nullptr);
        // Room for a few full maps (about 1.5 MB each) in each connection's page cache.
        exec("PRAGMA cache_size=-8192");
        if (reader) {
            exec("PRAGMA query_only=ON");
        } else {
            // Small pages for a new database (an existing one keeps its own): a map is kept packed
            // (some 200 kB), so its pages weigh about the same whatever their size, while every
            // commit writes each page it touches whole: with 32 kB pages the server wrote twice the
            // bytes per request under the game's mix of small writes.
            exec("PRAGMA page_size=4096");
            exec("PRAGMA journal_mode=WAL");
            exec("PRAGMA synchronous=NORMAL");
            // Checkpoints (which wait for the disk) run on a thread of their own, not in a commit.
            exec("PRAGMA wal_autocheckpoint=0");
            // The log is started over in place (see checkpoints()) and keeps its size: cutting a file
            // of hundreds of megabytes short waits for the disk, and the writer would do it.
            exec("PRAGMA journal_size_limit=" + std::to_string(kLogFileCap));
        }
        exec("PRAGMA foreign_keys=ON");
    }
    // The log's frames past which it is started over, and the largest its file stays between two
    // starts.
    static constexpr std::int64_t kLogCap = std::int64_t(256) << 20;
    static constexpr std::int64_t kLogFileCap = 2 * kLogCap;

    ~SqliteConnection() {
        statements_.clear();
        sqlite3_close(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Statement& st(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end())
            it = statements_.emplace(sql, std::make_unique<SqliteStatement>(db_, sql)).first;
        active_.push_back(it->second.get());
        return *it->second;
    }
    // Resets every statement the call used, so that the connection holds no snapshot.
    void endCall() {
        for (SqliteStatement* used : active_) used->reset();
        active_.clear();
    }
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string why = err ? err : "unknown error";
            sqlite3_free(err);
            throw Error(why);
        }
    }
    void rollback() noexcept { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
    void execQuietly(const char* sql) noexcept { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
    // Copies what it can of the write-ahead log into the database, waiting for no reader or writer.
    // Returns the frames the log holds.
    int checkpoint(int mode = SQLITE_CHECKPOINT_PASSIVE) noexcept {
        int frames = 0, copied = 0;
        sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &frames, &copied);
        return frames;
    }

  private:
    // A locked database is tried again every millisecond for up to 5 s: the stock timeout sleeps
    // up to 100 ms at a time, so a write that met a checkpoint waited well past its end.
    static int waitBriefly(void*, int tries) {
        if (tries >= 5000) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>> statements_;
    std::vector<SqliteStatement*> active_;
};

// The database file for the server alone: made readable by its owner only (SQLite gives the
// journal files the mode of the database).
void makePrivateFile(const std::string& file) {
    if (file.empty() || file == ":memory:" || file.rfind("file:", 0) == 0) return;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

// One writing connection, taken in turn, and a pool of reading ones beside it: in WAL mode the
// readers see the last commit while a write goes on.
class SqliteEngine final : public Engine {
  public:
    explicit SqliteEngine(const std::string& file) : file_(file) {
        makePrivateFile(file);
        writer_ = std::make_unique<SqliteConnection>(file, false);
        // A database in memory is one connection's own: no readers beside it.
        pooled_ = file != ":memory:" && file.find("mode=memory") == std::string::npos;
        if (pooled_) checkpointer_ = std::thread([this] { checkpoints(); });
        writerThread_ = std::thread([this] { writes(); });
    }
    ~SqliteEngine() override {
        {
            std::lock_guard<std::mutex> lock(jobsMutex_);
            writerStopping_ = true;
        }
        jobsWake_.notify_all();
        if (writerThread_.joinable()) writerThread_.join();
        {
            std::lock_guard<std::mutex> lock(checkpointMutex_);
            stopping_ = true;
        }
        checkpointWake_.notify_all();
        if (checkpointer_.joinable()) checkpointer_.join();
        // The last one in full and the log emptied, so that it does not outgrow the database
        // between runs.
        if (pooled_) writer_->checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    }

    std::unique_ptr<Session> session() override { return std::make_unique<WriteSession>(*this); }

    // Group commit: a thread of the engine's own runs the calls' writes one after the other, all
    // those that came while it committed the last batch in one transaction, and commits them at
    // once. Every call returns only once its batch is committed, so nothing is acknowledged before
    // it is in the log; a batch that fails fails all its calls. Many small writes (a log line, a
    // visit) then share one commit, the pages they touch are written once, and the writer is not
    // handed from thread to thread (each hand-over waits for a sleeping thread to be scheduled).
    void write(const std::function<void(Session&)>& work) override {
        Job job{&work};
        std::unique_lock<std::mutex> lock(jobsMutex_);
        jobs_.push_back(&job);
        jobsWake_.notify_one();
        jobDone_.wait(lock, [&] { return job.done; });
        if (job.failure) std::rethrow_exception(job.failure);
        if (!job.committed) throw Error("the write was not committed");
    }
    std::unique_ptr<Session> readSession() override {
        if (!pooled_) return session();
        return std::make_unique<ReadSession>(*this, take());
    }
    const Dialect& dialect() const override {
        static const Dialect d{"INTEGER PRIMARY KEY", "", false};
        return d;
    }

  private:
    static constexpr int kReaders = 8;

    static constexpr std::size_t kBatchCalls = 256;

    struct Job {
        const std::function<void(Session&)>* work;
        std::exception_ptr failure;
        bool done = false, committed = false;
    };

    void writes() {
        std::vector<Job*> batch;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(jobsMutex_);
                jobsWake_.wait(lock, [&] { return !jobs_.empty() || writerStopping_; });
                if (jobs_.empty()) return;
                const std::size_t n = std::min(jobs_.size(), kBatchCalls);
                batch.assign(jobs_.begin(), jobs_.begin() + static_cast<std::ptrdiff_t>(n));
                jobs_.erase(jobs_.begin(), jobs_.begin() + static_cast<std::ptrdiff_t>(n));
            }
            const bool committed = runBatch(batch);
            std::lock_guard<std::mutex> lock(jobsMutex_);
            for (Job* j : batch) {
                j->committed = committed;
                j->done = true;
            }
            jobDone_.notify_all();
        }
    }
    // Runs the calls in one transaction; true when it is committed.
    bool runBatch(const std::vector<Job*>& batch) {
        std::lock_guard<std::mutex> lock(writeMutex_);
        SqliteConnection& c = *writer_;
        try {
            c.exec("BEGIN IMMEDIATE");
        } catch (...) {
            for (Job* j : batch) j->failure = std::current_exception();
            return false;
        }
        for (Job* j : batch) {
            {
                BatchSession s(c);
                try {
                    (*j->work)(s);
                    s.keep();
                } catch (...) {
                    j->failure = std::current_exception();
                }
            }
            // The engine rolled the whole batch back (a full disk, an I/O error).
            if (!c.inTransaction()) return false;
        }
        try {
            c.exec("COMMIT");
            return true;
        } catch (const Error&) {
            c.rollback();
            return false;
        }
    }

    // One call's writes within a batch, under a savepoint of their own: a call that fails takes back
    // its writes alone. Its transactions are savepoints within that one.
    class BatchSession final : public Session {
      public:
        explicit BatchSession(SqliteConnection& c) : c_(c) { c_.exec("SAVEPOINT call"); }
        ~BatchSession() override {
            c_.endCall();
            if (!kept_) c_.execQuietly("ROLLBACK TO call");
            c_.execQuietly("RELEASE call");
        }
        void keep() { kept_ = true; }
        Statement& st(const std::string& sql) override { return c_.st(sql); }
        void exec(const std::string& sql) override { c_.exec(sql); }
        void begin() override { c_.exec("SAVEPOINT tx"); }
        void commit() override { c_.exec("RELEASE tx"); }
        void rollback() noexcept override {
            c_.execQuietly("ROLLBACK TO tx");
            c_.execQuietly("RELEASE tx");
        }

      private:
        SqliteConnection& c_;
        bool kept_ = false;
    };

    class WriteSession final : public Session {
      public:
        explicit WriteSession(SqliteEngine& engine) : c_(*engine.writer_), lock_(engine.writeMutex_) {}
        ~WriteSession() override { c_.endCall(); }
        Statement& st(const std::string& sql) override { return c_.st(sql); }
        void exec(const std::string& sql) override { c_.exec(sql); }
        void begin() override { c_.exec("BEGIN IMMEDIATE"); }
        void rollback() noexcept override { c_.rollback(); }

      private:
        SqliteConnection& c_;
        std::lock_guard<std::mutex> lock_;
    };

    class ReadSession final : public Session {
      public:
        ReadSession(SqliteEngine& e, std::unique_ptr<SqliteConnection> c) : e_(e), c_(std::move(c)) {}
        ~ReadSession() override {
            c_->endCall();
            e_.give(std::move(c_));
        }
        Statement& st(const std::string& sql) override { return c_->st(sql); }
        void exec(const std::string& sql) override { c_->exec(sql); }
        void begin() override { c_->exec("BEGIN"); }
        void rollback() noexcept override { c_->rollback(); }

      private:
        SqliteEngine& e_;
        std::unique_ptr<SqliteConnection> c_;
    };

    std::unique_ptr<SqliteConnection> take() {
        std::unique_lock<std::mutex> lock(readMutex_);
        freed_.wait(lock, [&] { return !idle_.empty() || open_ < kReaders; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
        ++open_;
        lock.unlock();
        try {
            return std::make_unique<SqliteConnection>(file_, true);
        } catch (...) {
            std::lock_guard<std::mutex> again(readMutex_);
            --open_;
            freed_.notify_one();
            throw;
        }
    }
    void give(std::unique_ptr<SqliteConnection> c) {
        std::lock_guard<std::mutex> lock(readMutex_);
        idle_.push_back(std::move(c));
        freed_.notify_one();
    }

    // A checkpoint every quarter second on a connection of its own.
    void checkpoints() {
        try {
            SqliteConnection c(file_, false);
            auto& size = c.st("PRAGMA page_size").with({});
            const std::int64_t pageBytes = size.step() ? std::max<std::int64_t>(512, size.integer(0)) : 4096;
            c.endCall();
            const auto logCap = static_cast<int>(SqliteConnection::kLogCap / pageBytes);
            std::unique_lock<std::mutex> lock(checkpointMutex_);
            while (
                !checkpointWake_.wait_for(lock, std::chrono::milliseconds(250), [&] { return stopping_; })) {
                lock.unlock();
                // Readers that never pause keep the log from starting over: past the cap it is
                // started over outright, once the passive checkpoint just made has copied (and
                // synced) nearly all of it, so that the writer waits only for the rest. Started over
                // in place: emptying the file would add a wait for the disk.
                if (c.checkpoint() > logCap) c.checkpoint(SQLITE_CHECKPOINT_RESTART);
                lock.lock();
            }
        } catch (const Error&) {
            // No connection for it: the log is checkpointed when the server stops.
        }
    }

    std::string file_;
    bool pooled_ = true;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::mutex writeMutex_;
    std::unique_ptr<SqliteConnection> writer_;
    // The calls waiting for the writing thread, and it.
    std::mutex jobsMutex_;
    std::condition_variable jobsWake_, jobDone_;
    std::vector<Job*> jobs_;
    bool writerStopping_ = false;
    std::thread writerThread_;
    std::mutex readMutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
    int open_ = 0;
};

}  // namespace

std::unique_ptr<Engine> openSqlite(const std::string& file) {
    return std::make_unique<SqliteEngine>(file);
}

}  // namespace gmserver::sql
