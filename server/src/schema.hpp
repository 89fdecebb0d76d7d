#pragma once
// The one schema of the data server, as numbered migrations. Each engine runs the migrations above
// the version its database records, in order, each in one transaction. "@SERIAL@" stands for the
// engine's automatically numbered primary key, "@BYTES@" for the clause that makes a text column
// compare and sort by its bytes (the ranking ties and the name search rely on it).
#include <string>
#include <vector>

namespace gmserver {

struct Migration {
    int version;
    const char* sql;  // statements separated by ";"
};

const std::vector<Migration>& migrations();

// A migration's statements in one engine's words.
std::string migrationSql(const Migration& m, const std::string& serial, const std::string& bytewise);

}  // namespace gmserver
