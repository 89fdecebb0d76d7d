/*
 * Runs the server program's command line: the first argument picks a command, the rest become
 * options, and the result is the process exit code. runCommand parses into one Options value and
 * hands it to a command function, which checks its options and reaches the database through open.
 * Usage mistakes return 2 and failures at work return 1, a missing or unusable --db among the
 * latter. Serving blocks until a stop signal or until the server ends by itself; the other
 * commands do one storage operation and return.
 */
#include "commands.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include "dataserver.hpp"
#include "form.hpp"
#include "storage.hpp"
#include "tlspair.hpp"

namespace gmserver {
namespace {

// Nothing ties this text to the option names read below, so an option added or renamed there must
// be changed here too.
const char* kUsage =
    "usage:\n"
    "  gridmere-server start --db sqlite:FILE [--listen HOST:PORT] [--cert FILE --key FILE] [--site DIR]\n"
    "                        [--rate PER_SECOND] [--burst N] [--threads N] [--per-address N]\n"
    "                        [--keep-alive SECONDS] [--head-timeout SECONDS] [--body-timeout SECONDS]\n"
    "      serves HTTPS (default 127.0.0.1:8443); without --cert/--key it uses, and on the first start\n"
    "      makes, a self-signed pair beside the database (server-cert.pem, server-key.pem); a\n"
    "      PostgreSQL database (--db postgresql://USER@HOST[:PORT]/DBNAME) needs --cert/--key\n"
    "  gridmere-server notify --db DATABASE --header TEXT --text TEXT [--language CODE] [--url URL]\n"
    "                        [--image NAME] [--money N] [--gold N] [--building CODE] [--expires-in DAYS]\n"
    "                        [--signed-in-only]\n"
    "  gridmere-server export --db DATABASE --city ID [--out FILE]\n"
    "  gridmere-server delete --db DATABASE --city ID\n"
    "  (DATABASE: sqlite:FILE or postgresql://USER@HOST[:PORT]/DBNAME, as start takes)\n";

// The parsed command line, keyed by option name without the leading dashes. A non-empty `error`
// means that parsing stopped early and the other members are incomplete.
struct Options {
    std::map<std::string, std::string> values;
    std::map<std::string, bool> flags;
    std::string error;
    std::optional<std::string> get(const std::string& k) const {
        auto it = values.find(k);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

// Starts at index 1 because args[0] is the command. For example, `notify --money 5
// --signed-in-only` gives values["money"] = "5" and flags["signed-in-only"] = true. A repeated
// option keeps its last value.
Options parse(const std::vector<std::string>& args, const std::vector<std::string>& flagNames) {
    Options o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            o.error = "unexpected argument: " + a;
            return o;
        }
        const std::string name = a.substr(2);
        // Only the names in flagNames stand alone; any other option takes the next argument
        // whatever it looks like. A new switch without a value must therefore be listed by the
        // caller, or it would swallow the argument after it.
        if (std::find(flagNames.begin(), flagNames.end(), name) != flagNames.end()) {
            o.flags[name] = true;
        } else if (i + 1 < args.size()) {
            o.values[name] = args[++i];
        } else {
            o.error = "missing value for " + a;
            return o;
        }
    }
    return o;
}

// Uses the link Linux keeps to the running executable, so the result does not depend on the
// working directory. If the link cannot be read, the bare name is returned, which is relative to
// that directory.
std::filesystem::path besideProgram(const std::string& name) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(name) : self.parent_path() / name;
}

// The web site's pages: beside the program in a build folder; <prefix>/share/gridmere-server/site
// for a program installed in <prefix>/bin.
std::filesystem::path defaultSite() {
    const auto beside = besideProgram("server-site");
    // With the program at /opt/g/bin/gridmere-server, `beside` is /opt/g/bin/server-site and this
    // becomes /opt/g/share/gridmere-server/site.
    const auto installed = beside.parent_path().parent_path() / "share" / "gridmere-server" / "site";
    std::error_code ec;
    // The installed folder wins only when it exists and the one beside the program does not. If
    // neither exists, the path beside the program is returned all the same. The error_code
    // overloads keep a failed lookup from throwing.
    if (!std::filesystem::is_directory(beside, ec) && std::filesystem::is_directory(installed, ec))
        return installed;
    return beside;
}

// On null the reason is already in `err`, so callers just return 1.
std::unique_ptr<Storage> open(const Options& o, std::ostream& err) {
    const auto db = o.get("db");
    if (!db) {
        err << "--db is required\n";
        return nullptr;
    }
    std::string why;
    auto storage = openStorage(*db, why);
    if (!storage) err << "gridmere-server: " << why << "\n";
    return storage;
}

int start(const Options& o, std::ostream& out, std::ostream& err) {
    // SIGINT and SIGTERM stop the server from a thread of their own (stopping is not a signal
    // handler's work). Blocked before any thread starts (the storage has one), so that every
    // thread inherits the mask and none is killed by them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    auto storage = open(o, err);
    if (!storage) return 1;
    ServerOptions so;
    if (auto listen = o.get("listen")) {
        // The last colon separates the port, so an IPv6 address keeps its own: [::1]:8443 gives
        // port 8443 and host [::1], whose brackets are then taken off.
        const auto colon = listen->rfind(':');
        const auto port = colon == std::string::npos ? std::nullopt : readNumber(listen->substr(colon + 1));
        if (!port || *port < 0 || *port > 65535) {
            err << "--listen takes HOST:PORT\n";
            return 2;
        }
        so.host = listen->substr(0, colon);
        if (so.host.size() > 2 && so.host.front() == '[' && so.host.back() == ']')
            so.host = so.host.substr(1, so.host.size() - 2);
        so.port = static_cast<int>(*port);
    }
    const auto cert = o.get("cert"), key = o.get("key");
    if (cert.has_value() != key.has_value()) {
        err << "--cert and --key go together\n";
        return 2;
    }
    // Three cases: a given pair is used as it is, a database other than sqlite is refused without
    // one, and a sqlite database gets a pair in its own folder. Reading `db` unchecked is fine
    // here, since open has already failed if it was absent.
    if (cert) {
        so.certFile = *cert;
        so.keyFile = *key;
    } else if (o.get("db")->rfind("sqlite:", 0) != 0) {
        err << "gridmere-server: a database that is not a file needs --cert and --key\n";
        return 2;
    } else {
        const std::filesystem::path dbFile = o.get("db")->substr(o.get("db")->find(':') + 1);
        // Made absolute first, because a bare name such as sqlite:game.db has an empty parent
        // path; this way it yields the working directory.
        const auto dir = std::filesystem::absolute(dbFile).parent_path();
        so.certFile = dir / "server-cert.pem";
        so.keyFile = dir / "server-key.pem";
        std::string why;
        if (!ensureSelfSignedPair(so.certFile, so.keyFile, why)) {
            err << "gridmere-server: " << why << "\n";
            return 1;
        }
    }
    // Only a warning: the start goes on with the key file as it is.
    if (const std::string warning = keyFileWarning(so.keyFile); !warning.empty())
        err << "gridmere-server: warning: " << warning << "\n";
    so.siteDir = o.get("site") ? std::filesystem::path(*o.get("site")) : defaultSite();
    if (auto rate = o.get("rate")) so.ratePerSecond = readNumber(*rate).value_or(so.ratePerSecond);
    if (auto burst = o.get("burst")) so.rateBurst = readNumber(*burst).value_or(so.rateBurst);
    // Whole numbers within bounds; a value that does not read keeps the default.
    auto whole = [&](const char* key, int& value, double low, double high) {
        // Clamped before the conversion to int: --threads 0 gives 1 and --threads 5000 gives 4096.
        if (auto text = o.get(key))
            value = static_cast<int>(std::clamp(readNumber(*text).value_or(value), low, high));
    };
    whole("threads", so.workerThreads, 1, 4096);
    whole("per-address", so.connectionsPerAddress, 1, 100000);
    whole("keep-alive", so.keepAliveSeconds, 1, 3600);
    whole("head-timeout", so.headSeconds, 1, 3600);
    whole("body-timeout", so.bodySeconds, 1, 3600);

    // Declared after `storage`, which it refers to, so that it is destroyed first.
    DataServer server(*storage, so);
    std::string why;
    if (!server.bind(why)) {
        err << "gridmere-server: " << why << "\n";
        return 1;
    }
    // Printed after bind and with the server's own port, since --listen also accepts port 0.
    // std::endl flushes the line before serve blocks.
    out << "gridmere-server: serving https://" << so.host << ":" << server.port() << " (certificate "
        << so.certFile.string() << ")" << std::endl;
    // sigwait takes a signal that is blocked and pending, so one arriving before this thread runs
    // is not lost. stop is called here while the main thread is inside serve.
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    server.serve();
    // Served to the end without a signal (the server failed): wake the waiter.
    ::kill(::getpid(), SIGTERM);
    // The thread uses `server` and `stopSignals` by reference and must end before they go. When a
    // signal had already ended the wait, the extra SIGTERM stays pending, as it is still blocked,
    // and does not kill the process.
    waiter.join();
    out << "gridmere-server: stopped" << std::endl;
    return 0;
}

// Every option is checked before the database is opened, so a bad command line leaves it
// untouched.
int notify(const Options& o, std::ostream& out, std::ostream& err) {
    Notification n;
    n.header = o.get("header").value_or("");
    n.text = o.get("text").value_or("");
    n.language = o.get("language").value_or("");
    n.url = o.get("url").value_or("");
    n.imageUrl = o.get("image").value_or("");
    n.building = o.get("building").value_or("");
    n.signedInOnly = o.flags.count("signed-in-only") != 0;
    n.date = static_cast<std::int64_t>(std::time(nullptr));
    // An absent option reads as 0, so an empty result means a text that was given but is not a
    // number.
    const auto money = readNumber(o.get("money").value_or("0"));
    const auto gold = readNumber(o.get("gold").value_or("0"));
    const auto days = readNumber(o.get("expires-in").value_or("0"));
    // Absent options became empty strings above and are refused here, together with texts that
    // isCleanText rejects.
    if (n.header.empty() || n.text.empty() || !isCleanText(n.header) || !isCleanText(n.text)) {
        err << "--header and --text are required\n";
        return 2;
    }
    if (!money || !gold || *money < 0 || *gold < 0 || !days || *days < 0) {
        err << "--money, --gold and --expires-in take numbers of 0 or more\n";
        return 2;
    }
    if (!n.language.empty() && !isIdentifier(n.language)) {
        err << "--language takes a language code such as en\n";
        return 2;
    }
    n.money = *money;
    n.gold = *gold;
    // Days become seconds after the notification's date: 2 days add 172800. With no days the
    // expiry is 0, not the present moment.
    n.expiry = *days > 0 ? n.date + static_cast<std::int64_t>(*days * 86400) : 0;
    auto storage = open(o, err);
    if (!storage) return 1;
    out << "notification " << storage->addNotification(n) << " added\n";
    return 0;
}

// The --city of export and delete; nothing, with the reason in `err`, when it is not an identifier.
std::optional<std::string> cityOption(const Options& o, std::ostream& err) {
    auto city = o.get("city");
    if (city && isIdentifier(*city)) return city;
    err << "--city takes a city identifier\n";
    return std::nullopt;
}

int exportCity(const Options& o, std::ostream& out, std::ostream& err) {
    const auto city = cityOption(o, err);
    if (!city) return 2;
    auto storage = open(o, err);
    if (!storage) return 1;
    const auto data = storage->exportCity(*city);
    if (!data) {
        err << "no city " << *city << "\n";
        return 1;
    }
    if (auto file = o.get("out")) {
        // A city's data for the operator alone.
        const mode_t old = ::umask(077);
        // The constructor creates the file, so the mask is needed for this line only: a new file
        // gets mode 0600. The mask belongs to the whole process and is put back at once.
        std::ofstream f(*file, std::ios::binary);
        ::umask(old);
        f << data->json << "\n";
        // Also catches a file that did not open, since the stream stays failed through the write.
        if (!f) {
            err << "cannot write " << *file << "\n";
            return 1;
        }
    } else {
        out << data->json << "\n";
    }
    return 0;
}

int deleteCity(const Options& o, std::ostream& out, std::ostream& err) {
    const auto city = cityOption(o, err);
    if (!city) return 2;
    auto storage = open(o, err);
    if (!storage) return 1;
    if (!storage->deleteCity(*city)) {
        err << "no city " << *city << "\n";
        return 1;
    }
    out << "city " << *city << " deleted\n";
    return 0;
}

}  // namespace

// Help that was asked for goes to `out` with code 0; an empty command line gets the same text on
// `err` with code 2.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "help" || args[0] == "--help") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? 2 : 0;
    }
    // Options are parsed before the command name is looked at, so a malformed option is reported
    // even for an unknown command.
    const Options o = parse(args, {"signed-in-only"});
    if (!o.error.empty()) {
        err << o.error << "\n" << kUsage;
        return 2;
    }
    if (args[0] == "start") return start(o, out, err);
    if (args[0] == "notify") return notify(o, out, err);
    if (args[0] == "export") return exportCity(o, out, err);
    if (args[0] == "delete") return deleteCity(o, out, err);
    err << "unknown command: " << args[0] << "\n" << kUsage;
    return 2;
}

}  // namespace gmserver
